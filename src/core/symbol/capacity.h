// SPDX-License-Identifier: Apache-2.0
#ifndef CAPACITY_H
#define CAPACITY_H

#include <QChar>
#include <QSize>
#include <QString>
#include <QVector>

// How much room a code value takes and how much each DataMatrix size offers.
// Sizes are libdmtx DmtxSymbolSize numbers (the encodeFormat of a CodeParam).

// True for characters the estimate counts as Chinese (U+4E00 to U+9FA5).
bool isCapacityCjk(QChar c);

// A character the estimate counted above a digit's 1, in code order.
struct CapacityExtra
{
    QChar character;
    bool cjk = false;   // counted 6 rather than 2
};

// Characters count 1 for a decimal digit, 6 for U+4E00..U+9FA5 and 2 for
// anything else, per UTF-16 unit. With `extras`, also says which characters
// cost more than a digit (the window's capacity trace lists them).
int capacityEstimate(const QString &code, QVector<CapacityExtra> *extras = nullptr);

// False for numbers libdmtx does not know.
bool isKnownSymbolSize(int encodeFormat);

// Columns x rows of modules, without quiet zone; invalid size when unknown.
QSize symbolModules(int encodeFormat);

// Twice the data codewords of the size (its numeric capacity); -1 when unknown.
int symbolCapacityLimit(int encodeFormat);

// (moduleSize * pixelsPerMm) / (2 * encodeFormat + 10), integer division.
// The divisor is the module count only for 10x10 to 26x26; larger squares come
// out bigger than moduleSize mm and the rectangles smaller. Markers already
// printed rely on exactly this, so it stays. Computed in 64 bits and clamped
// to int so absurd inputs cannot overflow; 0 for an unknown size.
int symbolPixelsPerModule(int moduleSize, int encodeFormat, int pixelsPerMm);

#endif // CAPACITY_H
