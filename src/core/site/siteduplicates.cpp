// SPDX-License-Identifier: Apache-2.0
#include "core/site/siteduplicates.h"

#include <algorithm>

void SiteDuplicates::add(const MarkerPlacement &placement, QVector<int> *changed)
{
    const int index = flagOf.size();
    flagOf.append(0);
    // Where this marker's changes start in `changed`, so none is listed twice.
    const int tail = changed ? changed->size() : 0;
    // Only the first of a group is remembered: the others are flagged as they
    // come, the first when the second comes.
    const auto value = firstWithValue.constFind(placement.value);
    if (value == firstWithValue.constEnd()) {
        firstWithValue.insert(placement.value, index);
    } else {
        raise(*value, RepeatedValue, changed, tail);
        raise(index, RepeatedValue, changed, tail);
    }
    if (placement.hasPosition()) {
        const QPair<qint64, qint64> point(*placement.xMm, *placement.yMm);
        const auto at = firstAtPosition.constFind(point);
        if (at == firstAtPosition.constEnd()) {
            firstAtPosition.insert(point, index);
        } else {
            raise(*at, SharedPosition, changed, tail);
            raise(index, SharedPosition, changed, tail);
        }
    }
}

void SiteDuplicates::raise(int index, Flag flag, QVector<int> *changed, int tail)
{
    quint8 &f = flagOf[index];
    if (f & flag)
        return;
    if (f == 0)
        ++flagged;
    f |= flag;
    if (changed && std::find(changed->cbegin() + tail, changed->cend(), index) == changed->cend())
        changed->append(index);
}

void SiteDuplicates::clear()
{
    firstWithValue.clear();
    firstAtPosition.clear();
    flagOf.clear();
    flagged = 0;
}
