// SPDX-License-Identifier: Apache-2.0
#include "core/site/sitemarkers.h"

#include <algorithm>
#include <cmath>

void SiteMarkers::append(const MarkerPlacement &placement, QVector<int> *flagsChanged)
{
    // Read before the add below, which raises size() by one.
    const int index = size();
    duplicates.add(placement, flagsChanged);
    if (placement.hasPosition()) {
        Placed p;
        p.index = index;
        p.floor = QPointF(double(*placement.xMm), double(*placement.yMm));
        p.angleDeg = placement.angleDeg.value_or(0.0);
        p.value = placement.value;
        // The size before the append is this marker's k. The grid gets its point in the same step,
        // so its ids stay equal to k.
        placedIndex.append(placed.size());
        placed.append(p);
        grid.add(p.floor);
    } else {
        placedIndex.append(-1);
        unplacedMarkers.append({index, placement.value});
    }
}

void SiteMarkers::clear()
{
    placed.clear();
    placedIndex.clear();
    unplacedMarkers.clear();
    duplicates.clear();
    grid.clear();
}

int SiteMarkers::unplacedOf(int index) const
{
    if (placedIndex.at(index) >= 0)
        return -1;
    // Taken in set order, so the rows are sorted by index.
    const auto it = std::lower_bound(unplacedMarkers.cbegin(), unplacedMarkers.cend(), index,
                                     [](const Unplaced &u, int i) { return u.index < i; });
    // With unplaced set indices 1, 4 and 7, index 4 gives row 1.
    return int(it - unplacedMarkers.cbegin());
}

void SiteMarkers::placedIn(const QRectF &floorRect, QVector<int> &out) const
{
    grid.collect(floorRect, out);
}

QVector<int> SiteMarkers::nearest(const QPointF &floor, double radius) const
{
    QVector<int> near;
    // The grid answers for a square; its corners lie beyond `radius` and are sifted out by
    // distance below.
    grid.collect(QRectF(floor.x() - radius, floor.y() - radius, 2 * radius, 2 * radius), near);
    QVector<int> best;
    double bestDistance = radius;
    for (int k : qAsConst(near)) {
        const QPointF d = placed.at(k).floor - floor;
        const double distance = std::hypot(d.x(), d.y());
        if (distance > radius)
            continue;
        // The empty test admits a first marker lying exactly at `radius`. Distances 6, 4, 4 with
        // radius 10 keep the first, replace it with the second, then add the third as a tie.
        if (best.isEmpty() || distance < bestDistance - 1e-9) {
            best = {k};
            bestDistance = distance;
        } else if (std::abs(distance - bestDistance) <= 1e-9) {
            best.append(k);
        }
    }
    // The grid returns ids in no particular order.
    std::sort(best.begin(), best.end());   // k grows with the set index
    return best;
}
