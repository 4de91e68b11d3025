// SPDX-License-Identifier: Apache-2.0
#include "core/verify/symbolmeasure.h"

#include "core/verify/linearsolve.h"
#include "core/verify/median.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace SymbolMeasurer {

namespace {

// Module coordinates to page px: x = a*u + b*v + c, y = d*u + e*v + f.
struct Affine
{
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    QPointF map(double u, double v) const { return {a * u + b * v + c, d * u + e * v + f}; }
    bool unmap(const QPointF &p, double &u, double &v) const
    {
        const double det = a * e - b * d;
        if (std::abs(det) < 1e-12)
            return false;
        const double x = p.x() - c, y = p.y() - f;
        u = (e * x - b * y) / det;
        v = (a * y - d * x) / det;
        return true;
    }
    double pitchU() const { return std::hypot(a, d); }
    double pitchV() const { return std::hypot(b, e); }
};

bool fitAffine(const std::vector<QPointF> &from, const std::vector<QPointF> &to, Affine &out)
{
    std::vector<std::array<double, 3>> rows;
    std::vector<double> xs, ys;
    for (size_t i = 0; i < from.size(); ++i) {
        rows.push_back({from[i].x(), from[i].y(), 1.0});
        xs.push_back(to[i].x());
        ys.push_back(to[i].y());
    }
    std::array<double, 3> px{}, py{};
    if (!leastSquares(rows, xs, &px) || !leastSquares(rows, ys, &py))
        return false;
    out = {px[0], px[1], px[2], py[0], py[1], py[2]};
    return true;
}

// Grey at a point given in pixel edges (pixel i's centre at i + 0.5).
double sample(const QImage &page, double x, double y)
{
    const double fx = std::clamp(x - 0.5, 0.0, page.width() - 1.001);
    const double fy = std::clamp(y - 0.5, 0.0, page.height() - 1.001);
    const int ix = int(fx), iy = int(fy);
    const double tx = fx - ix, ty = fy - iy;
    const uchar *r0 = page.constScanLine(iy), *r1 = page.constScanLine(std::min(iy + 1, page.height() - 1));
    const int ix1 = std::min(ix + 1, page.width() - 1);
    const double top = r0[ix] + (r0[ix1] - r0[ix]) * tx;
    const double bottom = r1[ix] + (r1[ix1] - r1[ix]) * tx;
    return top + (bottom - top) * ty;
}

// A module centre's grey: the mean over the middle of the module.
double moduleGrey(const QImage &page, const Affine &grid, double u, double v)
{
    double sum = 0;
    for (const double du : {-0.2, 0.0, 0.2})
        for (const double dv : {-0.2, 0.0, 0.2}) {
            const QPointF p = grid.map(u + du, v + dv);
            sum += sample(page, p.x(), p.y());
        }
    return sum / 9;
}

// One edge between two modules: across a row (a column boundary k on the
// row's centre line) or across a column.
struct Edge
{
    bool acrossRow;   // u varies, v = line
    int k;            // the grid line
    double line;      // the row's or column's centre
    int inkBefore;    // +1: the module before k is inked, -1: the one after
    QPointF at;       // where the crossing was found, page px
    QPointF along;    // unit step along the line it was found on: only this way is it measured
    double offset;    // along the line from k, modules, by the current grid
    bool used = true;
};

class Measurer
{
public:
    Measurer(const QImage &page, const QImage &modules) : page(page), cols(modules.width()), rows(modules.height())
    {
        dark.resize(size_t((cols + 2) * (rows + 2)), false);
        for (int v = 0; v < rows; ++v)
            for (int u = 0; u < cols; ++u)
                dark[index(u, v)] = modules.constScanLine(v)[u] < 128;
    }

    size_t index(int u, int v) const { return size_t((v + 1) * (cols + 2) + (u + 1)); }
    bool inked(int u, int v) const { return dark[index(u, v)] != reversed; }

    // How well a starting grid shows the intended matrix, in either polarity.
    double agreement(const Affine &g) const
    {
        int same = 0, total = 0;
        std::vector<double> greys;
        for (int v = 0; v < rows; ++v)
            for (int u = 0; u < cols; ++u)
                greys.push_back(moduleGrey(page, g, u + 0.5, v + 0.5));
        // Halfway between the light and the dark modules, however many of each.
        std::vector<double> sorted = greys;
        std::sort(sorted.begin(), sorted.end());
        const double t = (sorted[sorted.size() / 10] + sorted[sorted.size() * 9 / 10]) / 2;
        for (int v = 0; v < rows; ++v)
            for (int u = 0; u < cols; ++u, ++total)
                same += ((greys[size_t(v * cols + u)] < t) == bool(dark[index(u, v)]));
        return std::max(same, total - same) / double(std::max(total, 1));
    }

