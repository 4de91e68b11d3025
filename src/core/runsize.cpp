#include "runsize.h"

RunSizeVerdict runSizeVerdict(qint64 runMarkers, qint64 heldMarkers)
{
    if (runMarkers <= 0)
        return RunSizeVerdict::Proceed;
    if (runMarkers > maxImageSetMarkers - heldMarkers)
        return RunSizeVerdict::Refuse;
    if (runMarkers > confirmRunMarkers)
        return RunSizeVerdict::Confirm;
    return RunSizeVerdict::Proceed;
}
