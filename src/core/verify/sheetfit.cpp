#include "sheetfit.h"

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

} // namespace SheetFitter
