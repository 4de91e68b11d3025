// SPDX-License-Identifier: Apache-2.0
#include "syntheticscan.h"

#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/render/markerfit.h"
#include "core/render/markerrenderer.h"
#include "core/output/printerprofile.h"
#include "core/output/sheetcode.h"
#include "core/output/sheetdrawing.h"
#include "core/output/sheetpdf.h"
#include "core/symbol/symbolencoder.h"

namespace {

constexpr double mmPerInch = 25.4;

// Two strokes across the symbol, 2.5 modules wide, in the colour of its
// surround (paper under a white-ground marker's light modules, ink on the
// black ground): no error correction gets over them, while the disc
// around the symbol stays whole.
void scratchSymbol(QImage &marker, const MarkerResult &r, const CodeParam &style)
{
    const int m = r.pixelsPerModule;
    const QRect symbol = symbolQuietZone(MarkerCanvas(), r.symbolWidth, r.symbolHeight, m)
                             .adjusted(m, m, -m, -m)
                             .intersected(marker.rect());
    const uchar colour = style.backgroundColor == 0 ? 255 : 0;
    const double half = 1.25 * m;
    const QPointF a = symbol.topLeft(), b = QPointF(symbol.right() + 1, symbol.bottom() + 1);
    const QPointF c(symbol.right() + 1, symbol.top()), d(symbol.left(), symbol.bottom() + 1);
    const auto near = [half](const QPointF &p, const QPointF &from, const QPointF &to) {
        const QPointF u = to - from;
        const double length = std::hypot(u.x(), u.y());
        return std::abs((p.x() - from.x()) * u.y() - (p.y() - from.y()) * u.x()) / length <= half;
    };
    for (int y = symbol.top(); y <= symbol.bottom(); ++y) {
        uchar *row = marker.scanLine(y);
        for (int x = symbol.left(); x <= symbol.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (near(p, a, b) || near(p, c, d))
                row[x] = colour;
        }
    }
}

QImage marker(const QString &value, const CodeParam &style, bool scratched = false)
{
    MarkerRenderer renderer(style);
    const MarkerResult r = renderer.render(value);
    if (!r.ok())
        return QImage();
    QImage image = r.image.copy();
    if (scratched)
        scratchSymbol(image, r, style);
    return image;
}

// Every pixel the minimum of its (2r+1)^2 neighbourhood: dark grows by r.
QImage spread(const QImage &grey, int r)
{
    QImage rows = grey.copy(), out = grey.copy();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *in = grey.constScanLine(y);
        uchar *o = rows.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            uchar m = 255;
            for (int d = std::max(0, x - r); d <= std::min(grey.width() - 1, x + r); ++d)
                m = std::min(m, in[d]);
            o[x] = m;
        }
    }
    for (int y = 0; y < grey.height(); ++y) {
        uchar *o = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            uchar m = 255;
            for (int d = std::max(0, y - r); d <= std::min(grey.height() - 1, y + r); ++d)
                m = std::min(m, rows.constScanLine(d)[x]);
            o[x] = m;
        }
    }
    return out;
}

QImage boxBlur(const QImage &grey, int r)
{
    QImage out = grey.copy();
    const int w = grey.width(), h = grey.height();
    std::vector<int> column(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *in = grey.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            int s = 0, n = 0;
            for (int d = std::max(0, x - r); d <= std::min(w - 1, x + r); ++d, ++n)
                s += in[d];
            column[size_t(y) * size_t(w) + size_t(x)] = s / n;
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar *o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int s = 0, n = 0;
            for (int d = std::max(0, y - r); d <= std::min(h - 1, y + r); ++d, ++n)
                s += column[size_t(d) * size_t(w) + size_t(x)];
            o[x] = uchar(s / n);
        }
    }
    return out;
}

// Draws `marker` (grey) where `toPage` puts its pixels, each page pixel the
// mean of 4 x 4 point samples: exact coverage, whatever the scale and turn
// (a painter's smooth scaling moves edges by a fraction of a pixel here and
// there, which the check would measure).
void paintMarker(QImage &page, const QImage &marker, const QTransform &toPage)
{
    const QTransform toMarker = toPage.inverted();
    const QRect box = toPage.mapRect(QRectF(marker.rect())).toAlignedRect().intersected(page.rect());
    constexpr int n = 4;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        uchar *row = page.scanLine(y);
        for (int x = box.left(); x <= box.right(); ++x) {
            // Where the pixel's corners agree the marker is even there: no
            // need to sample between them.
            int corner = -1;
            bool even = true;
            for (int c = 0; c < 4 && even; ++c) {
                const QPointF p = toMarker.map(QPointF(x + (c & 1), y + (c >> 1)));
                const int mx = int(std::floor(p.x())), my = int(std::floor(p.y()));
                const int value = mx < 0 || my < 0 || mx >= marker.width() || my >= marker.height()
                    ? -1 : marker.constScanLine(my)[mx];
                even = value >= 0 && (corner < 0 || value == corner);
                corner = value;
            }
            if (even) {
                row[x] = uchar(corner);
                continue;
            }
            int sum = 0, inside = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const QPointF p = toMarker.map(QPointF(x + (sx + 0.5) / n, y + (sy + 0.5) / n));
                    const int mx = int(std::floor(p.x())), my = int(std::floor(p.y()));
                    if (mx < 0 || my < 0 || mx >= marker.width() || my >= marker.height())
                        continue;
                    sum += marker.constScanLine(my)[mx];
                    ++inside;
                }
            if (inside == 0)
                continue;
            // Outside the marker the page stays as it was (white).
            row[x] = uchar((sum + row[x] * (n * n - inside) + n * n / 2) / (n * n));
        }
    }
}

