// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLSIZEROWS_H
#define SYMBOLSIZEROWS_H

#include <QTest>

#include <cmath>

#include "core/symbol/capacity.h"
#include "core/style/codeparam.h"

// Columns encodeFormat and backgroundColor, one row per symbol size and
// colour scheme: the table of every style a marker can take its size from.
inline void addSymbolSizeSchemeRows()
{
    QTest::addColumn<int>("encodeFormat");
    QTest::addColumn<int>("backgroundColor");
    for (const SymbolSizeEntry &entry : symbolSizeList()) {
        for (int scheme : {0, 1}) {
            QTest::addRow("%s %s", qPrintable(entry.text), scheme ? "black ground" : "white ground")
                << entry.sizeNumber << scheme;
        }
    }
}

// Largest module size whose symbol, corners included, stays two modules
// inside the big circle, so the circle gives it a quiet zone all round.
// (With the ground defaults' 23 mm every size from 48x48 up pokes out of the
// 42 mm circle, loses its quiet zone at the corners and reads with neither
// decoder; that is the marker as designed.)
inline int moduleSizeInsideCircle(const CodeParam &param)
{
    const QSize modules = symbolModules(param.encodeFormat);
    const double halfDiagonal = std::hypot(modules.width(), modules.height()) / 2.0;
    const int radius = param.bigCircleDia * 22 / 2;
    for (int moduleSize = 1000; moduleSize >= 1; --moduleSize) {
        const int ppm = symbolPixelsPerModule(moduleSize, param.encodeFormat, 22);
        if (ppm >= 1 && (halfDiagonal + 2.0) * ppm <= radius)
            return moduleSize;
    }
    return 0;
}

// The ground style of one row: its size and scheme, the largest module size
// inside the circle.
inline CodeParam styleOfRow(int encodeFormat, int backgroundColor)
{
    CodeParam param = CodeParam::groundDefaults();
    param.encodeFormat = encodeFormat;
    param.backgroundColor = backgroundColor;
    param.moduleSize = moduleSizeInsideCircle(param);
    return param;
}

#endif // SYMBOLSIZEROWS_H