    void levels()
    {
        // Every module's grey once; which of them are inked follows from it.
        std::vector<double> darkGreys, lightGreys;
        for (int v = -1; v <= rows; ++v)
            for (int u = -1; u <= cols; ++u) {
                const double g = moduleGrey(page, grid, u + 0.5, v + 0.5);
                (dark[index(u, v)] ? darkGreys : lightGreys).push_back(g);
            }
        const auto mean = [](const std::vector<double> &v) {
            return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
        };
        reversed = mean(darkGreys) > mean(lightGreys);
        // Inked are the dark modules, or the light ones when printed reversed.
        inkLevel = median(reversed ? lightGreys : darkGreys);
        paperLevel = median(reversed ? darkGreys : lightGreys);
        threshold = (inkLevel + paperLevel) / 2;
    }

    // Finds every edge's crossing of the threshold near where the grid
    // puts it.
    void findEdges()
    {
        edges.clear();
        const double stepU = 0.15 / std::max(grid.pitchU(), 0.5), stepV = 0.15 / std::max(grid.pitchV(), 0.5);
        for (int v = 0; v < rows; ++v)
            for (int k = 0; k <= cols; ++k)
                addEdge(true, k, v + 0.5, inked(k - 1, v), inked(k, v), stepU);
        for (int u = 0; u < cols; ++u)
            for (int k = 0; k <= rows; ++k)
                addEdge(false, k, u + 0.5, inked(u, k - 1), inked(u, k), stepV);
    }

    void addEdge(bool acrossRow, int k, double line, bool before, bool after, double step)
    {
        if (before == after)
            return;
        const int sign = before ? 1 : -1;
        const double expected = k + sign * (acrossRow ? growthX : growthY);
        const auto at = [&](double t) {
            return acrossRow ? grid.map(t, line) : grid.map(line, t);
        };
        double bestT = 0, bestDistance = 1e9;
        double previousT = expected - 0.5;
        QPointF p = at(previousT);
        double previous = sample(page, p.x(), p.y()) - threshold;
        for (double t = previousT + step; t <= expected + 0.5; t += step) {
            p = at(t);
            const double value = sample(page, p.x(), p.y()) - threshold;
            // Ink before: dark (below the threshold) turning light.
            const bool crosses = sign > 0 ? (previous < 0 && value >= 0) : (previous >= 0 && value < 0);
            if (crosses) {
                const double c = previousT + step * (previous / (previous - value));
                if (std::abs(c - expected) < bestDistance) {
                    bestDistance = std::abs(c - expected);
                    bestT = c;
                }
            }
            previous = value;
            previousT = t;
        }
        if (bestDistance > 0.5)
            return;
        QPointF along = at(expected + 0.5) - at(expected - 0.5);
        along /= std::hypot(along.x(), along.y());
        edges.push_back({acrossRow, k, line, sign, at(bestT), along, 0.0, true});
    }

    // The grid and the growth together, from every edge: an edge lies at
    // grid(k +- growth, line), which is linear in the grid and in the grid's
    // steps times the growth. (Fitting them in turn converges slowly: on
    // many symbols the ink's sides lean to one end, so growth and pitch
    // trade off.)
    bool fitGridAndGrowth()
    {
        // Each edge fixes where it lies along its line only: across the line
        // its position is wherever the line was put. The growth moves an edge
        // by the grid's step, taken from the last fit (it hardly changes).
        const Affine last = grid;
        std::vector<std::array<double, 8>> rows;
        std::vector<double> values;
        for (const Edge &e : edges) {
            if (!e.used)
                continue;
            const double u = e.acrossRow ? e.k : e.line, v = e.acrossRow ? e.line : e.k;
            const double nx = e.along.x(), ny = e.along.y();
            const double stepU = nx * last.a + ny * last.d, stepV = nx * last.b + ny * last.e;
            rows.push_back({nx * u, nx * v, nx, ny * u, ny * v, ny, e.acrossRow ? e.inkBefore * stepU : 0.0,
                            e.acrossRow ? 0.0 : e.inkBefore * stepV});
            values.push_back(nx * e.at.x() + ny * e.at.y());
        }
        if (rows.size() < 16)
            return false;
        std::array<double, 8> p{};
        if (!leastSquares(rows, values, &p))
            return false;
        grid = {p[0], p[1], p[2], p[3], p[4], p[5]};
        growthX = p[6];
        growthY = p[7];
        for (Edge &e : edges) {
            double u, v;
            if (grid.unmap(e.at, u, v))
                e.offset = (e.acrossRow ? u : v) - e.k;
        }
        return true;
    }

