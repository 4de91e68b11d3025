// SPDX-License-Identifier: Apache-2.0
#include "core/verify/discfinder.h"

#include "core/verify/linearsolve.h"
#include "core/verify/median.h"
#include "core/verify/pagelight.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace DiscFinder {

namespace {

// The small copy's long side: a big circle of a full A4 sheet keeps about
// 300 px, a photo of one marker many more.
constexpr int workingSide = 1600;
// A circle seen at up to about 40 degrees off square: its short axis
// against its long one.
constexpr double leastAxisRatio = 0.75;

int otsuThreshold(const QImage &grey)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const qint64 total = qint64(grey.width()) * grey.height();
    double sum = 0;
    for (int i = 0; i < 256; ++i)
        sum += double(i) * histogram[size_t(i)];
    double sumBelow = 0, best = -1;
    qint64 below = 0;
    int threshold = 128;
    for (int t = 0; t < 256; ++t) {
        below += histogram[size_t(t)];
        if (below == 0)
            continue;
        const qint64 above = total - below;
        if (above == 0)
            break;
        sumBelow += double(t) * histogram[size_t(t)];
        const double meanBelow = sumBelow / below;
        const double meanAbove = (sum - sumBelow) / above;
        const double between = double(below) * double(above) * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (between > best) {
            best = between;
            threshold = t + 1;
        }
    }
    return threshold;
}

// A row's stretch of one colour.
struct Run
{
    int y, x0, x1;   // x1 exclusive
    bool dark;
    int parent;
};

int root(std::vector<Run> &runs, int i)
{
    while (runs[size_t(i)].parent != i) {
        runs[size_t(i)].parent = runs[size_t(runs[size_t(i)].parent)].parent;
        i = runs[size_t(i)].parent;
    }
    return i;
}

// Runs joined into regions of one colour (touching by an edge).
std::vector<Run> regions(const QImage &grey, int threshold)
{
    std::vector<Run> runs;
    size_t previousBegin = 0, previousEnd = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        const size_t begin = runs.size();
        int x = 0;
        while (x < grey.width()) {
            const bool dark = row[x] < threshold;
            int end = x + 1;
            while (end < grey.width() && (row[end] < threshold) == dark)
                ++end;
            runs.push_back({y, x, end, dark, int(runs.size())});
            x = end;
        }
        // Join with the overlapping runs of the row above, of the same colour.
        size_t p = previousBegin;
        for (size_t i = begin; i < runs.size(); ++i) {
            while (p < previousEnd && runs[p].x1 <= runs[i].x0)
                ++p;
            for (size_t q = p; q < previousEnd && runs[q].x0 < runs[i].x1; ++q) {
                if (runs[q].dark != runs[i].dark)
                    continue;
                const int a = root(runs, int(q)), b = root(runs, int(i));
                if (a != b)
                    runs[size_t(std::max(a, b))].parent = std::min(a, b);
            }
        }
        previousBegin = begin;
        previousEnd = runs.size();
    }
    return runs;
}

// An ellipse about its centre: A u^2 + B u v + C v^2 = 1.
struct Ellipse
{
    QPointF centre;
    double a = 0, b = 0, c = 0;
    bool valid = false;

    // How far p lies off the outline, as a fraction of the radius there.
    double offset(const QPointF &p) const
    {
        const double u = p.x() - centre.x(), v = p.y() - centre.y();
        const double q = a * u * u + b * u * v + c * v * v;
        return q > 0 ? std::sqrt(q) - 1 : -1;
    }
};

