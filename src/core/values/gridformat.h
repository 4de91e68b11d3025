// SPDX-License-Identifier: Apache-2.0
#ifndef GRIDFORMAT_H
#define GRIDFORMAT_H

#include <QString>
#include <QtGlobal>

#include <optional>

// A floor position in whole millimetres, and the grid format that names one
// in a code value; below both the code value generators and the placements.

struct CodePoint
{
    qint64 x = 0;
    qint64 y = 0;

    friend bool operator==(const CodePoint &a, const CodePoint &b)
    {
        return a.x == b.x && a.y == b.y;
    }
    friend bool operator!=(const CodePoint &a, const CodePoint &b) { return !(a == b); }
};


// The point a value in either grid format stands for: decimal x, two
// letters, decimal y. A value with a minus sign is read as the plain format
// (letters are letters); otherwise a capital "M" in place of a letter makes
// that coordinate negative, as the rotated, cross and oblique codes write it.
// Anything else, numbers with leading zeros or beyond 64 bits included, has
// no point.
std::optional<CodePoint> gridFormatPoint(const QString &value);

#endif // GRIDFORMAT_H
