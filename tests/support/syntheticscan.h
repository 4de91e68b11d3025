// SPDX-License-Identifier: Apache-2.0
#ifndef SYNTHETICSCAN_H
#define SYNTHETICSCAN_H

#include <QImage>
#include <QPolygonF>
#include <QStringList>

#include "core/style/codeparam.h"

// A print sheet of the set as a scanner would give it back, made with a
// known truth: the markers drawn at 60 mm in their cells, then the page
// scaled, turned, blurred, noised or its ink spread.
struct ScanTruth
{
    double dpi = 300;
    double scaleX = 1;          // the printer's
    double scaleY = 1;
    double rotationDeg = 0;     // counter-clockwise as seen
    int inkSpreadPx = 0;        // dark grown by this many px on every side
    int blurPx = 0;             // box blur radius
    int noise = 0;              // +- grey levels, fixed seed
    int blankCell = 0;          // 1-based cell left white
    int foreignCell = 0;        // 1-based cell holding foreignValue instead
    QString foreignValue;
    int scratchedCell = 0;      // 1-based cell whose symbol is scratched across: unreadable, its disc plain
    QByteArray footerCode;      // the footer code's text where the sheets put it; empty: none
};

// The sheet of `values` (at most 12, cells in order) as grey at truth.dpi.
QImage syntheticSheet(const QStringList &values, const CodeParam &style, const ScanTruth &truth);

// Cell `cell`'s (1-based) 60 mm marker square on syntheticSheet's image, px:
// its top left, top right, bottom right, bottom left as printed.
QPolygonF syntheticCellPx(int cell, const ScanTruth &truth);

// One marker alone on white, `marginMm` around it, as syntheticSheet makes it.
QImage syntheticLabel(const QString &value, const CodeParam &style, const ScanTruth &truth, double marginMm);

#endif // SYNTHETICSCAN_H
