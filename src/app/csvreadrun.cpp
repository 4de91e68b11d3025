// SPDX-License-Identifier: Apache-2.0
#include "app/csvreadrun.h"

#include <QFileInfo>
#include <QWidget>
#include <QtConcurrent>

#include <algorithm>
#include <limits>

#include "app/runprogress.h"

CsvReadRun::CsvReadRun(QWidget *window, const QString &path, Pass pass, qint64 limit,
                       const QString &label, const QString &cancelText)
    : QObject(window), path(path), pass(pass), limit(limit)
{
    const qint64 kib = QFileInfo(path).size() / 1024;
    progress = new RunProgress(window, label, cancelText,
                               int(std::min<qint64>(kib, std::numeric_limits<int>::max())));
    progress->setParent(this);
    connect(progress, &RunProgress::cancelRequested, this, [this] { work.cancel(); });
    connect(&tick, &QTimer::timeout, this, [this] { progress->setDone(work.done); });
    connect(&watcher, &QFutureWatcherBase::finished, this, [this] {
        // The progress goes before whatever the window shows next.
        tick.stop();
        delete progress;
        progress = nullptr;
        emit finished(watcher.result(), codes);
    });
}

CsvReadRun::~CsvReadRun()
{
    work.cancel();
    watcher.waitForFinished();
}

void CsvReadRun::start()
{
    tick.start(RunProgress::updateMs);
    watcher.setFuture(QtConcurrent::run([this] {
        return pass == Pass::Read ? CsvCodeReader::read(path, codes, limit, &work)
                                  : CsvCodeReader::count(path, &work);
    }));
}
