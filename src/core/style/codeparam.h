// SPDX-License-Identifier: Apache-2.0
#ifndef CODEPARAM_H
#define CODEPARAM_H

#include <QString>
#include <QVector>

// Style of one family of markers. Plain value record: copied by assignment,
// checked by nobody but the dialog's spin box ranges.
struct CodeParam
{
    // The stored numbers of the two code kinds and of the two grounds.
    static constexpr qint32 groundCode = 0, rackCode = 1;
    static constexpr qint32 whiteGround = 0, blackGround = 1;

    qint32 codeType = groundCode;   // groundCode or rackCode
    qint32 encodeFormat = 2;        // libdmtx DmtxSymbolSize number
    qint32 bigCircleDia = 50;       // mm
    qint32 textFontSize = 12;       // px, used as point size
    bool useSmallCircle = true;
    qint32 smallCircleDia = 11;     // mm
    qint32 smallCircleLocation = 21; // mm
    bool useInnerCircle = false;
    qint32 innerCircleDia = 7;      // mm
    qint32 moduleSize = 21;         // mm, the DataMatrix block size
    qint32 backgroundColor = whiteGround;   // whiteGround or blackGround
    qint32 assistLineLength = 6;    // mm
    bool printAxis = true;

    static CodeParam groundDefaults();
    static CodeParam rackDefaults();

    bool isRack() const { return codeType == rackCode; }
    bool isBlackGround() const { return backgroundColor == blackGround; }

    bool operator==(const CodeParam &other) const;
    bool operator!=(const CodeParam &other) const { return !(*this == other); }
};

// One selectable DataMatrix size: its display text and its libdmtx number.
struct SymbolSizeEntry
{
    QString text;
    int sizeNumber;
};

// The sizes the parameter dialog offers, in display order (no 12x36).
const QVector<SymbolSizeEntry> &symbolSizeList();

#endif // CODEPARAM_H
