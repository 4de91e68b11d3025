// SPDX-License-Identifier: Apache-2.0
#include "app/saverun.h"

#include <QtConcurrent>

#include <algorithm>

#include "core/output/setsave.h"

SaveRun::SaveRun(QObject *parent) : QObject(parent)
{
    pool.setMaxThreadCount(std::min(QThreadPool::globalInstance()->maxThreadCount(),
                                    SetSave::maxThreads));
    connect(&watcher, &QFutureWatcher<SaveReport>::finished, this, &SaveRun::phaseDone);
    // The workers only count; the count is read a few times a second.
    progressTimer.setInterval(50);
    connect(&progressTimer, &QTimer::timeout, this, [this] {
        if (progress && current >= 0 && current < phases.size())
            emit progressed(progress->done.load(), phases.at(current).total);
    });
}

SaveRun::~SaveRun()
{
    if (progress)
        progress->cancel();
    watcher.waitForFinished();
    pool.waitForDone();
}

void SaveRun::addPhase(Phase phase)
{
    phases.append(std::move(phase));
}

void SaveRun::start()
{
    startNext();
}

void SaveRun::cancel()
{
    cancelled = true;
    if (progress)
        progress->cancel();
}

void SaveRun::startNext()
{
    ++current;
    if (cancelled || current >= phases.size()) {
        progressTimer.stop();
        report.cancelled = report.cancelled || cancelled;
        ended = true;
        // What the phases share goes now, so the directory holds nothing
        // staged of this save once the report is shown.
        phases.clear();
        emit finished(report);
        return;
    }
    progress = std::make_unique<WorkProgress>();
    const Phase &phase = phases.at(current);
    emit phaseStarted(phase.label, phase.total);
    WorkProgress *p = progress.get();
    const auto work = phase.work;
    const QList<SaveReport> earlier = phaseReports;
    watcher.setFuture(QtConcurrent::run([work, p, earlier, this] { return work(*p, pool, earlier); }));
    progressTimer.start();
}

void SaveRun::phaseDone()
{
    const SaveReport done = watcher.result();
    if (current >= 0 && current < phases.size())
        emit progressed(progress->done.load(), phases.at(current).total);
    report.add(done);
    phaseReports.append(done);
    if (done.cancelled)
        cancelled = true;
    startNext();
}
