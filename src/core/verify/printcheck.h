// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECK_H
#define PRINTCHECK_H

#include <functional>

#include "core/verify/expectedset.h"
#include "core/verify/printcheckresult.h"
#include "core/verify/scanimage.h"

struct PrintCheckOptions
{
    double dpi = 0;                 // > 0: the resolution of every image, over what files state
    double tolerancePercent = 0.5;  // largest |scale - 1| on either axis
    char minGrade = 'C';            // lowest overall grade that passes
    // Only the markers on the images are checked: the set's others (not on
    // a sheet seen) are counted, not missing.
    bool partial = false;
};

// Reads printed markers back from scans against the set they were made
// from. checkImage() is const and touches no shared state: images may be
// checked on several threads at once with one PrintCheck.
class PrintCheck
{
public:
    PrintCheck(ExpectedSet expected, PrintCheckOptions options);

    // Every marker found on one page, measured and graded, and the page's
    // scale and rotation. `cancelled` is asked between steps; a cancelled
    // check returns what it has.
    ImageFindings checkImage(const ScanImage &image, const std::function<bool()> &cancelled = {}) const;

    // The set's verdict over every image's findings (in the order given).
    PrintCheckReport report(const QVector<ImageFindings> &images) const;

    const ExpectedSet &expected() const { return set; }
    const PrintCheckOptions &options() const { return opts; }

private:
    ExpectedSet set;
    PrintCheckOptions opts;
};

#endif // PRINTCHECK_H
