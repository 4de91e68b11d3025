// SPDX-License-Identifier: Apache-2.0
#ifndef CSVREADRUN_H
#define CSVREADRUN_H

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "core/values/csvcodes.h"
#include "core/workprogress.h"

class RunProgress;
class QWidget;

// One pass over a CSV file on a worker: counting its values, or reading at
// most `limit` of them. The window sees its progress (with Cancel, once the
// read turns out long) and gets the end as a signal; nothing here waits.
class CsvReadRun : public QObject
{
    Q_OBJECT

public:
    enum class Pass { Count, Read };

    // `label` holds %1 for the KiB read and %2 for the file's size in KiB.
    CsvReadRun(QWidget *window, const QString &path, Pass pass, qint64 limit,
               const QString &label, const QString &cancelText);
    ~CsvReadRun() override;   // cancels and waits for the worker

    void start();

signals:
    // `codes` is empty when counting.
    void finished(const CsvCodeReader::Result &result, const QStringList &codes);

private:
    const QString path;
    const Pass pass;
    const qint64 limit;
    WorkProgress work;
    QStringList codes;
    QFutureWatcher<CsvCodeReader::Result> watcher;
    RunProgress *progress;
    QTimer tick;
};

#endif // CSVREADRUN_H
