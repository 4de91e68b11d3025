// SPDX-License-Identifier: Apache-2.0
#ifndef SAVEREPORT_H
#define SAVEREPORT_H

#include <QString>
#include <QStringList>

// What one save achieved. A failure never stops the files after it.
struct SaveReport
{
    int written = 0;
    int failed = 0;
    QStringList writtenPaths;  // in set order
    QString firstFailure;      // "path: reason" of the first failed file, reason translated
    QString firstFailedPath;   // its two parts, for a message that shows the path its own way
    QString firstFailedReason;
    bool cancelled = false;    // the operator stopped the save; what is listed stays

    bool ok() const { return failed == 0; }
    void addWritten(const QString &path);
    void addFailure(const QString &path, const QString &reason);
    void add(const SaveReport &other);
};

#endif // SAVEREPORT_H
