// SPDX-License-Identifier: Apache-2.0
#include "core/set/setrepeats.h"

#include "core/set/markerset.h"

SetRepeats::SetRepeats(const MarkerSet &set, QObject *parent) : QObject(parent), set(set)
{
    connect(&set, &MarkerSet::appended, this, &SetRepeats::follow);
    connect(&set, &MarkerSet::cleared, this, &SetRepeats::reset);
    follow(0, set.size());
}

void SetRepeats::startGeneration()
{
    sinceStart = 0;
    firstSinceStart.clear();
}

void SetRepeats::follow(int first, int count)
{
    const MarkerPlacements &placements = set.placements();
    for (int i = first; i < first + count; ++i) {
        duplicates.add(placements.at(i));
        // A marker's own flags are raised as it comes only when it repeats
        // an earlier one; the first of a group gets them later.
        const quint8 flags = duplicates.flags(i);
        if (flags == 0)
            continue;
        ++total;
        ++sinceStart;
        if (firstSinceStart.size() < listed)
            firstSinceStart.append({i, placements.at(i).value,
                                    bool(flags & SiteDuplicates::RepeatedValue),
                                    bool(flags & SiteDuplicates::SharedPosition)});
    }
}

void SetRepeats::reset()
{
    duplicates.clear();
    total = 0;
    startGeneration();
}
