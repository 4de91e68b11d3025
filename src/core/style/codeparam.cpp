// SPDX-License-Identifier: Apache-2.0
#include "core/style/codeparam.h"

CodeParam CodeParam::groundDefaults()
{
    CodeParam p;
    p.codeType = groundCode;
    p.encodeFormat = 2;
    p.bigCircleDia = 42;
    p.textFontSize = 46;
    p.useSmallCircle = true;
    p.smallCircleDia = 11;
    p.smallCircleLocation = 21;
    p.useInnerCircle = false;
    p.innerCircleDia = 4;
    p.moduleSize = 23;
    p.backgroundColor = 0;
    p.assistLineLength = 6;
    p.printAxis = true;
    return p;
}

CodeParam CodeParam::rackDefaults()
{
    CodeParam p = groundDefaults();
    p.codeType = rackCode;
    p.encodeFormat = 0;
    p.smallCircleDia = 12;
    return p;
}

bool CodeParam::operator==(const CodeParam &o) const
{
    return codeType == o.codeType && encodeFormat == o.encodeFormat
        && bigCircleDia == o.bigCircleDia && textFontSize == o.textFontSize
        && useSmallCircle == o.useSmallCircle && smallCircleDia == o.smallCircleDia
        && smallCircleLocation == o.smallCircleLocation
        && useInnerCircle == o.useInnerCircle && innerCircleDia == o.innerCircleDia
        && moduleSize == o.moduleSize && backgroundColor == o.backgroundColor
        && assistLineLength == o.assistLineLength && printAxis == o.printAxis;
}

const QVector<SymbolSizeEntry> &symbolSizeList()
{
    // Thread-safe static initialisation; the list never changes.
    static const QVector<SymbolSizeEntry> list = {
        {QStringLiteral("DmtxSymbol10x10"), 0},    {QStringLiteral("DmtxSymbol12x12"), 1},
        {QStringLiteral("DmtxSymbol14x14"), 2},    {QStringLiteral("DmtxSymbol16x16"), 3},
        {QStringLiteral("DmtxSymbol18x18"), 4},    {QStringLiteral("DmtxSymbol20x20"), 5},
        {QStringLiteral("DmtxSymbol22x22"), 6},    {QStringLiteral("DmtxSymbol24x24"), 7},
        {QStringLiteral("DmtxSymbol26x26"), 8},    {QStringLiteral("DmtxSymbol32x32"), 9},
        {QStringLiteral("DmtxSymbol36x36"), 10},   {QStringLiteral("DmtxSymbol40x40"), 11},
        {QStringLiteral("DmtxSymbol44x44"), 12},   {QStringLiteral("DmtxSymbol48x48"), 13},
        {QStringLiteral("DmtxSymbol52x52"), 14},   {QStringLiteral("DmtxSymbol64x64"), 15},
        {QStringLiteral("DmtxSymbol72x72"), 16},   {QStringLiteral("DmtxSymbol80x80"), 17},
        {QStringLiteral("DmtxSymbol88x88"), 18},   {QStringLiteral("DmtxSymbol96x96"), 19},
        {QStringLiteral("DmtxSymbol104x104"), 20}, {QStringLiteral("DmtxSymbol120x120"), 21},
        {QStringLiteral("DmtxSymbol132x132"), 22}, {QStringLiteral("DmtxSymbol144x144"), 23},
        {QStringLiteral("DmtxSymbol8x18"), 24},    {QStringLiteral("DmtxSymbol8x32"), 25},
        {QStringLiteral("DmtxSymbol12x26"), 26},   {QStringLiteral("DmtxSymbol16x36"), 28},
        {QStringLiteral("DmtxSymbol16x48"), 29},
    };
    return list;
}
