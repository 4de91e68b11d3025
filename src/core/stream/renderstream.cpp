// SPDX-License-Identifier: Apache-2.0
#include "core/stream/renderstream.h"

#include "core/vector/markervector.h"
#include "core/vector/markervectorwriters.h"

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

// What the stream and its queued work share; it lives as long as either.
struct RenderStream::Shared
{
    std::shared_ptr<const MarkerBackdrop> backdrop;
    std::shared_ptr<const LabelBackdrop> labelBackdrop;   // null: no labels
    std::shared_ptr<const CodeParam> style;
    ReadBackMode readBack = ReadBackMode::On;
    bool png = true;
    bool vectorForms = false;
    std::atomic<bool> cancelled{false};

    QMutex mutex;              // the slots' done flags, running, idle
    QWaitCondition changed;    // a slot got done
    int running = 0;           // pushed and not yet done and notified
    std::vector<std::unique_ptr<MarkerRenderer>> idle;   // one per worker at most
    std::vector<std::unique_ptr<LabelRenderer>> idleLabels;

    QMutex notifierMutex;
    std::function<void()> notifier;

    // A worker's renderer: one kept from an earlier value, else a new one
    // on the backdrop (none without a backdrop).
    template <typename Renderer, typename Backdrop>
    std::unique_ptr<Renderer> take(std::vector<std::unique_ptr<Renderer>> &kept,
                                   const std::shared_ptr<const Backdrop> &on)
    {
        if (!on)
            return nullptr;
        {
            QMutexLocker lock(&mutex);
            if (!kept.empty()) {
                std::unique_ptr<Renderer> r = std::move(kept.back());
                kept.pop_back();
                return r;
            }
        }
        return std::make_unique<Renderer>(on);
    }
    template <typename Renderer>
    void giveBack(std::vector<std::unique_ptr<Renderer>> &kept, std::unique_ptr<Renderer> renderer)
    {
        if (!renderer)
            return;
        QMutexLocker lock(&mutex);
        kept.push_back(std::move(renderer));
    }
};

struct RenderStream::Slot
{
    Item item;
    bool done = false;   // under Shared::mutex
};

namespace {

void refuseForLabel(MarkerResult &result, LabelResult::Status label, int dpi)
{
    if (label == LabelResult::OutOfMemory) {
        result.status = MarkerStatus::OutOfMemory;
        return;
    }
    result.status = MarkerStatus::LabelUnreadable;
    result.labelDpi = dpi;
    result.labelQuietZone = label == LabelResult::QuietZoneBlocked;
}

} // namespace

RenderStream::Item RenderStream::renderOne(const MarkerPlacement &placement,
                                           MarkerRenderer &renderer, ReadBackMode readBack,
                                           LabelRenderer *label, bool png)
{
    Item out;
    out.placement = placement;
    out.rendered = true;
    try {
        // Labels alone: the marker is checked, not drawn; its label is drawn instead.
        out.result = label && !png && readBack == ReadBackMode::Off ? renderer.check(placement.value)
                                                                     : renderer.render(placement.value, readBack);
        out.result.image = QImage();   // the canvas stays the worker's; the packed copy is kept
        out.marker.readBack = out.result.readBack;
        if (out.result.ok() && png) {
            out.marker.png = renderer.png();
            // Packing a marker only fails for want of memory.
            if (out.marker.png.isEmpty())
                out.result.status = MarkerStatus::OutOfMemory;
        }
        if (out.result.ok() && label) {
            const LabelResult made = label->render(placement.value);
            out.label = made.zpl;
            if (made.ok()) {
                // The label is what is printed, and it was read back.
                out.result.readBack = true;
                out.marker.readBack = true;
            } else {
                out.marker = MarkerImageList::Entry();
                refuseForLabel(out.result, made.status, label->backdropUsed().grid().dpi);
            }
        }
    } catch (const std::bad_alloc &) {
        out.marker = MarkerImageList::Entry();
        out.result = MarkerResult();
        out.result.status = MarkerStatus::OutOfMemory;
    }
    return out;
}

namespace {

int defaultLookAhead(const QThreadPool *pool)
{
    // Enough values ahead to keep every thread busy while the oldest is taken.
    return 4 * pool->maxThreadCount() + 8;
}

} // namespace

