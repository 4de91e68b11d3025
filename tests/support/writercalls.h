// SPDX-License-Identifier: Apache-2.0
#ifndef WRITERCALLS_H
#define WRITERCALLS_H

#include <QList>
#include <QString>

#include <functional>

// The calls of an incremental writer in order (begin, each addition,
// finish, ...), each made whatever the ones before returned: what each
// returned, why not, and the bytes written after it.
struct WriterCall
{
    bool ok = false;
    QString error;
    qint64 bytes = 0;
};

inline QList<WriterCall> makeCalls(const QList<std::function<bool(QString *)>> &calls,
                                   const std::function<qint64()> &bytesWritten)
{
    QList<WriterCall> out;
    for (const auto &call : calls) {
        WriterCall c;
        c.ok = call(&c.error);
        c.bytes = bytesWritten();
        out << c;
    }
    return out;
}

#endif // WRITERCALLS_H
