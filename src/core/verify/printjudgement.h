// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTJUDGEMENT_H
#define PRINTJUDGEMENT_H

#include <QVector>

#include "core/verify/expectedset.h"
#include "core/verify/printcheck.h"
#include "core/verify/printcheckresult.h"

// What passes: the rules of the print check's verdict, and the words it
// gives for every fail, in the operator's language.
namespace PrintJudgement {

// A marker fails when it is not of the set, was not measured, its scale is
// off by more than the tolerance on either axis, or its grade is below the
// lowest that passes.
void judgeMarker(MarkerFinding &marker, const PrintCheckOptions &options);

// An image fails when it could not be read, shows no marker, or its page
// scale is off by more than the tolerance.
void judgeImage(ImageFindings &image, const PrintCheckOptions &options, bool unreadable);

// A sheet fails when its footer code names a set other than the expected
// set's (when that has ids); a sheet whose code was not read gets a note:
// that it could not be read where ink is seen in its place
// (`footerSeen`), else that older sheets have none.
void judgeSheet(ImageFindings &image, const ExpectedSet &set, bool footerSeen);

// Decimals for a scale's percentage: two, three within 0.01 % of the
// tolerance, and more where fewer would print a figure on the other side of
// the tolerance than the verdict (which compares the figure as measured).
int figureDecimals(double scale, double tolerancePercent);

// "sheet 2 cell 5", "cell 5", or empty when the cell is unknown.
QString cellName(int sheet, int cell);

// The set's counts and verdict: fail when a value is missing, a marker is
// seen but unreadable, a value is unexpected or found twice, or an image or
// a marker failed. A value is missing only when nothing was seen where its
// cell lies (off a sheet: when it was read nowhere); a partial check
// counts the set's markers of sheets it did not see apart, and passes
// without them.
PrintCheckReport report(const ExpectedSet &set, const PrintCheckOptions &options,
                        const QVector<ImageFindings> &images);

} // namespace PrintJudgement

#endif // PRINTJUDGEMENT_H
