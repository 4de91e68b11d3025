// SPDX-License-Identifier: Apache-2.0
#include "app/printcheckrun.h"

#include <QThread>
#include <QWidget>
#include <QtConcurrent>

#include "app/runprogress.h"

PrintCheckRun::PrintCheckRun(QWidget *window, const ExpectedSet &expected,
                             const QStringList &files, const QString &label,
                             const QString &cancelText)
    : QObject(window), check(expected, PrintCheckOptions()), files(files)
{
    pool.setMaxThreadCount(QThread::idealThreadCount());
    // A page takes a good part of a second: one is worth a dialog.
    runProgress = new RunProgress(window, label, cancelText, 0, 1);
    runProgress->setParent(this);
    connect(runProgress, &RunProgress::cancelRequested, this, &PrintCheckRun::cancel);
    connect(&tick, &QTimer::timeout, this, [this] {
        const int total = pageTotal.load();
        if (total >= 0)
            runProgress->setTotal(total);
        runProgress->setDone(progress.done.load());
    });
    connect(&watcher, &QFutureWatcherBase::finished, this, [this] {
        // The progress goes before whatever the window shows next.
        tick.stop();
        delete runProgress;
        runProgress = nullptr;
        emit finished(watcher.result());
    });
}

PrintCheckRun::~PrintCheckRun()
{
    cancel();
    watcher.waitForFinished();
    pool.waitForDone();
}

void PrintCheckRun::start()
{
    tick.start(RunProgress::updateMs);
    // The driver waits for the pages; it runs outside their pool.
    watcher.setFuture(QtConcurrent::run([this] { return work(); }));
}

void PrintCheckRun::cancel()
{
    progress.cancel();
}

PrintCheckRun::Outcome PrintCheckRun::work()
{
    Outcome outcome;
    if (!pages.open(files, &outcome.refused))
        return outcome;
    pageTotal = pages.size();
    const auto cancelled = [this] { return progress.isCancelled(); };
    // Every page is queued at once: a page is read only when its task runs.
    QVector<QFuture<ImageFindings>> running;
    running.reserve(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        running.append(QtConcurrent::run(&pool, [this, i, cancelled] {
            ImageFindings findings;
            if (!cancelled())
                findings = pages.check(check, i, nullptr, cancelled);
            progress.step();
            return findings;
        }));
    }
    QVector<ImageFindings> findings;
    findings.reserve(pages.size());
    for (int i = 0; i < running.size(); ++i) {
        findings.append(running[i].result());
        running[i] = QFuture<ImageFindings>();
        outcome.pages.append(pages.page(i));
    }
    outcome.cancelled = progress.isCancelled();
    // A file that opened but gave no page is refused as one that did not open.
    if (!outcome.cancelled)
        outcome.refused = pages.unreadable();
    if (!outcome.cancelled)
        outcome.report = check.report(findings);
    return outcome;
}
