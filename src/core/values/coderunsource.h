// SPDX-License-Identifier: Apache-2.0
#ifndef CODERUNSOURCE_H
#define CODERUNSOURCE_H

#include <QString>

#include <functional>

#include "core/values/codevalues.h"
#include "core/values/placement.h"

// A run's code values made one at a time by their place in the run, so a
// grid of a million markers is never held as a list. Value i and its
// placement are exactly those the run functions of codevalues.h put at i
// (the same point and code functions make them).
class CodeRunSource
{
public:
    CodeRunSource() = default;

    // A run already made as a list (values, cross, oblique line).
    static CodeRunSource fromRun(const CodeRun &run);
    // groundGridRun, value by value.
    static CodeRunSource groundGrid(const StepGrid &grid, const QString &first,
                                    const QString &second, const GridRotation &rotation);
    // rackRowRun, value by value.
    static CodeRunSource rackRow(int start, int count, int step);
    // obliqueRun, value by value: a line of millions of points is never a list.
    static CodeRunSource oblique(const ObliqueLine &line, const QString &first, const QString &second);

    qint64 size() const { return count; }
    // The placement of value i; its `value` is the code.
    MarkerPlacement at(qint64 i) const { return make(i); }

private:
    qint64 count = 0;
    std::function<MarkerPlacement(qint64)> make;
};

#endif // CODERUNSOURCE_H
