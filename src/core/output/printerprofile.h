// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTERPROFILE_H
#define PRINTERPROFILE_H

#include <QString>

// How one printer scales what it prints, measured from a scan of a sheet it
// printed: a PDF drawn at 1 / scale on each axis comes out true to size.
// Stored as a small JSON file: {"name": "...", "scale_x": 0.996,
// "scale_y": 1.002, "measured": "<ISO date>", "source": "<scan file>"}.
struct PrinterProfile
{
    QString name;            // empty: no calibration
    double scaleX = 1.0;     // printed / intended
    double scaleY = 1.0;
    QString measured;        // ISO 8601 date and time
    QString source;          // the scan it was measured from

    bool isCalibrated() const { return !name.isEmpty(); }
    // What the PDFs draw a length of 1 at, on each axis.
    double drawX() const { return 1.0 / scaleX; }
    double drawY() const { return 1.0 / scaleY; }
};

#endif // PRINTERPROFILE_H
