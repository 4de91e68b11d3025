// SPDX-License-Identifier: Apache-2.0
#include "core/stream/runsize.h"

#include <algorithm>
#include <new>

#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"

// Turns the machine's memory and a few sample markers into a verdict on a batch run before it
// starts. The budget and the cost per marker give a capacity counted in markers, and the verdict
// compares the run with what the held set leaves of it. No function keeps state, and a size of 0
// or less means unknown and selects a fixed bound.
qint64 imageSetBudget(qint64 physicalBytes)
{
    return physicalBytes > 0 ? physicalBytes / 2 : 0;
}

qint64 markerCost(qint64 measuredPackedBytes)
{
    const qint64 packed = measuredPackedBytes > 0 ? measuredPackedBytes + measuredPackedBytes / 2
                                                  : markerImageBytes;
    return packed + markerEntryOverhead;
}

qint64 imageSetCapacity(qint64 budgetBytes, qint64 heldBytes, qint64 heldMarkers, qint64 cost)
{
    if (budgetBytes <= 0)
        return maxImageSetMarkers;
    const qint64 free = budgetBytes - heldBytes - heldMarkers * markerEntryOverhead;
    // Over budget, `free` is negative and the clamp makes the capacity equal heldMarkers.
    return heldMarkers + std::max<qint64>(0, free / std::max<qint64>(1, cost));
}

RunSizeVerdict runSizeVerdict(qint64 runMarkers, qint64 heldMarkers, qint64 capacity)
{
    if (runMarkers <= 0)
        return RunSizeVerdict::Proceed;
    // Compared by subtraction: with capacity 1000 and 200 held, 800 fit and 801 are refused.
    if (runMarkers > capacity - heldMarkers)
        return RunSizeVerdict::Refuse;
    if (runMarkers > confirmRunMarkers)
        return RunSizeVerdict::Confirm;
    return RunSizeVerdict::Proceed;
}

qint64 measurePackedMarkerBytes(const QStringList &codes, const CodeParam &param,
                                const MarkerCanvas &canvas, int samples)
{
    qint64 largest = 0;
    const int n = std::min(samples, int(codes.size()));
    if (n <= 0)
        return 0;
    MarkerRenderer renderer(param, canvas);
    for (int i = 0; i < n; ++i) {
        try {
            // Packed as the set keeps it.
            if (renderer.render(codes.at(i)).ok())
                largest = std::max(largest, qint64(renderer.png().size()));
        } catch (const std::bad_alloc &) {
            // Not measured; the unmeasured bound stands in.
        }
    }
    return largest;
}
