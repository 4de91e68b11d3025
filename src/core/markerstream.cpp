#include "markerstream.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

MarkerStream::MarkerStream(const CodeParam &param, const MarkerCanvas &canvas, int lookAhead,
                           Consumer consumer, QThreadPool *pool, ReadBackMode readBack)
    : param(param), canvas(canvas), lookAhead(std::max(1, lookAhead)), readBack(readBack),
      consumer(std::move(consumer)), pool(pool ? pool : QThreadPool::globalInstance())
{
}

MarkerStream::~MarkerStream()
{
    for (const std::shared_ptr<Slot> &slot : inFlight)
        slot->done.waitForFinished();
}

void MarkerStream::push(const QString &code, const MarkerPlacement &placement)
{
    auto slot = std::make_shared<Slot>();
    slot->item.index = next++;
    slot->item.code = code;
    slot->item.placement = placement;
    // The worker owns a share of the slot, so nothing it writes to can go
    // before it is done.
    slot->done = QtConcurrent::run(pool, [slot, this] {
        slot->item.outcome = MarkerBatch::renderOne(slot->item.code, param, canvas, readBack);
    });
    inFlight.push_back(std::move(slot));
    // Whatever is already finished at the front goes out at once; a full
    // look-ahead waits for the oldest value.
    while (!inFlight.empty()
           && (inFlight.front()->done.isFinished() || int(inFlight.size()) > lookAhead))
        consumeFront();
}

void MarkerStream::finish()
{
    while (!inFlight.empty())
        consumeFront();
}

void MarkerStream::consumeFront()
{
    const std::shared_ptr<Slot> slot = inFlight.front();
    inFlight.pop_front();
    slot->done.waitForFinished();
    if (consumer)
        consumer(slot->item);
}
