// SPDX-License-Identifier: Apache-2.0
#include "core/output/savereport.h"

void SaveReport::addWritten(const QString &path)
{
    ++written;
    writtenPaths.append(path);
}

void SaveReport::addFailure(const QString &path, const QString &reason)
{
    if (failed == 0) {
        firstFailure = QStringLiteral("%1: %2").arg(path, reason);
        firstFailedPath = path;
        firstFailedReason = reason;
    }
    ++failed;
}

void SaveReport::add(const SaveReport &other)
{
    if (failed == 0) {
        firstFailure = other.firstFailure;
        firstFailedPath = other.firstFailedPath;
        firstFailedReason = other.firstFailedReason;
    }
    failed += other.failed;
    cancelled = cancelled || other.cancelled;
    written += other.written;
    writtenPaths += other.writtenPaths;
}
