// SPDX-License-Identifier: Apache-2.0
#include "core/site/placementchecks.h"

#include <QHash>
#include <QPair>

namespace PlacementChecks {

namespace {

// Keeps groups in order of their first member while counting by key.
template <typename Key>
QVector<PlacementDuplicates::Group>
repeatedGroups(const QVector<Key> &keys, const QVector<int> &indices,
               const MarkerPlacements &placements)
{
    // Maps a key to its place in `groups`. For the values A, B, A it holds A at 0 and B at 1;
    // group 0 collects the indices 0 and 2, and B is dropped below for having one member.
    QHash<Key, int> groupOf;
    QVector<PlacementDuplicates::Group> groups;
    for (int k = 0; k < keys.size(); ++k) {
        // `k` counts the keys, `i` is the set index; they differ for positions, where markers
        // without one are left out.
        const int i = indices.at(k);
        auto it = groupOf.find(keys.at(k));
        if (it == groupOf.end()) {
            PlacementDuplicates::Group g;
            g.value = placements.at(i).value;
            g.xMm = placements.at(i).xMm.value_or(0);
            g.yMm = placements.at(i).yMm.value_or(0);
            g.indices.append(i);
            // Must run before the append, while the size is still the new group's place.
            groupOf.insert(keys.at(k), groups.size());
            groups.append(g);
        } else {
            groups[*it].indices.append(i);
        }
    }
    QVector<PlacementDuplicates::Group> repeated;
    for (const PlacementDuplicates::Group &g : qAsConst(groups)) {
        if (g.indices.size() > 1)
            repeated.append(g);
    }
    return repeated;
}

} // namespace

PlacementDuplicates findDuplicates(const MarkerPlacements &placements)
{
    QVector<QString> values;
    QVector<int> all;
    values.reserve(placements.size());
    all.reserve(placements.size());
    QVector<QPair<qint64, qint64>> points;
    QVector<int> positioned;
    // `points` and `positioned` grow together, so entry k of one belongs to entry k of the other.
    for (int i = 0; i < placements.size(); ++i) {
        values.append(placements.at(i).value);
        all.append(i);
        // The coordinates are dereferenced below, which needs both to be present.
        if (placements.at(i).hasPosition()) {
            points.append({*placements.at(i).xMm, *placements.at(i).yMm});
            positioned.append(i);
        }
    }
    PlacementDuplicates found;
    found.values = repeatedGroups(values, all, placements);
    found.positions = repeatedGroups(points, positioned, placements);
    return found;
}

} // namespace PlacementChecks
