// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETFOOTER_H
#define SHEETFOOTER_H

#include <QImage>
#include <QString>
#include <QTransform>
#include <QVector>

#include "core/verify/printcheckresult.h"

// A print sheet's footer code on a scan: where the sheet lies, from its
// markers, and what its code says.
namespace SheetFooter {

struct Reading
{
    bool found = false;
    bool seen = false;    // print where the code belongs, whether read or not
    QString setId;
    int page = 0;
};

// The sheet's layout from its markers alone, whatever set they are of: the
// page turned as the markers are (they are drawn upright), each marker on
// the 65 mm lattice of the cells, the top left one taken for the first row
// and column that hold one. Needs the resolution and two markers; false
// when they do not lie on the lattice. `sheetToImage` maps sheet mm (from
// the top left, y down) to image px.
bool fromMarkers(const QVector<MarkerFinding> &markers, double dpiX, double dpiY,
                 QTransform *sheetToImage);

// Reads the footer code where the layout puts it (a few mm around, for a
// printer's compensation or scale).
Reading read(const QImage &page, const QTransform &sheetToImage);

} // namespace SheetFooter

#endif // SHEETFOOTER_H
