#include "core/output/savereport.h"

void SaveReport::addWritten(const QString &path)
{
    ++written;
    writtenPaths.append(path);
}

void SaveReport::addFailure(const QString &path, const QString &reason)
{
    if (failed == 0)
        firstFailure = QStringLiteral("%1: %2").arg(path, reason);
    ++failed;
}

void SaveReport::add(const SaveReport &other)
{
    if (failed == 0)
        firstFailure = other.firstFailure;
    failed += other.failed;
    cancelled = cancelled || other.cancelled;
    written += other.written;
    writtenPaths += other.writtenPaths;
}
