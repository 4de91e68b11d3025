// SPDX-License-Identifier: Apache-2.0
#include "core/label/labelsymboltext.h"

namespace {

QString mm(double v)
{
    return QString::number(v, 'f', 2);
}

QString signedMm(double v)
{
    return (v >= 0.005 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', 2);
}

} // namespace

QString LabelSymbolText::describe(const LabelSymbol &symbol, const LabelGrid &grid)
{
    if (!symbol.isValid())
        return tr("%1 dpi：此样式没有可打印的二维码").arg(grid.dpi);
    const double difference = symbol.widthMm - symbol.pageWidthMm;
    const double percent = symbol.pageWidthMm > 0 ? 100.0 * difference / symbol.pageWidthMm : 0.0;
    return tr("%1 dpi 标签：二维码边长 %2 mm，模块 %3 mm（%4 点）；60 mm 页面上边长 %5 mm，"
              "模块 %6 mm；相差 %7 mm（%8%）")
        .arg(QString::number(grid.dpi),
             symbol.widthMm == symbol.heightMm
                 ? mm(symbol.widthMm)
                 : mm(symbol.widthMm) + QStringLiteral(" × ") + mm(symbol.heightMm),
             QString::number(symbol.moduleMm, 'f', 3), QString::number(symbol.dotsPerModule),
             symbol.pageWidthMm == symbol.pageHeightMm
                 ? mm(symbol.pageWidthMm)
                 : mm(symbol.pageWidthMm) + QStringLiteral(" × ") + mm(symbol.pageHeightMm),
             QString::number(symbol.pageModuleMm, 'f', 3), signedMm(difference),
             (percent >= 0.05 ? QStringLiteral("+") : QString()) + QString::number(percent, 'f', 1));
}
