// SPDX-License-Identifier: Apache-2.0
#ifndef RENDERSTREAM_H
#define RENDERSTREAM_H

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "core/style/codeparam.h"
#include "core/label/labelgrid.h"
#include "core/label/labelrenderer.h"
#include "core/render/markercomposer.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "core/values/placement.h"

class QThreadPool;

// The one way values become markers, for the window and the command line:
// values pushed in run order are drawn, read back and packed on a thread
// pool, and taken back in that order. The look-ahead (values pushed but not
// taken) is bounded, so a run of a million markers costs what a few dozen do;
// each result costs the packed marker, never a canvas. The style's backdrop
// is drawn once, and each worker draws on one canvas it keeps. Push and take
// from one thread, which only waits: the markers are drawn on the pool's
// threads alone. The ready notifier runs on the workers.
class RenderStream
{
public:
    struct Item
    {
        qint64 index = 0;              // place in the run, from 0
        MarkerPlacement placement;     // as pushed; its value is the code
        MarkerResult result;           // verdict and details; image left null
        MarkerImageList::Entry marker; // the packed marker when result.ok()
        QByteArray label;              // its printer label (ZPL) when the stream makes labels
        QByteArray vectorForm;         // its value as vector PDF content, when the stream makes it
        bool rendered = false;         // false for a value dropped by cancel()

        const QString &code() const { return placement.value; }
    };

    struct Options
    {
        int lookAhead = 0;             // 0: enough to keep every thread busy
        QThreadPool *pool = nullptr;   // the global pool when null
        ReadBackMode readBack = ReadBackMode::On;
        // Each marker also as a label for this printer, drawn and read back
        // at its dots on the same worker; a label that does not read
        // refuses the marker.
        std::optional<LabelGrid> label;
        // Whether each marker is packed as PNG; a run whose outputs take no
        // pixels (labels, a map) skips it. Item::marker stays empty then.
        bool png = true;
        // Whether each marker's value is also drawn as vectors
        // (pdfValueForm), on the worker, for outputs that draw vectors.
        bool vectorForms = false;
    };

    // One value drawn, read back and packed as a worker does it; with
    // `label`, its label made too.
    static Item renderOne(const MarkerPlacement &placement, MarkerRenderer &renderer,
                          ReadBackMode readBack, LabelRenderer *label = nullptr, bool png = true);

    RenderStream(const CodeParam &param, const MarkerCanvas &canvas, const Options &options);
    ~RenderStream();   // cancels and waits for the workers

    RenderStream(const RenderStream &) = delete;
    RenderStream &operator=(const RenderStream &) = delete;

    int lookAhead() const { return limit; }
    bool isFull() const { return int(inFlight.size()) >= limit; }
    bool isEmpty() const { return inFlight.empty(); }
    qint64 pushed() const { return next; }

    // Starts drawing the value; never waits (check isFull() first to stay bounded).
    void push(const MarkerPlacement &placement);
    // Whether the oldest value is done; takeFront() waits for it otherwise.
    bool frontReady() const;
    Item takeFront();

    // The usual loop of a consumer that may wait: pushes the value, handing
    // over whatever must go first to stay within the look-ahead and whatever
    // is done already; drain() hands over the rest, in order.
    using Consumer = std::function<void(Item &)>;
    void pushConsuming(const MarkerPlacement &placement, const Consumer &handOver);
    void drain(const Consumer &handOver);

    // Called on a worker each time a value is done; set it before pushing,
    // or to null once no further calls are wanted.
    void setReadyNotifier(std::function<void()> notifier);

    // Values not started yet are not drawn (taken, they say rendered == false).
    void cancel();
    bool isCancelled() const;
    // Until every value pushed is done.
    void wait();

private:
    struct Slot;
    struct Shared;

    const int limit;
    QThreadPool *pool;
    std::shared_ptr<Shared> shared;   // also held by the queued work
    std::deque<std::shared_ptr<Slot>> inFlight;
    qint64 next = 0;
};

#endif // RENDERSTREAM_H
