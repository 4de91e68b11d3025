#ifndef CODEPARAM_H
#define CODEPARAM_H

#include <QString>
#include <QVector>

// Style of one family of markers. Plain value record: copied by assignment,
// checked by nobody but the dialog's spin box ranges.
struct CodeParam
{
    qint32 codeType = 0;            // 0 ground code, 1 rack code
    qint32 encodeFormat = 2;        // libdmtx DmtxSymbolSize number
    qint32 bigCircleDia = 50;       // mm
    qint32 textFontSize = 12;       // px, used as point size
    bool useSmallCircle = true;
    qint32 smallCircleDia = 11;     // mm
    qint32 smallCircleLocation = 21; // mm
    bool useInnerCircle = false;
    qint32 innerCircleDia = 7;      // mm
    qint32 moduleSize = 21;         // mm, the DataMatrix block size
    qint32 backgroundColor = 0;     // 0 white ground, 1 black ground
    qint32 assistLineLength = 6;    // mm
    bool printAxis = true;

    static CodeParam groundDefaults();
    static CodeParam rackDefaults();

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