    // Edges of damaged modules do not pull the grid.
    void dropStrays()
    {
        for (Edge &e : edges) {
            const double residual = e.offset - e.inkBefore * (e.acrossRow ? growthX : growthY);
            e.used = std::abs(residual) < 0.3;
        }
    }

    double lineDeviation() const
    {
        std::vector<double> sum(size_t(2 * (std::max(cols, rows) + 1)), 0.0);
        std::vector<int> count(sum.size(), 0);
        for (const Edge &e : edges) {
            if (!e.used)
                continue;
            const size_t slot = size_t((e.acrossRow ? 0 : std::max(cols, rows) + 1) + e.k);
            sum[slot] += e.offset - e.inkBefore * (e.acrossRow ? growthX : growthY);
            ++count[slot];
        }
        double worst = 0;
        for (size_t i = 0; i < sum.size(); ++i)
            if (count[i] >= 2)
                worst = std::max(worst, std::abs(sum[i] / count[i]));
        return worst;
    }

    const QImage &page;
    const int cols, rows;
    std::vector<bool> dark;   // intended, symbol sense, quiet zone included (light)
    Affine grid;
    bool reversed = false;
    double inkLevel = 0, paperLevel = 255, threshold = 128;
    double growthX = 0, growthY = 0;
    std::vector<Edge> edges;
};

} // namespace

SymbolMeasure measure(const QImage &page, const QImage &modules, const QPointF corners[4])
{
    SymbolMeasure out;
    if (page.isNull() || modules.isNull())
        return out;
    Measurer m(page, modules);
    const double cols = m.cols, rows = m.rows;
    const std::vector<QPointF> grid = {{0, 0}, {cols, 0}, {cols, rows}, {0, rows}};

    // Which reader corner is which: the start that shows the matrix best.
    double best = -1;
    for (int shift = 0; shift < 4; ++shift) {
        if (shift % 2 == 1 && m.cols != m.rows)
            continue;
        std::vector<QPointF> to;
        for (int i = 0; i < 4; ++i)
            to.push_back(corners[(i + shift) % 4]);
        Affine start;
        if (!fitAffine(grid, to, start))
            continue;
        const double a = m.agreement(start);
        if (a > best) {
            best = a;
            m.grid = start;
        }
    }
    if (best < 0.75)
        return out;

    m.levels();
    for (int pass = 0; pass < 4; ++pass) {
        m.findEdges();
        if (!m.fitGridAndGrowth())
            return out;
        if (pass > 0) {
            m.dropStrays();
            if (!m.fitGridAndGrowth())
                return out;
        }
        if (pass == 1)
            m.levels();
    }

    out.valid = true;
    out.grid = QTransform(m.grid.a, m.grid.d, m.grid.b, m.grid.e, m.grid.c, m.grid.f);
    out.growthX = m.growthX;
    out.growthY = m.growthY;
    out.reversed = m.reversed;
    out.inkLevel = m.inkLevel;
    out.paperLevel = m.paperLevel;
    out.edges = int(std::count_if(m.edges.begin(), m.edges.end(), [](const Edge &e) { return e.used; }));
    out.gridDeviation = m.lineDeviation();
    out.width = m.cols + 2;
    out.height = m.rows + 2;
    for (int v = -1; v <= m.rows; ++v)
        for (int u = -1; u <= m.cols; ++u) {
            const double g = moduleGrey(page, m.grid, u + 0.5, v + 0.5);
            out.reflectance.append(g / 255.0);
            out.intendedDark.append(m.dark[m.index(u, v)]);
            const bool inside = u >= 0 && v >= 0 && u < m.cols && v < m.rows;
            if (inside && (g < m.threshold) != m.inked(u, v))
                ++out.bitErrors;
        }
    return out;
}

} // namespace SymbolMeasurer
