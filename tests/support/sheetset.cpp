// SPDX-License-Identifier: Apache-2.0
#include "sheetset.h"

#include "core/output/sheetpdf.h"

// Supplies a fixed grid of values and pairs any value list with the sheet positions SheetPdf gives
// it. Here y runs fastest: 0AB0, 0AB1000, 0AB2000, then 1000AB0.
QStringList sheetValues()
{
    QStringList values;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            values << QStringLiteral("%1AB%2").arg(x * 1000).arg(y * 1000);
    return values;
}

ExpectedSet sheetSet(const QStringList &values, const CodeParam &style)
{
    QVector<ExpectedMarker> markers;
    for (int i = 0; i < values.size(); ++i) {
        ExpectedMarker m;
        m.value = values[i];
        m.encodeFormat = style.encodeFormat;
        m.moduleSize = style.moduleSize;
        // The index alone decides the place, so values must be in print order.
        const SheetPdf::Cell cell = SheetPdf::cellOf(i);
        m.sheet = cell.sheet;
        m.cell = cell.cell;
        markers << m;
    }
    return ExpectedSet(markers);
}
