// SPDX-License-Identifier: Apache-2.0
#ifndef GENERATIONRUN_H
#define GENERATIONRUN_H

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>

#include "core/stream/renderstream.h"

// One generation run: the values go through the render stream and are
// delivered back on the event-loop thread, one signal per value, in run order. The
// window handles each delivery and may pause the run while it shows a box
// about a value; nothing here waits or spins the event loop.
class GenerationRun : public QObject
{
    Q_OBJECT

public:
    GenerationRun(const QStringList &codes, const CodeParam &param, const MarkerCanvas &canvas,
                  QObject *parent = nullptr);
    ~GenerationRun() override;   // cancels and waits for the workers

    void start();
    // Stops the run after the value being delivered; finished(true) follows.
    void cancel();
    // No delivery while paused (a box about a value is open).
    void pause();
    void resume();

    int total() const { return codes.size(); }
    int delivered() const { return next; }
    bool isFinished() const { return ended; }

signals:
    void outcomeReady(int index, const QString &code, const RenderStream::Item &outcome);
    void progressed(int done, int total);
    void finished(bool cancelled);

private:
    void post();
    void deliver();
    void finish(bool cancelled);
    void refill();

    const QStringList codes;
    QThreadPool pool;   // before the stream, which uses it to the end
    RenderStream stream;
    std::atomic<bool> deliveryPosted{false};
    int next = 0;
    int pauses = 0;
    bool cancelled = false;
    bool ended = false;
    bool delivering = false;
};

#endif // GENERATIONRUN_H
