// SPDX-License-Identifier: Apache-2.0
#include "core/system/physicalmemory.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <QByteArray>
#include <QFile>
#include <QList>
#endif

// Asks Windows through GlobalMemoryStatusEx and Linux through the MemTotal line of /proc/meminfo;
// a failed query and any other system give 0.
qint64 PhysicalMemory::totalBytes()
{
#if defined(Q_OS_WIN)
    MEMORYSTATUSEX status;
    // Windows reads the structure size from this field and fails the call if it is not set
    // beforehand.
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        return qint64(status.ullTotalPhys);
    return 0;
#elif defined(Q_OS_LINUX)
    // "MemTotal:       16318844 kB"
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // Read whole: /proc files report a size of 0, so atEnd() would hold at once.
    const QList<QByteArray> lines = meminfo.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("MemTotal:"))
            continue;
        // 9 is the length of "MemTotal:". After simplified() the sample line splits into
        // "16318844" and "kB", giving 16710496256 bytes.
        const QList<QByteArray> fields = line.mid(9).simplified().split(' ');
        bool ok = false;
        // value() returns an empty array for a missing field, so a cut-off line ends in 0 and not
        // in an out-of-range access.
        const qint64 kib = fields.value(0).toLongLong(&ok);
        return ok && fields.value(1) == "kB" ? kib * 1024 : 0;
    }
    return 0;
#else
    return 0;
#endif
}
