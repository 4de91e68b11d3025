/*
 * Renders markers on a thread pool and hands them out in the order they were pushed. push queues a
 * slot that a worker fills through renderOne; takeFront, pushConsuming and drain take slots from
 * the front, so a slow value holds back the finished ones behind it. Workers read the stream's own
 * members, so the destructor waits for them before those members go.
 */
#include "renderstream.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <new>

RenderStream::Item RenderStream::renderOne(const MarkerPlacement &placement,
                                           const CodeParam &param, const MarkerCanvas &canvas,
                                           ReadBackMode readBack)
{
    Item out;
    out.placement = placement;
    out.rendered = true;
    try {
        out.result = renderMarker(placement.value, param, canvas, readBack);
        if (out.result.ok()) {
            out.marker = MarkerImageList::pack(out.result.image);
            out.marker.readBack = out.result.readBack;
            // Packing a marker only fails for want of memory.
            if (out.marker.png.isEmpty())
                out.result.status = MarkerStatus::OutOfMemory;
        }
    } catch (const std::bad_alloc &) {
        // Drops whatever was half built, so a failed item carries no partial marker beside its
        // status.
        out.marker = MarkerImageList::Entry();
        out.result = MarkerResult();
        out.result.status = MarkerStatus::OutOfMemory;
    }
    out.result.image = QImage();   // the canvas is 5.3 MB; the packed copy is kept
    return out;
}

namespace {

// With 8 threads this gives 4 * 8 + 8 = 40.
int defaultLookAhead(const QThreadPool *pool)
{
    // Enough values ahead to keep every thread busy while the oldest is taken.
    return 4 * pool->maxThreadCount() + 8;
}

} // namespace

RenderStream::RenderStream(const CodeParam &param, const MarkerCanvas &canvas,
                           const Options &options)
    : param(param), canvas(canvas), readBack(options.readBack),
      limit(std::max(1, options.lookAhead > 0
                            ? options.lookAhead
                            : defaultLookAhead(options.pool ? options.pool
                                                            : QThreadPool::globalInstance()))),
      pool(options.pool ? options.pool : QThreadPool::globalInstance())
{
}

RenderStream::~RenderStream()
{
    setReadyNotifier(nullptr);
    cancelled.store(true);
    wait();
}

void RenderStream::push(const MarkerPlacement &placement)
{
    auto slot = std::make_shared<Slot>();
    slot->item.index = next++;
    slot->item.placement = placement;
    // The worker owns a share of the slot, so nothing it writes to can go
    // before it is done.
    slot->done = QtConcurrent::run(pool, [slot, this] {
        // Work that starts after a cancel skips the rendering, and its item keeps the index and
        // placement set by push.
        if (!cancelled.load()) {
            // renderOne returns a fresh Item without the stream's index, so the index is carried
            // across the assignment.
            const qint64 index = slot->item.index;
            slot->item = renderOne(slot->item.placement, param, canvas, readBack);
            slot->item.index = index;
        }
        QMutexLocker lock(&notifierMutex);
        if (notifier)
            notifier();
    });
    inFlight.push_back(std::move(slot));
}

bool RenderStream::frontReady() const
{
    return !inFlight.empty() && inFlight.front()->done.isFinished();
}

RenderStream::Item RenderStream::takeFront()
{
    // Needs a stream that is not empty. This copy keeps the slot alive after the pop.
    const std::shared_ptr<Slot> slot = inFlight.front();
    inFlight.pop_front();
    slot->done.waitForFinished();
    return std::move(slot->item);
}

void RenderStream::pushConsuming(const MarkerPlacement &placement, const Consumer &handOver)
{
    while (isFull()) {
        Item item = takeFront();
        handOver(item);
    }
    push(placement);
    // Stops at the first unfinished item: with 5 still running and 6 done, 6 stays queued.
    while (frontReady()) {
        Item item = takeFront();
        handOver(item);
    }
}

void RenderStream::drain(const Consumer &handOver)
{
    while (!isEmpty()) {
        Item item = takeFront();
        handOver(item);
    }
}

void RenderStream::setReadyNotifier(std::function<void()> n)
{
    // Workers call the notifier under this mutex, so the swap waits for a call in progress.
    QMutexLocker lock(&notifierMutex);
    notifier = std::move(n);
}

void RenderStream::cancel()
{
    cancelled.store(true);
}

void RenderStream::wait()
{
    for (const std::shared_ptr<Slot> &slot : inFlight)
        slot->done.waitForFinished();
}