// Marker in cell rect `mm` of a page whose mm map to px by `page`.
QTransform markerToPage(const QRectF &mm, const QSize &markerSize, const QTransform &page)
{
    QTransform t;
    t.translate(mm.x(), mm.y());
    t.scale(mm.width() / markerSize.width(), mm.height() / markerSize.height());
    return t * page;
}

QImage finish(QImage page, const ScanTruth &truth)
{
    QImage grey = page;
    if (truth.inkSpreadPx > 0)
        grey = spread(grey, truth.inkSpreadPx);
    if (truth.blurPx > 0)
        grey = boxBlur(grey, truth.blurPx);
    if (truth.noise > 0) {
        QRandomGenerator random(1234);
        for (int y = 0; y < grey.height(); ++y) {
            uchar *row = grey.scanLine(y);
            for (int x = 0; x < grey.width(); ++x)
                row[x] = uchar(std::clamp(int(row[x]) + random.bounded(-truth.noise, truth.noise + 1), 0, 255));
        }
    }
    const int dpm = int(truth.dpi / mmPerInch * 1000 + 0.5);
    grey.setDotsPerMeterX(dpm);
    grey.setDotsPerMeterY(dpm);
    return grey;
}

// Page mm (from the top left, y down) to image px: the printer's scale and
// turn about the page's centre, then the scanner's resolution.
QTransform pageTransform(double widthMm, double heightMm, const ScanTruth &truth, const QSize &image)
{
    const double px = truth.dpi / mmPerInch;
    QTransform t;
    t.translate(image.width() / 2.0, image.height() / 2.0);
    t.scale(px, px);
    t.rotate(-truth.rotationDeg);
    t.scale(truth.scaleX, truth.scaleY);
    t.translate(-widthMm / 2, -heightMm / 2);
    return t;
}

QSize imageSize(double widthMm, double heightMm, const ScanTruth &truth)
{
    // Room for the turned page.
    const QRectF turned = QTransform().rotate(truth.rotationDeg).mapRect(QRectF(0, 0, widthMm, heightMm));
    const double px = truth.dpi / mmPerInch;
    return QSize(int(turned.width() * px + 0.5), int(turned.height() * px + 0.5));
}

} // namespace

QImage syntheticSheet(const QStringList &values, const CodeParam &style, const ScanTruth &truth)
{
    const QSize size = imageSize(SheetPdf::pageWidthMm, SheetPdf::pageHeightMm, truth);
    QImage page(size, QImage::Format_Grayscale8);
    page.fill(255);
    const QTransform toPage = pageTransform(SheetPdf::pageWidthMm, SheetPdf::pageHeightMm, truth, size);
    for (int i = 0; i < values.size() && i < SheetPdf::perSheet; ++i) {
        const int cell = i + 1;
        if (cell == truth.blankCell)
            continue;
        const QImage m = marker(cell == truth.foreignCell ? truth.foreignValue : values[i], style,
                                cell == truth.scratchedCell);
        paintMarker(page, m, markerToPage(SheetPdf::cellRectMm(i), m.size(), toPage));
    }
    if (!truth.footerCode.isEmpty()) {
        const SymbolModules code = encodeModules(truth.footerCode, SheetCode::encodeFormat);
        if (!code.isNull())
            paintMarker(page, code.image,
                        markerToPage(SheetDrawing::setCodeRectMm(PrinterProfile()), code.image.size(), toPage));
    }
    return finish(page, truth);
}

QPolygonF syntheticCellPx(int cell, const ScanTruth &truth)
{
    const QSize size = imageSize(SheetPdf::pageWidthMm, SheetPdf::pageHeightMm, truth);
    const QTransform toPage = pageTransform(SheetPdf::pageWidthMm, SheetPdf::pageHeightMm, truth, size);
    const QRectF mm = SheetPdf::cellRectMm(cell - 1);
    return toPage.map(QPolygonF({mm.topLeft(), mm.topRight(), mm.bottomRight(), mm.bottomLeft()}));
}

QImage syntheticLabel(const QString &value, const CodeParam &style, const ScanTruth &truth, double marginMm)
{
    const double side = SheetPdf::markerMm + 2 * marginMm;
    const QSize size = imageSize(side, side, truth);
    QImage page(size, QImage::Format_Grayscale8);
    page.fill(255);
    const QImage m = marker(value, style);
    paintMarker(page, m,
                markerToPage(QRectF(marginMm, marginMm, SheetPdf::markerMm, SheetPdf::markerMm), m.size(),
                             pageTransform(side, side, truth, size)));
    return finish(page, truth);
}
