// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETFIT_H
#define SHEETFIT_H

#include <QPointF>
#include <QTransform>
#include <QVector>

// How a printed sheet lies on a scan, from where its markers' centres are
// against where the sheet puts them (their pitch is exact).
struct SheetFit
{
    bool valid = false;
    double scaleX = 0;        // printed / intended along the sheet's X and Y
    double scaleY = 0;
    double rotationDeg = 0;   // the sheet's X axis against the image's, counter-clockwise
    double rmsMm = 0;         // how far the centres lie from the fitted sheet, mm
    QTransform transform;     // the fit itself: intended to found
};

namespace SheetFitter {

// `intendedMm` from the sheet's top left (y down), `foundMm` on the image
// (y down); at least three centres not on one line.
SheetFit fit(const QVector<QPointF> &intendedMm, const QVector<QPointF> &foundMm);

// The same as seen at an angle (a phone held over the page): a homography
// from at least five centres, no four on one line. Only `valid`, `rmsMm`
// (in the units of `found`) and `transform` are set.
SheetFit fitPerspective(const QVector<QPointF> &intendedMm, const QVector<QPointF> &found);

} // namespace SheetFitter

#endif // SHEETFIT_H
