// SPDX-License-Identifier: Apache-2.0
#ifndef ZPLLABEL_H
#define ZPLLABEL_H

#include <QByteArray>
#include <QImage>

#include "core/label/labelgrid.h"

// The ZPL a label printer takes: one label per marker, its marker one
// graphic field of the black and white dots.
namespace Zpl {

// CRC-16 of the text as ZPL checks a :Z64: field (polynomial 0x1021,
// start 0, no reflection), over the Base64 characters.
quint16 crc16(const QByteArray &text);

// The dots one bit each, rows padded to whole bytes, first dot in the high
// bit, 1 where the printer prints (a grey below half).
QByteArray packRows(const QImage &grey);
inline int rowBytes(int width) { return (width + 7) / 8; }
// Rows `first` to `last` of a Grayscale8 image packed again into `rows`,
// which holds the whole image packed.
void repackRows(const QImage &grey, QByteArray &rows, int first, int last);

// ":Z64:" Base64 of the zlib-compressed bytes ":" CRC as four hex digits.
QByteArray z64(const QByteArray &raw);

// ^XA, label width and length, the marker's origin, the marker (its packed
// rows, `width` dots each) as ^GFA with :Z64: data, ^FS, ^XZ; one line each.
QByteArray label(const QByteArray &rows, int width, const LabelGrid &grid);

} // namespace Zpl

#endif // ZPLLABEL_H
