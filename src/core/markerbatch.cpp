#include "markerbatch.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <new>

MarkerBatch::Outcome MarkerBatch::renderOne(const QString &code, const CodeParam &param,
                                            const MarkerCanvas &canvas, ReadBackMode readBack)
{
    Outcome out;
    try {
        out.result = renderMarker(code, param, canvas, readBack);
        if (out.result.ok()) {
            out.marker = MarkerImageList::pack(out.result.image);
            out.marker.readBack = out.result.readBack;
            // Packing a marker only fails for want of memory.
            if (out.marker.png.isEmpty())
                out.result.status = MarkerStatus::OutOfMemory;
        }
    } catch (const std::bad_alloc &) {
        out.marker = MarkerImageList::Entry();
        out.result = MarkerResult();
        out.result.status = MarkerStatus::OutOfMemory;
    }
    out.result.image = QImage();   // the canvas is 5.3 MB; the set keeps the packed copy
    return out;
}

MarkerBatch::MarkerBatch(const QStringList &codes, const CodeParam &param,
                         const MarkerCanvas &canvas, ReadBackMode readBack)
    : codes(codes), param(param), canvas(canvas), readBack(readBack), outcomes(size_t(codes.size())),
      ready(new std::atomic<bool>[size_t(codes.size())])
{
    for (int i = 0; i < codes.size(); ++i)
        ready[size_t(i)].store(false);
}

MarkerBatch::~MarkerBatch()
{
    cancel();
    wait();
}

void MarkerBatch::setReadyNotifier(std::function<void(int)> notifier)
{
    QMutexLocker lock(&notifierMutex);
    readyNotifier = std::move(notifier);
}

void MarkerBatch::start(QThreadPool *pool)
{
    if (!pool)
        pool = QThreadPool::globalInstance();
    const int threads = std::max(1, std::min(pool->maxThreadCount(), size()));
    for (int t = 0; t < threads; ++t)
        workers.append(QtConcurrent::run(pool, [this] { work(); }));
}

void MarkerBatch::work()
{
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed))
            return;
        const int i = next.fetch_add(1);
        if (i >= size())
            return;
        outcomes[size_t(i)] = renderOne(codes.at(i), param, canvas, readBack);
        ready[size_t(i)].store(true, std::memory_order_release);
        QMutexLocker lock(&notifierMutex);
        if (readyNotifier)
            readyNotifier(i);
    }
}

bool MarkerBatch::isReady(int i) const
{
    return ready[size_t(i)].load(std::memory_order_acquire);
}

MarkerBatch::Outcome MarkerBatch::take(int i)
{
    return std::move(outcomes[size_t(i)]);
}

void MarkerBatch::cancel()
{
    cancelled.store(true);
}

void MarkerBatch::wait()
{
    for (QFuture<void> &f : workers)
        f.waitForFinished();
}