// The conic A u^2 + B uv + C v^2 + D u + E v = 1 through `points` (about
// `origin`) by least squares, the points of `used` only.
Ellipse fitEllipse(const std::vector<QPointF> &points, const std::vector<bool> &used, const QPointF &origin)
{
    std::array<std::array<double, 5>, 5> m{};
    std::array<double, 5> rhs{};
    for (size_t i = 0; i < points.size(); ++i) {
        if (!used[i])
            continue;
        const double u = points[i].x() - origin.x(), v = points[i].y() - origin.y();
        const std::array<double, 5> row{u * u, u * v, v * v, u, v};
        for (size_t r = 0; r < 5; ++r) {
            for (size_t k = 0; k < 5; ++k)
                m[r][k] += row[r] * row[k];
            rhs[r] += row[r];
        }
    }
    std::array<double, 5> x{};
    Ellipse e;
    if (!solveLinear(m, rhs, &x))
        return e;
    const double A = x[0], B = x[1], C = x[2], D = x[3], E = x[4];
    const double det = 4 * A * C - B * B;
    if (!(A > 0 && C > 0 && det > 0))
        return e;
    // The centre, where the gradient vanishes.
    const double u0 = (B * E - 2 * C * D) / det, v0 = (B * D - 2 * A * E) / det;
    // About the centre the linear terms vanish: A s^2 + B s t + C t^2 = scale.
    const double scale = 1 - (A * u0 * u0 + B * u0 * v0 + C * v0 * v0 + D * u0 + E * v0);
    if (!(scale > 0))
        return e;
    e.centre = origin + QPointF(u0, v0);
    e.a = A / scale;
    e.b = B / scale;
    e.c = C / scale;
    e.valid = true;
    return e;
}

// The region's outline as an ellipse (a circle, or one seen at an angle):
// fitted to the ends of its rows and columns, a second time without the
// points off it (a line touching the disc), or no disc when too many lie off.
FoundDisc asDisc(const std::vector<const Run *> &region, int top, int bottom, int left, int right)
{
    const int h = bottom - top + 1, w = right - left + 1;
    std::vector<int> rowMin(size_t(h), INT_MAX), rowMax(size_t(h), INT_MIN);
    std::vector<int> colMin(size_t(w), INT_MAX), colMax(size_t(w), INT_MIN);
    for (const Run *r : region) {
        const size_t y = size_t(r->y - top);
        rowMin[y] = std::min(rowMin[y], r->x0);
        rowMax[y] = std::max(rowMax[y], r->x1);
        for (int x = r->x0; x < r->x1; ++x) {
            const size_t c = size_t(x - left);
            colMin[c] = std::min(colMin[c], r->y);
            colMax[c] = std::max(colMax[c], r->y + 1);
        }
    }
    std::vector<double> midX, midY;
    std::vector<QPointF> points;
    for (size_t y = 0; y < size_t(h); ++y)
        if (rowMax[y] > rowMin[y]) {
            midX.push_back((rowMin[y] + rowMax[y]) / 2.0);
            points.emplace_back(rowMin[y], top + double(y) + 0.5);
            points.emplace_back(rowMax[y], top + double(y) + 0.5);
        }
    for (size_t c = 0; c < size_t(w); ++c)
        if (colMax[c] > colMin[c]) {
            midY.push_back((colMin[c] + colMax[c]) / 2.0);
            points.emplace_back(left + double(c) + 0.5, colMin[c]);
            points.emplace_back(left + double(c) + 0.5, colMax[c]);
        }
    FoundDisc disc;
    if (points.size() < 32)
        return disc;
    const QPointF origin(median(midX), median(midY));
    std::vector<bool> used(points.size(), true);
    Ellipse e;
    for (int pass = 0; pass < 3; ++pass) {
        e = fitEllipse(points, used, origin);
        if (!e.valid)
            return disc;
        std::vector<double> offsets;
        offsets.reserve(points.size());
        for (const QPointF &p : points)
            offsets.push_back(std::abs(e.offset(p)));
        const double typical = median(offsets);
        for (size_t i = 0; i < points.size(); ++i)
            used[i] = offsets[i] <= std::max(3 * typical, 0.02);
    }
    // Semi-axes from the eigenvalues of [[a, b/2], [b/2, c]].
    const double mean = (e.a + e.c) / 2, diff = std::hypot((e.a - e.c) / 2, e.b / 2);
    const double lambdaSmall = mean - diff, lambdaLarge = mean + diff;
    if (!(lambdaSmall > 0))
        return disc;
    const double longAxis = 1 / std::sqrt(lambdaSmall), shortAxis = 1 / std::sqrt(lambdaLarge);
    if (shortAxis < 4 || shortAxis < leastAxisRatio * longAxis)
        return disc;
    // Most of the outline must lie on the ellipse.
    const double slack = 0.05 + 1.5 / shortAxis;
    int on = 0;
    for (const QPointF &p : points)
        on += std::abs(e.offset(p)) <= slack;
    if (on < 0.85 * double(points.size()))
        return disc;
    // The region spans its ellipse: not an arc of one.
    const QRectF box(left, top, w, h);
    if (box.width() < 1.6 * shortAxis || box.height() < 1.6 * shortAxis)
        return disc;
    disc.center = e.centre;
    disc.diameter = 2 * std::sqrt(longAxis * shortAxis);
    disc.axisRatio = shortAxis / longAxis;
    return disc;
}

