// SPDX-License-Identifier: Apache-2.0
#include "app/generationrun.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>

namespace {
// The event loop gets a turn at least this often while results pour in.
constexpr int deliveryBudgetMs = 10;
}

namespace {

// The markers are drawn on all cores but one: the window's thread, which
// takes them and paints, keeps a core of its own.
int drawingThreads()
{
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount() - 1);
}

// The run's pool set up, and enough markers ahead (about 21 KB each) that
// the workers go on through a few tens of milliseconds of painting.
RenderStream::Options windowOptions(QThreadPool *pool)
{
    pool->setMaxThreadCount(drawingThreads());
    RenderStream::Options options;
    options.pool = pool;
    options.lookAhead = 32 * pool->maxThreadCount();
    return options;
}

} // namespace

GenerationRun::GenerationRun(const QStringList &codes, const CodeParam &param,
                             const MarkerCanvas &canvas, QObject *parent)
    : QObject(parent), codes(codes), stream(param, canvas, windowOptions(&pool))
{
}

GenerationRun::~GenerationRun()
{
    stream.setReadyNotifier(nullptr);
    stream.cancel();
    stream.wait();
}

void GenerationRun::refill()
{
    while (!cancelled && !stream.isFull() && stream.pushed() < codes.size()) {
        MarkerPlacement value;
        value.value = codes.at(int(stream.pushed()));
        stream.push(value);
    }
}

void GenerationRun::start()
{
    if (codes.isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    // Workers only post one delivery at a time; the results are taken
    // here, on the thread that owns the run. The destructor drops the
    // notifier before anything goes, and a posted delivery dies with us.
    stream.setReadyNotifier([this] { post(); });
    refill();
}

void GenerationRun::cancel()
{
    if (ended || cancelled)
        return;
    cancelled = true;
    stream.cancel();
    post();
}

void GenerationRun::pause()
{
    ++pauses;
}

void GenerationRun::resume()
{
    if (pauses > 0 && --pauses == 0)
        post();
}

void GenerationRun::post()
{
    if (!deliveryPosted.exchange(true))
        QMetaObject::invokeMethod(this, &GenerationRun::deliver, Qt::QueuedConnection);
}

void GenerationRun::deliver()
{
    deliveryPosted.store(false);
    // A box opened by a handler turns the event loop; a delivery posted
    // meanwhile must not start a second one inside the first.
    if (ended || pauses > 0 || delivering)
        return;
    delivering = true;
    QElapsedTimer turn;
    turn.start();
    while (!cancelled && pauses == 0 && next < codes.size() && stream.frontReady()) {
        const int i = next++;
        const RenderStream::Item item = stream.takeFront();
        refill();
        emit outcomeReady(i, codes.at(i), item);
        if (turn.elapsed() >= deliveryBudgetMs)
            break;
    }
    delivering = false;
    emit progressed(next, codes.size());
    if (cancelled || next == codes.size()) {
        finish(cancelled);
        return;
    }
    // More may be ready already: give the event loop a turn, then go on.
    if (pauses == 0 && stream.frontReady())
        post();
}

void GenerationRun::finish(bool wasCancelled)
{
    if (ended)
        return;
    ended = true;
    emit finished(wasCancelled);
}
