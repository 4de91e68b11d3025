// SPDX-License-Identifier: Apache-2.0
#ifndef PEAKMEMORY_H
#define PEAKMEMORY_H

#include <QByteArray>
#include <QFile>
#include <QString>

// This process's peak resident memory as Linux states it ("123456 kB"),
// "n/a" elsewhere.
inline QString peakRss()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("n/a");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("n/a");
}

#endif // PEAKMEMORY_H
