// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLGRADES_H
#define SYMBOLGRADES_H

#include <QVector>

#include "core/verify/printcheckresult.h"

// Indicative grades of one printed symbol after ISO/IEC 15415, from
// what the check measured on the scan. A scan is not a calibrated
// verifier: the figures rank prints, they certify nothing.

struct GradeInput
{
    int encodeFormat = 0;
    // Modules of the symbol and its one-module quiet zone: (columns + 2) x
    // (rows + 2), row by row from the top left of the quiet zone, as printed
    // upright.
    int width = 0;
    int height = 0;
    QVector<double> reflectance;   // each module's mean reflectance at its centre, 0 (black) .. 1 (white)
    QVector<bool> intendedDark;    // the module is dark in the symbol's own sense (finder L dark); quiet zone light
    bool reversed = false;         // dark modules printed light (light on dark)
    double rMax = 0;               // highest and lowest reflectance over the symbol and quiet zone
    double rMin = 0;
    double pitchX = 0;             // module pitch along the symbol's X and Y, any unit
    double pitchY = 0;
    double gridDeviation = 0;      // largest deviation of a grid line from the ideal grid, modules
};

// The six grades, their values and the overall (lowest) grade.
SymbolGrades gradeSymbol(const GradeInput &input);

// The grade of one measure from its value, for the tables of ISO/IEC 15415.
char gradeSymbolContrast(double sc);
char gradeModulation(double modulation);
char gradeAxialNonUniformity(double an);
char gradeGridNonUniformity(double gn);
char gradeUnusedErrorCorrection(double uec);

#endif // SYMBOLGRADES_H
