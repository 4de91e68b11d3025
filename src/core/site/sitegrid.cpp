// SPDX-License-Identifier: Apache-2.0
#include "core/site/sitegrid.h"

#include <algorithm>
#include <numeric>
#include <cmath>

namespace {

constexpr double pointsPerBucket = 16.0;

double spanOf(double width, double height)
{
    return std::max({width, height, 1.0});
}

} // namespace

quint64 SiteGrid::key(qint64 column, qint64 row)
{
    return (quint64(quint32(qint32(column))) << 32) | quint32(qint32(row));
}

qint64 SiteGrid::cellOf(double v) const
{
    return qint64(std::floor(v / cell));
}

void SiteGrid::add(const QPointF &point)
{
    const int id = points.size();
    points.append(point);
    if (id == 0) {
        minX = maxX = point.x();
        minY = maxY = point.y();
    } else {
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
    }
    // Twice the points or twice the spread since the buckets were sized:
    // sized again, so that a bucket keeps holding about the same number.
    if (cell == 0 || points.size() >= 2 * builtFor || spanOf(maxX - minX, maxY - minY) >= 2 * builtSpan) {
        rebuild();
        return;
    }
    buckets[key(cellOf(point.x()), cellOf(point.y()))].append(id);
}

void SiteGrid::rebuild()
{
    builtFor = std::max(1, int(points.size()));
    builtSpan = spanOf(maxX - minX, maxY - minY);
    // Points spread evenly over the extent's square put pointsPerBucket in
    // each; on a line there are more per bucket, which a query still sifts.
    const double buckets1d = std::max(1.0, std::sqrt(builtFor / pointsPerBucket));
    cell = std::max(1.0, builtSpan / buckets1d);
    buckets.clear();
    buckets.reserve(int(std::min(double(points.size()), buckets1d * buckets1d * 2)));
    for (int id = 0; id < points.size(); ++id)
        buckets[key(cellOf(points.at(id).x()), cellOf(points.at(id).y()))].append(id);
}

void SiteGrid::collect(const QRectF &rect, QVector<int> &out) const
{
    if (points.isEmpty())
        return;
    const QRectF r = rect.normalized();
    const double left = std::max(r.left(), minX);
    const double right = std::min(r.right(), maxX);
    const double top = std::max(r.top(), minY);
    const double bottom = std::min(r.bottom(), maxY);
    if (left > right || top > bottom)
        return;
    // The whole plan in view, as it mostly is when zoomed out.
    if (left == minX && right == maxX && top == minY && bottom == maxY) {
        const int from = out.size();
        out.resize(from + points.size());
        std::iota(out.begin() + from, out.end(), 0);
        return;
    }
    const auto inside = [&](const QPointF &p) {
        return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    };
    // Most of it: one pass over the points in order beats hopping from
    // bucket to bucket.
    const double extentArea = std::max(maxX - minX, 1.0) * std::max(maxY - minY, 1.0);
    if ((right - left) * (bottom - top) > extentArea / 4) {
        for (int id = 0; id < points.size(); ++id) {
            if (inside(points.at(id)))
                out.append(id);
        }
        return;
    }
    const qint64 c0 = cellOf(left), c1 = cellOf(right), r0 = cellOf(top), r1 = cellOf(bottom);
    const double cells = double(c1 - c0 + 1) * double(r1 - r0 + 1);
    if (cells > double(buckets.size())) {
        // Fewer buckets than cells in the rectangle: walk the buckets.
        for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
            const qint64 c = qint32(quint32(it.key() >> 32));
            const qint64 row = qint32(quint32(it.key()));
            if (c < c0 || c > c1 || row < r0 || row > r1)
                continue;
            for (int id : it.value()) {
                if (inside(points.at(id)))
                    out.append(id);
            }
        }
        return;
    }
    for (qint64 c = c0; c <= c1; ++c) {
        for (qint64 row = r0; row <= r1; ++row) {
            const auto it = buckets.constFind(key(c, row));
            if (it == buckets.cend())
                continue;
            for (int id : it.value()) {
                if (inside(points.at(id)))
                    out.append(id);
            }
        }
    }
}

void SiteGrid::clear()
{
    points.clear();
    minX = maxX = minY = maxY = 0;
    buckets.clear();
    cell = 0;
    builtFor = 0;
    builtSpan = 0;
}