RenderStream::RenderStream(const CodeParam &param, const MarkerCanvas &canvas,
                           const Options &options)
    : limit(std::max(1, options.lookAhead > 0
                            ? options.lookAhead
                            : defaultLookAhead(options.pool ? options.pool
                                                            : QThreadPool::globalInstance()))),
      pool(options.pool ? options.pool : QThreadPool::globalInstance()),
      shared(std::make_shared<Shared>())
{
    shared->backdrop = std::make_shared<const MarkerBackdrop>(param, canvas);
    shared->readBack = options.readBack;
    shared->png = options.png;
    shared->vectorForms = options.vectorForms;
    shared->style = std::make_shared<const CodeParam>(param);
    if (options.label)
        shared->labelBackdrop = std::make_shared<const LabelBackdrop>(param, *options.label);
}

RenderStream::~RenderStream()
{
    setReadyNotifier(nullptr);
    cancel();
    wait();
}

void RenderStream::push(const MarkerPlacement &placement)
{
    auto slot = std::make_shared<Slot>();
    slot->item.index = next++;
    slot->item.placement = placement;
    {
        QMutexLocker lock(&shared->mutex);
        ++shared->running;
    }
    // The work holds its slot and the shared state, so nothing it writes to
    // can go before it is done, whatever becomes of the stream.
    pool->start([slot, state = shared] {
        if (!state->cancelled.load()) {
            const qint64 index = slot->item.index;
            Item out;
            try {
                std::unique_ptr<MarkerRenderer> renderer = state->take(state->idle, state->backdrop);
                std::unique_ptr<LabelRenderer> label = state->take(state->idleLabels,
                                                                   state->labelBackdrop);
                out = renderOne(slot->item.placement, *renderer, state->readBack, label.get(),
                                state->png);
                if (out.result.ok())
                    out.marker.style = state->style;
                if (out.result.ok() && state->vectorForms)
                    out.vectorForm = pdfValueForm(markerValueVector(out.code(), out.result.modules,
                                                                    out.result.pixelsPerModule, *state->style,
                                                                    state->backdrop->canvas()));
                state->giveBack(state->idle, std::move(renderer));
                state->giveBack(state->idleLabels, std::move(label));
            } catch (const std::bad_alloc &) {
                out.placement = slot->item.placement;
                out.rendered = true;
                out.result.status = MarkerStatus::OutOfMemory;
            }
            out.index = index;
            slot->item = std::move(out);
        }
        {
            QMutexLocker lock(&state->mutex);
            slot->done = true;
        }
        state->changed.wakeAll();
        {
            // Done first: whoever the notifier wakes finds the value ready.
            QMutexLocker lock(&state->notifierMutex);
            if (state->notifier)
                state->notifier();
        }
        QMutexLocker lock(&state->mutex);
        --state->running;
        state->changed.wakeAll();
    });
    inFlight.push_back(std::move(slot));
}

bool RenderStream::frontReady() const
{
    if (inFlight.empty())
        return false;
    QMutexLocker lock(&shared->mutex);
    return inFlight.front()->done;
}

RenderStream::Item RenderStream::takeFront()
{
    const std::shared_ptr<Slot> slot = inFlight.front();
    inFlight.pop_front();
    // Waiting, not helping: a thread that takes draws nothing itself.
    QMutexLocker lock(&shared->mutex);
    while (!slot->done)
        shared->changed.wait(&shared->mutex);
    return std::move(slot->item);
}

void RenderStream::pushConsuming(const MarkerPlacement &placement, const Consumer &handOver)
{
    while (isFull()) {
        Item item = takeFront();
        handOver(item);
    }
    push(placement);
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
    QMutexLocker lock(&shared->notifierMutex);
    shared->notifier = std::move(n);
}

void RenderStream::cancel()
{
    shared->cancelled.store(true);
}

bool RenderStream::isCancelled() const
{
    return shared->cancelled.load();
}

void RenderStream::wait()
{
    QMutexLocker lock(&shared->mutex);
    while (shared->running > 0)
        shared->changed.wait(&shared->mutex);
}
