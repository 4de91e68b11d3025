// SPDX-License-Identifier: Apache-2.0
#ifndef SAVERUN_H
#define SAVERUN_H

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

#include "core/output/savereport.h"
#include "core/workprogress.h"

// One save: its phases (the PNG / SVG files, then the PDF) run one after the
// other on worker threads, each watched from the event-loop thread. Progress
// and the end arrive as signals; nothing here waits or spins the event loop.
class SaveRun : public QObject
{
    Q_OBJECT

public:
    struct Phase
    {
        QString label;   // progress text, %1 done and %2 total
        int total = 0;
        // Also gets the reports of the phases before it, in order.
        std::function<SaveReport(WorkProgress &, QThreadPool &, const QList<SaveReport> &)> work;
    };

    explicit SaveRun(QObject *parent = nullptr);
    ~SaveRun() override;   // cancels and waits for the phase at work

    void addPhase(Phase phase);
    void start();
    // No further file is started; the report says what was written.
    void cancel();

    bool isFinished() const { return ended; }

signals:
    void phaseStarted(const QString &label, int total);
    void progressed(int done, int total);
    void finished(const SaveReport &report);

private:
    void startNext();
    void phaseDone();

    QList<Phase> phases;
    int current = -1;
    SaveReport report;
    QList<SaveReport> phaseReports;
    std::unique_ptr<WorkProgress> progress;
    QThreadPool pool;
    QFutureWatcher<SaveReport> watcher;
    QTimer progressTimer;
    bool cancelled = false;
    bool ended = false;
};

#endif // SAVERUN_H
