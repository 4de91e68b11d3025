// SPDX-License-Identifier: Apache-2.0
#ifndef SITEMARKERS_H
#define SITEMARKERS_H

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include "core/values/placement.h"
#include "core/site/siteduplicates.h"
#include "core/site/sitegrid.h"

// The code image set as a plan of the floor shows it, taken marker by marker
// as the set grows: the markers with a floor position (where, how turned,
// found by area), those without one (a rack row, a typed value that names
// no position), and which repeat a value or share a position. Floor
// coordinates: millimetres, y up, angles counter-clockwise in degrees.
class SiteMarkers
{
public:
    struct Placed
    {
        int index = 0;          // in the set
        QPointF floor;          // mm, y up
        double angleDeg = 0;    // the layout's turn; 0 when it has none
        QString value;
    };
    struct Unplaced
    {
        int index = 0;
        QString value;
    };

    // The set's next marker (index size()). `flagsChanged` gets the set
    // indices whose flags changed (see SiteDuplicates::add); over several
    // calls an index may be named more than once.
    void append(const MarkerPlacement &placement, QVector<int> *flagsChanged = nullptr);
    void clear();

    int size() const { return duplicates.size(); }
    int placedCount() const { return placed.size(); }
    const Placed &placedAt(int k) const { return placed.at(k); }
    // The place among the placed markers of a set index; -1 when it has none.
    int placedOf(int index) const { return placedIndex.at(index); }
    const QVector<Unplaced> &unplaced() const { return unplacedMarkers; }
    // The row among the unplaced markers of a set index; -1 when it is placed.
    int unplacedOf(int index) const;

    quint8 flags(int index) const { return duplicates.flags(index); }
    int flaggedCount() const { return duplicates.flaggedCount(); }

    // The centres' extent; meaningless while placedCount() is 0.
    QRectF extent() const { return grid.extent(); }
    // Appends the placed markers (their k) whose centres lie in `floorRect`.
    void placedIn(const QRectF &floorRect, QVector<int> &out) const;
    // The placed markers (their k) within `radius` of `floor` that are
    // nearest to it, all of them when several share that place, in set order.
    QVector<int> nearest(const QPointF &floor, double radius) const;

private:
    QVector<Placed> placed;
    QVector<int> placedIndex;
    QVector<Unplaced> unplacedMarkers;
    SiteDuplicates duplicates;
    SiteGrid grid;   // ids are k
};

#endif // SITEMARKERS_H
