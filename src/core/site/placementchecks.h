// SPDX-License-Identifier: Apache-2.0
#ifndef PLACEMENTCHECKS_H
#define PLACEMENTCHECKS_H

#include <QString>
#include <QVector>

#include "core/values/placement.h"

// What makes a set unfit for a robot map: a value that appears more than
// once, or two markers meant for the same floor position.
struct PlacementDuplicates
{
    struct Group
    {
        QString value;        // the repeated value; for a position, the first value there
        qint64 xMm = 0;       // the shared position (position groups only)
        qint64 yMm = 0;
        QVector<int> indices; // set indices, ascending, at least two
    };

    QVector<Group> values;     // in order of first appearance
    QVector<Group> positions;  // in order of first appearance

    bool isEmpty() const { return values.isEmpty() && positions.isEmpty(); }
};

namespace PlacementChecks {

// Only markers with both coordinates take part in the position check; a rack
// row value is a value, not a floor position.
PlacementDuplicates findDuplicates(const MarkerPlacements &placements);

} // namespace PlacementChecks

#endif // PLACEMENTCHECKS_H
