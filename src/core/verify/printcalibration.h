// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCALIBRATION_H
#define PRINTCALIBRATION_H

#include <QString>
#include <QVector>

#include "core/verify/printcheckresult.h"

// How a printer scales, from scans of sheets it printed: the sheet's own
// markers sit on a lattice of exact pitch (65 mm on both axes), so no
// expected set is needed, only their centres in millimetres.
struct PrintCalibration
{
    bool valid = false;
    QString error;            // why not, in the operator's language
    double scaleX = 0;        // printed / intended along the sheet's X and Y
    double scaleY = 0;
    int markers = 0;          // centres the scale was fitted to
    int pages = 0;            // pages that gave a fit
    double rmsMm = 0;         // how far the centres lie off the fitted lattice
};

namespace PrintCalibrator {

constexpr double pitchMm = 65.0;
constexpr int minimumMarkers = 4;

// The scale over every page's markers: each page's lattice is fitted on
// its own (a sheet may lie a little turned on the scanner, any of its cells
// may be missing), and the pages' scales are averaged by their markers.
// Refused with fewer than minimumMarkers centres, a page without a stated
// resolution, centres off the lattice, or markers on one line only.
PrintCalibration calibrate(const QVector<ImageFindings> &images);

} // namespace PrintCalibrator

#endif // PRINTCALIBRATION_H
