// SPDX-License-Identifier: Apache-2.0
#ifndef SITEGRID_H
#define SITEGRID_H

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Points of a plan in the buckets of a square grid, to find those in a
// rectangle without looking at all of them. The bucket size follows the
// points' count and spread (about sixteen a bucket where they are spread
// evenly); the buckets are made again when the points outgrow them, so adding
// costs little more than appending, also over a run of 100,000.
class SiteGrid
{
public:
    // The next point; its id is size() before the call.
    void add(const QPointF &point);
    void clear();

    int size() const { return points.size(); }
    const QPointF &point(int id) const { return points.at(id); }
    // The smallest rectangle holding every point: of zero width or height
    // when they lie on a line, meaningless while isEmpty().
    QRectF extent() const { return QRectF(QPointF(minX, minY), QPointF(maxX, maxY)); }
    bool isEmpty() const { return points.isEmpty(); }

    // Appends the ids of the points inside `rect` (edges included) to `out`,
    // in no particular order.
    void collect(const QRectF &rect, QVector<int> &out) const;

private:
    void rebuild();
    static quint64 key(qint64 column, qint64 row);
    qint64 cellOf(double v) const;

    QVector<QPointF> points;
    // Kept as such: a QRectF's right edge is its left plus its width, which
    // may miss the rightmost point by a rounding.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    QHash<quint64, QVector<int>> buckets;
    double cell = 0;        // bucket edge; 0 until the first rebuild
    int builtFor = 0;       // the point count the buckets were sized for
    double builtSpan = 0;   // and the spread
};

#endif // SITEGRID_H
