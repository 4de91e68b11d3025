// SPDX-License-Identifier: Apache-2.0
#include "core/verify/sheetfit.h"

#include "core/verify/linearsolve.h"

#include <array>

#include <cmath>

namespace SheetFitter {

SheetFit fit(const QVector<QPointF> &intendedMm, const QVector<QPointF> &foundMm)
{
    SheetFit out;
    const int n = std::min(intendedMm.size(), foundMm.size());
    if (n < 3)
        return out;
    // found = B * intended + t, least squares, about the centroids.
    QPointF ci, cf;
    for (int i = 0; i < n; ++i) {
        ci += intendedMm[i];
        cf += foundMm[i];
    }
    ci /= n;
    cf /= n;
    double sxx = 0, sxy = 0, syy = 0, fxX = 0, fxY = 0, fyX = 0, fyY = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF a = intendedMm[i] - ci, b = foundMm[i] - cf;
        sxx += a.x() * a.x();
        sxy += a.x() * a.y();
        syy += a.y() * a.y();
        fxX += b.x() * a.x();
        fxY += b.x() * a.y();
        fyX += b.y() * a.x();
        fyY += b.y() * a.y();
    }
    const double det = sxx * syy - sxy * sxy;
    // Centres on one line leave one axis unknown.
    if (det < 1e-6 * (sxx + syy) * (sxx + syy))
        return out;
    const double b11 = (fxX * syy - fxY * sxy) / det, b12 = (fxY * sxx - fxX * sxy) / det;
    const double b21 = (fyX * syy - fyY * sxy) / det, b22 = (fyY * sxx - fyX * sxy) / det;
    out.scaleX = std::hypot(b11, b21);
    out.scaleY = std::hypot(b12, b22);
    // Image y runs down: counter-clockwise as seen is a negative y step.
    out.rotationDeg = std::atan2(-b21, b11) * 180.0 / M_PI;
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF a = intendedMm[i] - ci;
        const QPointF predicted(cf.x() + b11 * a.x() + b12 * a.y(), cf.y() + b21 * a.x() + b22 * a.y());
        const QPointF d = predicted - foundMm[i];
        squares += d.x() * d.x() + d.y() * d.y();
    }
    out.rmsMm = std::sqrt(squares / n);
    out.transform = QTransform(b11, b21, b12, b22, cf.x() - b11 * ci.x() - b12 * ci.y(),
                               cf.y() - b21 * ci.x() - b22 * ci.y());
    out.valid = true;
    return out;
}

namespace {

// Points moved to their centroid and scaled to a mean distance of sqrt(2),
// so the homography's equations are well conditioned.
QTransform normalising(const QVector<QPointF> &points)
{
    QPointF c;
    for (const QPointF &p : points)
        c += p;
    c /= points.size();
    double d = 0;
    for (const QPointF &p : points)
        d += std::hypot(p.x() - c.x(), p.y() - c.y());
    d /= points.size();
    const double s = d > 0 ? std::sqrt(2.0) / d : 1;
    return QTransform(s, 0, 0, s, -s * c.x(), -s * c.y());
}

} // namespace

SheetFit fitPerspective(const QVector<QPointF> &intendedMm, const QVector<QPointF> &found)
{
    SheetFit out;
    const int n = std::min(intendedMm.size(), found.size());
    if (n < 5)
        return out;
    const QTransform ni = normalising(intendedMm), nf = normalising(found);
    // x' (h7 x + h8 y + 1) = h1 x + h2 y + h3, likewise y': linear in h.
    std::array<std::array<double, 8>, 8> m{};
    std::array<double, 8> rhs{};
    for (int i = 0; i < n; ++i) {
        const QPointF p = ni.map(intendedMm[i]), q = nf.map(found[i]);
        const double x = p.x(), y = p.y(), u = q.x(), v = q.y();
        const std::array<double, 8> rows[2] = {{x, y, 1, 0, 0, 0, -u * x, -u * y},
                                               {0, 0, 0, x, y, 1, -v * x, -v * y}};
        const double targets[2] = {u, v};
        for (int k = 0; k < 2; ++k)
            for (size_t r = 0; r < 8; ++r) {
                for (size_t c = 0; c < 8; ++c)
                    m[r][c] += rows[k][r] * rows[k][c];
                rhs[r] += rows[k][r] * targets[k];
            }
    }
    std::array<double, 8> h{};
    if (!solveLinear(m, rhs, &h))
        return out;
    const QTransform normalised(h[0], h[3], h[6], h[1], h[4], h[7], h[2], h[5], 1);
    bool invertible = false;
    const QTransform back = nf.inverted(&invertible);
    if (!invertible)
        return out;
    out.transform = ni * normalised * back;
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF d = out.transform.map(intendedMm[i]) - found[i];
        squares += d.x() * d.x() + d.y() * d.y();
    }
    out.rmsMm = std::sqrt(squares / n);
    out.valid = std::isfinite(out.rmsMm);
    return out;
}

} // namespace SheetFitter
