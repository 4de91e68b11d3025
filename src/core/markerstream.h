#ifndef MARKERSTREAM_H
#define MARKERSTREAM_H

#include <QFuture>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

#include "codeparam.h"
#include "markerbatch.h"
#include "markercomposer.h"
#include "placement.h"

class QThreadPool;

// Renders an open-ended run of values on a thread pool and hands the
// outcomes back in run order, without ever holding more than a bounded
// number of them: push() blocks while the look-ahead is full, so a run of a
// million markers costs what a few dozen do. Each outcome is handed to the
// consumer on the thread that pushes (inside push() or finish()) and dropped
// right after.
class MarkerStream
{
public:
    struct Item
    {
        qint64 index = 0;            // place in the run, from 0
        QString code;
        MarkerPlacement placement;   // as pushed
        MarkerBatch::Outcome outcome;
    };
    using Consumer = std::function<void(Item &)>;

    // `lookAhead`: values pushed but not yet consumed, at least one.
    MarkerStream(const CodeParam &param, const MarkerCanvas &canvas, int lookAhead,
                 Consumer consumer, QThreadPool *pool = nullptr,
                 ReadBackMode readBack = ReadBackMode::On);
    ~MarkerStream();   // waits for values still being drawn, consuming none

    MarkerStream(const MarkerStream &) = delete;
    MarkerStream &operator=(const MarkerStream &) = delete;

    void push(const QString &code, const MarkerPlacement &placement);
    // Consumes everything pushed, in order.
    void finish();

    qint64 pushed() const { return next; }

private:
    struct Slot
    {
        Item item;
        QFuture<void> done;
    };
    void consumeFront();

    const CodeParam param;
    const MarkerCanvas canvas;
    const int lookAhead;
    const ReadBackMode readBack;
    Consumer consumer;
    QThreadPool *pool;
    std::deque<std::shared_ptr<Slot>> inFlight;
    qint64 next = 0;
};

#endif // MARKERSTREAM_H
