// SPDX-License-Identifier: Apache-2.0
#include "core/values/placement.h"

#include "core/symbol/capacity.h"
#include "core/style/codeparam.h"
#include "core/values/gridformat.h"

#include <QSize>
#include <QStringList>

namespace Placement {

// Marker records are filled in two stages: fromValue() sets the value, the mode and, for ground
// codes in the grid format, the position; setStyle() adds symbol size, module size and caption
// once the style is known. The two size functions convert between size numbers and texts such as
// "14x14".
QString modeName(PlacementMode mode)
{
    switch (mode) {
    case PlacementMode::GroundSingle: return QStringLiteral("ground_single");
    case PlacementMode::GroundCsv: return QStringLiteral("ground_csv");
    case PlacementMode::GroundGrid: return QStringLiteral("ground_grid");
    case PlacementMode::RackSingle: return QStringLiteral("rack_single");
    case PlacementMode::RackCsv: return QStringLiteral("rack_csv");
    case PlacementMode::RackRow: return QStringLiteral("rack_row");
    case PlacementMode::Cross: return QStringLiteral("cross");
    case PlacementMode::Oblique: return QStringLiteral("oblique");
    case PlacementMode::Unknown: break;
    }
    return QString();
}

MarkerPlacement fromValue(const QString &value, PlacementMode mode)
{
    MarkerPlacement p;
    p.value = value;
    p.mode = mode;
    // Only ground codes name a floor position; a rack code that happens to
    // look like one does not.
    if (mode == PlacementMode::GroundSingle || mode == PlacementMode::GroundCsv) {
        // "300MB1500" gives x -300 and y 1500; other text leaves both coordinates empty, so
        // hasPosition() stays false.
        if (const std::optional<CodePoint> point = gridFormatPoint(value)) {
            p.xMm = point->x;
            p.yMm = point->y;
        }
    }
    return p;
}

int symbolSizeNumber(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("DmtxSymbol"), Qt::CaseInsensitive))
        t.remove(0, 10);
    bool ok = false;
    const int number = t.toInt(&ok);
    // A plain number is settled here, known or not, and never reaches the rows-by-columns form.
    if (ok)
        return isKnownSymbolSize(number) ? number : -1;
    const QStringList sides = t.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    bool rowsOk = false, colsOk = false;
    // value() yields an empty string for a missing side, so text without an "x" fails in toInt()
    // instead of indexing past the list.
    const int rows = sides.value(0).toInt(&rowsOk), cols = sides.value(1).toInt(&colsOk);
    if (sides.size() != 2 || !rowsOk || !colsOk)
        return -1;
    // The search ends at the first unknown number, so it relies on the known ones running from 0
    // without a gap.
    for (int n = 0; isKnownSymbolSize(n); ++n) {
        // QSize takes the width first: "8x18" is looked up as QSize(18, 8).
        if (symbolModules(n) == QSize(cols, rows))
            return n;
    }
    return -1;
}

QString symbolSizeText(int encodeFormat)
{
    static const QString prefix = QStringLiteral("DmtxSymbol");
    for (const SymbolSizeEntry &entry : symbolSizeList()) {
        if (entry.sizeNumber == encodeFormat) {
            QString text = entry.text;
            if (text.startsWith(prefix))
                text.remove(0, prefix.size());
            return text;
        }
    }
    return QString::number(encodeFormat);
}

// Call after placement.value is set, since the caption is copied from it.
void setStyle(MarkerPlacement &placement, const CodeParam &param)
{
    placement.symbolSize = symbolSizeText(param.encodeFormat);
    placement.moduleSizeMm = param.moduleSize;
    // The composer prints the value itself as the caption.
    placement.caption = placement.value;
}

} // namespace Placement
