// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKRESULT_H
#define PRINTCHECKRESULT_H

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <limits>

// What the print check found: per marker, per image, per set. Plain values;
// a figure that could not be measured is NaN (unknown resolution: every
// millimetre and scale figure).

constexpr double unknownFigure = std::numeric_limits<double>::quiet_NaN();

// Indicative grades after ISO/IEC 15415, 'A' (best) .. 'F'; 0 not graded.
struct SymbolGrades
{
    char symbolContrast = 0;
    char modulation = 0;
    char axialNonUniformity = 0;
    char gridNonUniformity = 0;
    char unusedErrorCorrection = 0;
    char fixedPatternDamage = 0;
    char overall = 0;   // the lowest of the six

    // The measured values behind the grades.
    double symbolContrastValue = unknownFigure;        // Rmax - Rmin, 0..1
    double modulationValue = unknownFigure;            // lowest module modulation, 0..1
    double axialNonUniformityValue = unknownFigure;    // |X - Y| / mean
    double gridNonUniformityValue = unknownFigure;     // largest grid deviation, modules
    double unusedErrorCorrectionValue = unknownFigure; // 0..1, worst block
    int fixedPatternDamagedModules = -1;
};

struct MarkerFinding
{
    // False: a marker seen (its big circle, or ink where the sheet puts one)
    // that no reader decoded. It has no value, and is no missing one.
    bool read = true;
    QString value;             // as decoded; empty when not read
    QString expectedValue;     // not read: the value the sheet's layout puts there; empty: unknown
    bool expected = false;     // the value is one of the set's
    int setIndex = -1;         // its place in the set, 0-based; -1 when not of the set

    // On the image: pixels from the top left, and the same in mm when the
    // resolution is known.
    QPolygonF symbolCorners;   // px: the symbol's top left, top right, bottom right, bottom left as printed
    QPointF centerPx;
    QPointF centerMm{unknownFigure, unknownFigure};
    double angleDeg = 0;       // the marker's X axis against the image's, counter-clockwise, -180..180

    double symbolSideMm = unknownFigure;   // printed symbol width (along the marker's X)
    double symbolHeightMm = unknownFigure; // printed symbol height (along its Y)
    double moduleMm = unknownFigure;       // printed module pitch, mean of X and Y
    double intendedModuleMm = unknownFigure;
    double scaleX = unknownFigure;         // printed / intended, along the marker's X
    double scaleY = unknownFigure;
    double printGrowth = unknownFigure;    // inked modules' extra width, fraction of a module
    int bitErrors = -1;                    // modules unlike the intended matrix
    int modules = 0;                       // modules compared
    SymbolGrades grades;

    int sheet = 0;             // 1-based when the image is a sheet of the set; 0 unknown
    int cell = 0;

    bool passed = false;
    QStringList problems;      // why it did not pass, in the operator's language
};

struct ImageFindings
{
    QString file;
    int page = 0;              // 1-based page of a PDF file; 0 for an image file
    double dpiX = 0;           // 0: unknown
    double dpiY = 0;
    int width = 0;             // px
    int height = 0;
    double scaleX = unknownFigure;    // the page's, from the marker centres (or the markers)
    double scaleY = unknownFigure;
    double rotationDeg = unknownFigure;
    QVector<MarkerFinding> markers;
    QStringList problems;             // the image's own (unreadable, no marker found)

    // A sheet: its layout was found from its markers. Its footer code, when
    // read, names the set and the page it was printed as.
    bool sheet = false;
    QString setId;                    // empty: no footer code read
    int setPage = 0;                  // 1-based; 0 unknown
    QStringList notes;                // remarks that do not fail it
    bool perspective = false;         // seen at an angle: only a homography fits its cells
};

struct PrintCheckReport
{
    bool passed = false;
    QStringList problems;      // every reason for a fail, in the operator's language
    QStringList expected;      // the set's values, in set order
    QStringList found;         // distinct values found that are of the set, in set order
    QStringList missing;       // of the set, nothing seen where it belongs (or nowhere, off a sheet)
    QStringList unreadable;    // seen, not decoded: "value (sheet s cell c)" where known
    int notSeen = 0;           // a partial check: the set's markers on no image (not failed)
    QStringList unexpected;    // found, not of the set
    QStringList duplicates;    // found more than once
    QStringList setIds;        // the expected set's ids (a map's set_id); empty: unknown
    QStringList notes;         // remarks that do not fail the check
    QVector<ImageFindings> images;
};

#endif // PRINTCHECKRESULT_H
