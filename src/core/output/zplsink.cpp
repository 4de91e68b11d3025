// SPDX-License-Identifier: Apache-2.0
#include "core/output/zplsink.h"

#include <QFileInfo>
#include <QIODevice>

#include "core/output/writefailure.h"

ZplSink::ZplSink(FileClaims &claims, const QByteArray &pattern, const QString &stem)
    : DocumentSink(claims, pattern, stem)
{
}

void ZplSink::add(OutputMarker &marker)
{
    if (!device())
        return;
    if (marker.label.isEmpty()) {
        if (!marker.labelRefusal.isEmpty())
            notWritten(intendedPath(), WriteFailure::text(WriteFailure::LabelRefused,
                                                          marker.placement.value, marker.labelRefusal));
        return;
    }
    QString error;
    if (!WriteFailure::writeAll(device(), marker.label, &error)) {
        fail(error);
        return;
    }
    bytes += marker.label.size();
    ++labels;
    marker.placement.zplFile = QFileInfo(intendedPath()).fileName();
    marker.placement.zplLabel = labels;
}

bool ZplSink::end(QString *error)
{
    Q_UNUSED(error)
    return true;
}

bool ZplSink::check(QIODevice *device, QString *error)
{
    if (!device->seek(0)) {
        *error = WriteFailure::text(WriteFailure::WriteFailed, device->errorString());
        return false;
    }
    const qint64 read = countLabels(device, error);
    if (read < 0)
        return false;
    if (read != labels) {
        *error = WriteFailure::text(WriteFailure::LabelCount, QString::number(read),
                                    QString::number(labels));
        return false;
    }
    return true;
}

qint64 ZplSink::countLabels(QIODevice *device, QString *error)
{
    // Opening and closing in turn; a label cut short or two run together
    // breaks the count.
    qint64 count = 0;
    bool open = false;
    QByteArray carry;
    while (!device->atEnd()) {
        QByteArray chunk = device->read(1 << 20);
        if (chunk.isEmpty()) {
            *error = WriteFailure::text(WriteFailure::WriteFailed, device->errorString());
            return -1;
        }
        chunk.prepend(carry);
        int from = 0;
        for (;;) {
            const int at = chunk.indexOf('^', from);
            if (at < 0 || at + 2 >= chunk.size()) {
                carry = at < 0 ? QByteArray() : chunk.mid(at);
                break;
            }
            const char a = chunk.at(at + 1), b = chunk.at(at + 2);
            if (a == 'X' && (b == 'A' || b == 'Z')) {
                if (open == (b == 'A'))
                    return 0;
                open = b == 'A';
                if (!open)
                    ++count;
            }
            from = at + 1;
        }
    }
    return open ? 0 : count;
}
