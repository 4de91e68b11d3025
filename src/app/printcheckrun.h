// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKRUN_H
#define PRINTCHECKRUN_H

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVector>

#include <atomic>

#include "core/verify/printcheck.h"
#include "core/verify/scanpages.h"
#include "core/workprogress.h"

class RunProgress;
class QWidget;

// One print check from the window: the scan files opened and every page
// checked against the set on worker threads, each task reading its own
// page, so no more pages are in memory than there are threads. The window
// sees the pages done (with Cancel, once the check turns out long) and gets
// the end as a signal; nothing here waits.
class PrintCheckRun : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        QVector<ScanPages::Refusal> refused;   // files that cannot be read (or gave no page): no verdict
        PrintCheckReport report;
        QVector<ScanPages::Page> pages;        // the report's images' pages, in its order
        bool cancelled = false;
    };

    // `label` holds %1 for the pages done and %2 for the pages in all.
    PrintCheckRun(QWidget *window, const ExpectedSet &expected, const QStringList &files,
                  const QString &label, const QString &cancelText);
    ~PrintCheckRun() override;   // cancels and waits for the workers

    void start();
    void cancel();

signals:
    void finished(const PrintCheckRun::Outcome &outcome);

private:
    Outcome work();

    const PrintCheck check;
    const QStringList files;
    ScanPages pages;
    WorkProgress progress;
    std::atomic<int> pageTotal{-1};   // known once the files are open
    QThreadPool pool;
    QFutureWatcher<Outcome> watcher;
    RunProgress *runProgress;
    QTimer tick;
};

#endif // PRINTCHECKRUN_H