// The discs of one black-and-white reading of `small`.
void collect(const QImage &small, int threshold, double minSmall, QVector<FoundDisc> *found)
{
    std::vector<Run> runs = regions(small, threshold);
    struct Box
    {
        int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    };
    std::vector<int> label(runs.size());
    std::vector<Box> boxes;
    std::vector<int> boxOf(runs.size(), -1);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int r = root(runs, int(i));
        if (boxOf[size_t(r)] < 0) {
            boxOf[size_t(r)] = int(boxes.size());
            boxes.emplace_back();
        }
        label[i] = boxOf[size_t(r)];
        Box &b = boxes[size_t(label[i])];
        b.top = std::min(b.top, runs[i].y);
        b.bottom = std::max(b.bottom, runs[i].y);
        b.left = std::min(b.left, runs[i].x0);
        b.right = std::max(b.right, runs[i].x1 - 1);
    }
    std::vector<std::vector<const Run *>> members(boxes.size());
    std::vector<bool> wanted(boxes.size(), false);
    for (size_t b = 0; b < boxes.size(); ++b) {
        const int w = boxes[b].right - boxes[b].left + 1, h = boxes[b].bottom - boxes[b].top + 1;
        // A line touching the disc may stretch its box one way.
        wanted[b] = std::min(w, h) >= minSmall * 0.9 && std::max(w, h) <= 1.8 * std::min(w, h)
            && w < small.width() && h < small.height();
    }
    for (size_t i = 0; i < runs.size(); ++i)
        if (wanted[size_t(label[i])])
            members[size_t(label[i])].push_back(&runs[i]);
    for (size_t b = 0; b < boxes.size(); ++b) {
        if (!wanted[b])
            continue;
        const FoundDisc disc = asDisc(members[b], boxes[b].top, boxes[b].bottom, boxes[b].left, boxes[b].right);
        if (disc.diameter < minSmall)
            continue;
        // Seen already in another reading: the first stays.
        const bool known = std::any_of(found->cbegin(), found->cend(), [&](const FoundDisc &d) {
            return QLineF(d.center, disc.center).length() < 0.25 * std::max(d.diameter, disc.diameter);
        });
        if (!known)
            found->append(disc);
    }
}

} // namespace

QImage reduced(const QImage &page, int factor)
{
    if (factor <= 1)
        return page;
    const int w = page.width() / factor, h = page.height() / factor;
    QImage out(w, h, QImage::Format_Grayscale8);
    if (out.isNull())
        return out;
    std::vector<int> sums(static_cast<size_t>(w));
    const int area = factor * factor;
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < factor; ++dy) {
            const uchar *in = page.constScanLine(y * factor + dy);
            for (int x = 0; x < w; ++x) {
                int s = 0;
                for (int dx = 0; dx < factor; ++dx)
                    s += in[x * factor + dx];
                sums[size_t(x)] += s;
            }
        }
        uchar *row = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = uchar((sums[size_t(x)] + area / 2) / area);
    }
    return out;
}

QVector<FoundDisc> find(const QImage &page, double minDiameter)
{
    QVector<FoundDisc> found;
    if (page.isNull() || page.format() != QImage::Format_Grayscale8)
        return found;
    const int factor = std::max(1, int(std::lround(std::max(page.width(), page.height()) / double(workingSide))));
    const QImage small = reduced(page, factor);
    if (small.isNull())
        return found;
    const double minSmall = std::max(8.0, minDiameter / factor);
    // One threshold for the whole page finds what is evenly lit; the page
    // divided by its paper's light, at a few levels, what lies in shadow.
    collect(small, otsuThreshold(small), minSmall, &found);
    const QImage flat = PageLight::flattened(small);
    if (!flat.isNull())
        for (const int level : {otsuThreshold(flat), 128, 180})
            collect(flat, level, minSmall, &found);
    for (FoundDisc &disc : found) {
        disc.center *= factor;
        disc.diameter *= factor;
    }
    std::sort(found.begin(), found.end(),
              [](const FoundDisc &a, const FoundDisc &b) { return a.diameter > b.diameter; });
    return found;
}

} // namespace DiscFinder
