// SPDX-License-Identifier: Apache-2.0
#include "fieldfaults.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/output/sheetpdf.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The page turned in space by tiltDeg about an axis through its centre,
// seen by a pinhole camera on the page's normal whose focal length is 1.2 x
// the image diagonal: the page centre keeps its scale, the side turned
// towards the camera grows, the other shrinks. Offset so that the whole
// page lands at non-negative coordinates; `size` holds it.
QTransform tiltHomography(const QSize &source, const FieldFaults &faults, QSize *size)
{
    const double cx = source.width() / 2.0, cy = source.height() / 2.0;
    const double f = 1.2 * std::hypot(double(source.width()), double(source.height()));
    const double a = faults.tiltAxisDeg * pi / 180, t = faults.tiltDeg * pi / 180;
    // Image y runs down: an axis at a degrees counter-clockwise as seen.
    const double ux = std::cos(a), uy = -std::sin(a), uz = 0;
    const double c = std::cos(t), s = std::sin(t), k = 1 - c;
    // Rodrigues: R = c I + s [u]x + k u u^T.
    const double r00 = c + k * ux * ux, r01 = k * ux * uy - s * uz;
    const double r10 = k * uy * ux + s * uz, r11 = c + k * uy * uy;
    const double r20 = k * uz * ux - s * uy, r21 = k * uz * uy + s * ux;
    // (x - cx, y - cy, 0) -> R -> (f X / (f + Z), f Y / (f + Z)).
    const QTransform centre = QTransform::fromTranslate(-cx, -cy);
    const QTransform project(f * r00, f * r10, r20, f * r01, f * r11, r21, 0, 0, f);
    QTransform h = centre * project;
    const QRectF box = h.map(QPolygonF(QRectF(QPointF(0, 0), QSizeF(source)))).boundingRect();
    h = h * QTransform::fromTranslate(-box.left(), -box.top());
    *size = QSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
    return h;
}

// Bilinear, white outside. The inverse homography is walked along each row
// in homogeneous coordinates: one division per pixel.
QImage warp(const QImage &grey, const QTransform &toOut, const QSize &size)
{
    const QTransform back = toOut.inverted();
    QImage out(size, QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = out.scanLine(y);
        const double oy = y + 0.5;
        double hx = back.m11() * 0.5 + back.m21() * oy + back.m31();
        double hy = back.m12() * 0.5 + back.m22() * oy + back.m32();
        double hw = back.m13() * 0.5 + back.m23() * oy + back.m33();
        for (int x = 0; x < size.width(); ++x, hx += back.m11(), hy += back.m12(), hw += back.m13()) {
            const double sx = hx / hw - 0.5, sy = hy / hw - 0.5;
            const double fx = std::floor(sx), fy = std::floor(sy);
            const int x0 = int(fx), y0 = int(fy);
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                row[x] = 255;
                continue;
            }
            const double ax = sx - fx, ay = sy - fy;
            const auto at = [&](int px, int py) -> double {
                return px < 0 || py < 0 || px >= w || py >= h ? 255.0 : grey.constScanLine(py)[px];
            };
            const double top = at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax;
            const double bottom = at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax;
            row[x] = uchar(std::lround(top * (1 - ay) + bottom * ay));
        }
    }
    return out;
}

void light(QImage &grey, const FieldFaults &faults)
{
    if (faults.light == FieldFaults::Light::Even || faults.lightFloor >= 1)
        return;
    const int w = grey.width(), h = grey.height();
    const double drop = 1 - std::max(0.0, faults.lightFloor);
    std::vector<float> across(size_t(w), 1.f);
    if (faults.light == FieldFaults::Light::Gradient) {
        for (int x = 0; x < w; ++x)
            across[size_t(x)] = float(1 - drop * x / std::max(1, w - 1));
    } else if (faults.light == FieldFaults::Light::ShadowBand) {
        // A quarter of the width at the floor between its soft edges, off
        // the middle so that an edge runs through a column of markers.
        const double centre = 0.45 * w, half = w / 8.0, ramp = w / 16.0;
        for (int x = 0; x < w; ++x) {
            const double d = std::clamp((half - std::abs(x + 0.5 - centre)) / ramp + 0.5, 0.0, 1.0);
            across[size_t(x)] = float(1 - drop * d * d * (3 - 2 * d));
        }
    }
    const double cx = w / 2.0, cy = h / 2.0, corner2 = cx * cx + cy * cy;
    for (int y = 0; y < h; ++y) {
        uchar *row = grey.scanLine(y);
        const double dy2 = (y + 0.5 - cy) * (y + 0.5 - cy);
        for (int x = 0; x < w; ++x) {
            float l = across[size_t(x)];
            if (faults.light == FieldFaults::Light::Vignette) {
                const double dx = x + 0.5 - cx;
                l = float(1 - drop * std::min(1.0, (dx * dx + dy2) / corner2));
            }
            row[x] = uchar(row[x] * l + 0.5f);
        }
    }
}

struct Tap
{
    int dx, dy;
    float weight;
};

