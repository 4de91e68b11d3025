#ifndef MARKERBATCH_H
#define MARKERBATCH_H

#include <QFuture>
#include <QMutex>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "codeparam.h"
#include "markercomposer.h"
#include "markerimagelist.h"
#include "markerrenderer.h"

class QThreadPool;

// Renders a run of code values on a thread pool. Workers take the values in
// run order and pack each marker as soon as it is drawn, so a finished
// result costs the set's size, not a canvas; the consumer takes the results
// back in run order, one by one, as they become ready.
class MarkerBatch
{
public:
    struct Outcome
    {
        MarkerResult result;             // the renderer's verdict and details; image left null
        MarkerImageList::Entry marker;   // the packed marker when result.ok(), read back on the worker
    };

    // One value drawn, read back and packed as a batch worker does it.
    static Outcome renderOne(const QString &code, const CodeParam &param,
                             const MarkerCanvas &canvas, ReadBackMode readBack);

    MarkerBatch(const QStringList &codes, const CodeParam &param, const MarkerCanvas &canvas,
                ReadBackMode readBack = ReadBackMode::On);
    ~MarkerBatch();   // cancels and waits for the workers

    MarkerBatch(const MarkerBatch &) = delete;
    MarkerBatch &operator=(const MarkerBatch &) = delete;

    // Called on the worker thread each time an outcome becomes ready; set it
    // before start(), or to null once no further calls are wanted.
    void setReadyNotifier(std::function<void(int)> notifier);

    void start(QThreadPool *pool = nullptr);   // the global pool when null
    int size() const { return int(codes.size()); }
    const QString &code(int i) const { return codes.at(i); }

    // Whether value i's outcome is ready; take() moves it out once.
    bool isReady(int i) const;
    Outcome take(int i);

    // Stops handing out values; those being drawn are finished and dropped.
    void cancel();
    void wait();

private:
    void work();

    const QStringList codes;
    const CodeParam param;
    const MarkerCanvas canvas;
    const ReadBackMode readBack;
    std::vector<Outcome> outcomes;
    std::unique_ptr<std::atomic<bool>[]> ready;
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};
    std::function<void(int)> readyNotifier;
    QMutex notifierMutex;
    QVector<QFuture<void>> workers;
};

#endif // MARKERBATCH_H
