// SPDX-License-Identifier: Apache-2.0
#ifndef ZPLREADER_H
#define ZPLREADER_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Reads labels back from ZPL text alone, apart from the writer: the form
// the writer promises, the Z64 field's CRC, its zlib data and the dots.
struct ParsedLabel
{
    bool ok = false;
    QString error;
    int pw = 0, ll = 0, foX = 0, foY = 0;
    int rowBytes = 0;
    QImage dots;   // Grayscale8: 0 where the printer prints
};

// One label, ^XA to ^XZ and its line ends, nothing before or after.
ParsedLabel parseLabel(const QByteArray &zpl);

// Each label of a file's text, in order (split after every "^XZ\n").
QList<QByteArray> splitLabels(const QByteArray &text);

#endif // ZPLREADER_H