// out(x, y) = sum of weight * in(x + dx, y + dy), the edge repeated outside.
QImage convolve(const QImage &grey, const std::vector<Tap> &taps)
{
    int pad = 0;
    for (const Tap &t : taps)
        pad = std::max({pad, std::abs(t.dx), std::abs(t.dy)});
    const int w = grey.width(), h = grey.height(), pw = w + 2 * pad;
    std::vector<uchar> padded(size_t(pw) * size_t(h + 2 * pad));
    for (int y = -pad; y < h + pad; ++y) {
        const uchar *in = grey.constScanLine(std::clamp(y, 0, h - 1));
        uchar *p = padded.data() + size_t(y + pad) * size_t(pw);
        std::fill(p, p + pad, in[0]);
        std::copy(in, in + w, p + pad);
        std::fill(p + pad + w, p + pw, in[w - 1]);
    }
    QImage out(grey.size(), QImage::Format_Grayscale8);
    std::vector<float> acc(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.5f);
        for (const Tap &t : taps) {
            const uchar *in = padded.data() + size_t(y + pad + t.dy) * size_t(pw) + size_t(pad + t.dx);
            const float weight = t.weight;
            for (int x = 0; x < w; ++x)
                acc[size_t(x)] += weight * in[x];
        }
        uchar *row = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = uchar(std::clamp(acc[size_t(x)], 0.f, 255.f));
    }
    return out;
}

// A line `length` px long through the origin, sampled finely and each
// sample's weight shared bilinearly among its four pixels.
std::vector<Tap> lineTaps(double length, double degrees)
{
    const double a = degrees * pi / 180, ux = std::cos(a), uy = -std::sin(a);
    const int samples = std::max(2, int(std::ceil(length * 4)));
    const int r = int(std::ceil(length / 2)) + 1, side = 2 * r + 1;
    std::vector<double> grid(size_t(side) * size_t(side), 0.0);
    for (int i = 0; i < samples; ++i) {
        const double along = length * ((i + 0.5) / samples - 0.5);
        const double x = along * ux + r, y = along * uy + r;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double ax = x - x0, ay = y - y0;
        grid[size_t(y0) * side + size_t(x0)] += (1 - ax) * (1 - ay);
        grid[size_t(y0) * side + size_t(x0 + 1)] += ax * (1 - ay);
        grid[size_t(y0 + 1) * side + size_t(x0)] += (1 - ax) * ay;
        grid[size_t(y0 + 1) * side + size_t(x0 + 1)] += ax * ay;
    }
    std::vector<Tap> taps;
    double sum = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (grid[size_t(y) * side + size_t(x)] > 1e-3 * samples)
                sum += grid[size_t(y) * side + size_t(x)];
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double g = grid[size_t(y) * side + size_t(x)];
            if (g > 1e-3 * samples)
                taps.push_back({x - r, y - r, float(g / sum)});
        }
    return taps;
}

std::vector<Tap> gaussianTaps(double sigma, bool horizontal)
{
    const int r = int(std::ceil(3 * sigma));
    std::vector<Tap> taps;
    double sum = 0;
    for (int d = -r; d <= r; ++d)
        sum += std::exp(-d * d / (2 * sigma * sigma));
    for (int d = -r; d <= r; ++d) {
        const float weight = float(std::exp(-d * d / (2 * sigma * sigma)) / sum);
        taps.push_back(horizontal ? Tap{d, 0, weight} : Tap{0, d, weight});
    }
    return taps;
}

// One table of normal deviates, picked from at random per pixel: the same
// distribution at a fraction of the cost of drawing each.
void addNoise(QImage &grey, double sigma)
{
    constexpr int tableSize = 1 << 16;
    std::vector<float> table(tableSize);
    std::mt19937 random(1234);
    std::normal_distribution<float> normal(0.f, float(sigma));
    for (float &v : table)
        v = normal(random);
    uint32_t state = 2463534242u;
    for (int y = 0; y < grey.height(); ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[x] = uchar(std::clamp(std::lround(row[x] + table[state >> 16]), 0L, 255L));
        }
    }
}

} // namespace

QImage applyFieldFaults(const QImage &grey, const FieldFaults &faults, QVector<QPolygonF> *points)
{
    QImage image = grey.convertToFormat(QImage::Format_Grayscale8);
    if (faults.tiltDeg != 0) {
        QSize size;
        const QTransform h = tiltHomography(image.size(), faults, &size);
        image = warp(image, h, size);
        if (points)
            for (QPolygonF &p : *points)
                p = h.map(p);
    } else {
        image = image.copy();
    }
    light(image, faults);
    if (faults.motionBlurPx > 0)
        image = convolve(image, lineTaps(faults.motionBlurPx, faults.motionBlurDeg));
    if (faults.gaussianBlurPx > 0)
        image = convolve(convolve(image, gaussianTaps(faults.gaussianBlurPx, true)),
                         gaussianTaps(faults.gaussianBlurPx, false));
    if (faults.noiseSigma > 0)
        addNoise(image, faults.noiseSigma);
    if (faults.statesResolution) {
        image.setDotsPerMeterX(grey.dotsPerMeterX());
        image.setDotsPerMeterY(grey.dotsPerMeterY());
    } else {
        // A new image: none of the scan's resolution carried along.
        QImage plain(image.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(), plain.scanLine(y));
        image = plain;
    }
    return image;
}

FieldScan fieldSheet(const QStringList &values, const CodeParam &style, const ScanTruth &truth,
                     const FieldFaults &faults)
{
    FieldScan scan;
    for (int cell = 1; cell <= SheetPdf::perSheet; ++cell)
        scan.cells << syntheticCellPx(cell, truth);
    scan.image = applyFieldFaults(syntheticSheet(values, style, truth), faults, &scan.cells);
    scan.dpi = truth.dpi;
    return scan;
}
