// SPDX-License-Identifier: Apache-2.0
#include "core/verify/printcalibration.h"

#include "core/output/printerprofilefile.h"
#include "core/verify/linearsolve.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineF>
#include <QPoint>
#include <QPointF>

#include <array>
#include <cmath>

namespace PrintCalibrator {

namespace {

constexpr double degToRad = 3.141592653589793 / 180.0;
// Printers are off by tenths of a millimetre; a centre further off its
// lattice point is no marker of the sheet (or was given the wrong cell).
constexpr double offLatticeMm = 3.0;

QString pageName(const ImageFindings &image)
{
    const QString file = QDir::toNativeSeparators(image.file);
    return image.page > 0 ? QCoreApplication::translate(
            "PrintCheck", "%1 第 %2 页").arg(file).arg(image.page) : file;
}

struct LatticeFit
{
    bool ok = false;
    bool hasA = false, hasB = false;   // offsets along the sheet's X / Y varied
    QPointF a, b;                      // mm per cell along the sheet's X and Y
    double sumSquares = 0;             // of the residuals, mm²
    double worstMm = 0;
    bool sharedCell = false;           // two centres fell on one lattice point
};

// centre = origin + i * a + j * b, for the given integer offsets.
LatticeFit fitOffsets(const QVector<QPointF> &centres, const QVector<QPoint> &offsets)
{
    LatticeFit fit;
    bool iVaries = false, jVaries = false;
    for (int k = 0; k < offsets.size(); ++k) {
        iVaries = iVaries || offsets[k].x() != offsets[0].x();
        jVaries = jVaries || offsets[k].y() != offsets[0].y();
        for (int l = 0; l < k; ++l)
            fit.sharedCell = fit.sharedCell || offsets[k] == offsets[l];
    }
    QVector<std::array<double, 3>> rows;
    QVector<double> xs, ys;
    for (int k = 0; k < centres.size(); ++k) {
        std::array<double, 3> row{1, 0, 0};
        int c = 1;
        if (iVaries)
            row[c++] = offsets[k].x();
        if (jVaries)
            row[c++] = offsets[k].y();
        rows << row;
        xs << centres[k].x();
        ys << centres[k].y();
    }
    const int columns = 1 + int(iVaries) + int(jVaries);
    std::array<double, 3> sx{}, sy{};
    if (columns < 2 || !leastSquares(rows, xs, &sx, std::size_t(columns))
        || !leastSquares(rows, ys, &sy, std::size_t(columns)))
        return fit;
    fit.ok = true;
    fit.hasA = iVaries;
    fit.hasB = jVaries;
    int c = 1;
    if (iVaries) {
        fit.a = QPointF(sx[c], sy[c]);
        ++c;
    }
    if (jVaries)
        fit.b = QPointF(sx[c], sy[c]);
    const QPointF origin(sx[0], sy[0]);
    for (int k = 0; k < centres.size(); ++k) {
        const QPointF d = centres[k] - (origin + offsets[k].x() * fit.a + offsets[k].y() * fit.b);
        const double squared = QPointF::dotProduct(d, d);
        fit.sumSquares += squared;
        fit.worstMm = std::max(fit.worstMm, std::sqrt(squared));
    }
    return fit;
}

// The page's lattice: each centre gets its cell offsets from the one nearest
// the middle by the lattice so far (first the nominal one, turned as the
// markers are), then the two cell vectors are fitted; again until the
// offsets settle.
LatticeFit fitPage(const QVector<QPointF> &centres, double sheetAngleDeg)
{
    const double angle = sheetAngleDeg * degToRad;
    // Image y runs down: counter-clockwise as seen is a negative y step.
    QPointF a(std::cos(angle) * pitchMm, -std::sin(angle) * pitchMm);
    QPointF b(-a.y(), a.x());

    QPointF mean;
    for (const QPointF &c : centres)
        mean += c / centres.size();
    int reference = 0;
    for (int k = 1; k < centres.size(); ++k)
        if (QLineF(centres[k], mean).length() < QLineF(centres[reference], mean).length())
            reference = k;

    LatticeFit fit;
    QVector<QPoint> offsets;
    for (int round = 0; round < 5; ++round) {
        const double det = a.x() * b.y() - a.y() * b.x();
        if (std::abs(det) < 1e-6)
            break;
        QVector<QPoint> next;
        for (const QPointF &c : centres) {
            const QPointF d = c - centres[reference];
            next << QPoint(int(std::lround((d.x() * b.y() - d.y() * b.x()) / det)),
                           int(std::lround((a.x() * d.y() - a.y() * d.x()) / det)));
        }
        if (next == offsets)
            break;
        offsets = next;
        fit = fitOffsets(centres, offsets);
        if (!fit.ok)
            break;
        // An axis the markers do not span keeps its nominal length, turned
        // square to the other.
        if (fit.hasA)
            a = fit.a;
        if (fit.hasB)
            b = fit.b;
        if (!fit.hasA)
            a = QPointF(b.y(), -b.x());
        if (!fit.hasB)
            b = QPointF(-a.y(), a.x());
    }
    return fit;
}

// The sheet's X axis on the image: the markers' own, averaged as directions.
double meanAngleDeg(const QVector<MarkerFinding> &markers)
{
    double c = 0, s = 0;
    for (const MarkerFinding &m : markers) {
        c += std::cos(m.angleDeg * degToRad);
        s += std::sin(m.angleDeg * degToRad);
    }
    return std::atan2(s, c) / degToRad;
}

PrintCalibration refused(const QString &reason)
{
    PrintCalibration r;
    r.error = reason;
    return r;
}

} // namespace

PrintCalibration calibrate(const QVector<ImageFindings> &images)
{
    int total = 0;
    for (const ImageFindings &image : images) {
        if (!(image.dpiX > 0 && image.dpiY > 0))
            return refused(QCoreApplication::translate(
                    "PrintCheck", "%1 未注明分辨率：无法以毫米测量，请给出扫描分辨率").arg(pageName(image)));
        for (const MarkerFinding &m : image.markers)
            total += m.read && std::isfinite(m.centerMm.x()) && std::isfinite(m.centerMm.y());
    }
    if (total < minimumMarkers)
        return refused(QCoreApplication::translate(
                "PrintCheck", "只找到 %1 个标记：校准至少需要 %2 个").arg(total).arg(minimumMarkers));

    PrintCalibration result;
    double lengthA = 0, lengthB = 0, sumSquares = 0;
    int weightA = 0, weightB = 0;
    for (const ImageFindings &image : images) {
        QVector<QPointF> centres;
        QVector<MarkerFinding> used;
        // An unread marker's centre is only where its circle seemed to be.
        for (const MarkerFinding &m : image.markers)
            if (m.read && std::isfinite(m.centerMm.x()) && std::isfinite(m.centerMm.y())) {
                centres << m.centerMm;
                used << m;
            }
        if (centres.size() < 2)
            continue;   // a lone marker measures no pitch
        const LatticeFit fit = fitPage(centres, meanAngleDeg(used));
        if (!fit.ok || fit.sharedCell || fit.worstMm > offLatticeMm)
            return refused(QCoreApplication::translate(
                    "PrintCheck", "%1 上的标记不在图纸 65 mm 的网格上").arg(pageName(image)));
        const int n = centres.size();
        if (fit.hasA) {
            lengthA += std::hypot(fit.a.x(), fit.a.y()) * n;
            weightA += n;
        }
        if (fit.hasB) {
            lengthB += std::hypot(fit.b.x(), fit.b.y()) * n;
            weightB += n;
        }
        sumSquares += fit.sumSquares;
        result.markers += n;
        ++result.pages;
    }
    if (weightA == 0 || weightB == 0)
        return refused(QCoreApplication::translate("PrintCheck", "找到的标记都在图纸的同一行或同一列上：X 和 Y 方向都需要标记"));
    result.scaleX = lengthA / weightA / pitchMm;
    result.scaleY = lengthB / weightB / pitchMm;
    result.rmsMm = std::sqrt(sumSquares / result.markers);
    if (!PrinterProfileFile::isPlausibleScale(result.scaleX)
        || !PrinterProfileFile::isPlausibleScale(result.scaleY))
        return refused(QCoreApplication::translate("PrintCheck", "测得的缩放 X %1 Y %2 不合理（应在 %3 到 %4 之间）")
                           .arg(result.scaleX, 0, 'f', 4)
                           .arg(result.scaleY, 0, 'f', 4)
                           .arg(PrinterProfileFile::lowestScale)
                           .arg(PrinterProfileFile::highestScale));
    result.valid = true;
    return result;
}

} // namespace PrintCalibrator
