// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETLAYOUT_H
#define SHEETLAYOUT_H

#include <QPointF>
#include <QTransform>

#include "core/verify/expectedset.h"
#include "core/verify/printcheckresult.h"

// Where a sheet of the set lies on a page, from the centres of its markers
// that were read against their cells (whose pitch on the sheet is exact).
struct SheetPlacement
{
    bool valid = false;
    int sheet = 0;               // the set's sheet it is
    bool perspective = false;    // only a homography fits: seen at an angle
    QTransform sheetToImage;     // sheet mm (from its top left, y down) to image px
};

namespace SheetLayout {

// The page's scale and rotation (the sheet's when enough of one are read,
// else the medians of the markers' own), and each marker of the sheet its
// cell. A page seen at an angle keeps its scale unknown, its markers' too:
// foreshortening is no printer's error.
SheetPlacement place(ImageFindings &image, const ExpectedSet &set);

// The 1-based cell of the sheet that holds `px`; 0 outside every cell.
int cellAt(const QTransform &sheetToImage, const QPointF &px);

} // namespace SheetLayout

#endif // SHEETLAYOUT_H
