// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerfit.h"

#include <QFontMetrics>
#include <QImage>
#include <QMargins>
#include <QSize>

#include <algorithm>
#include <cmath>

#include "core/symbol/capacity.h"

namespace {

// Stands in for the value when none is known: digits and capitals, the
// characters of the codes the modes produce.
const QString captionSample = QStringLiteral("0123456789ABM");

// The metrics place glyph ink to within a pixel vertically, but their advances
// round differently from the painter's: over a long caption the drawn ink
// ends up to six pixels further right than measured. Texts are checked with
// this much room to spare.
const QMargins inkTolerance(8, 2, 8, 2);

QFontMetrics canvasMetrics(const QFont &font)
{
    // The canvas's resolution, so point sizes give the pixels drawn.
    QImage device(1, 1, QImage::Format_RGB888);
    device.setDotsPerMeterX(markerDotsPerMeter);
    device.setDotsPerMeterY(markerDotsPerMeter);
    return QFontMetrics(font, &device);
}

// Where the ink of the texts lands, placed as the marker painting places them.
struct TextInk
{
    QRect caption;
    QRect yLabel;
    QRect xLabel;
};

TextInk textInk(const QString &code, int captionSize, const MarkerCanvas &canvas)
{
    const QFontMetrics fm = canvasMetrics(markerCaptionFont(captionSize));
    const QString caption = code.isEmpty() ? captionSample : code;
    const QRect box = markerCaptionBox(canvas);
    const QRect layout = fm.boundingRect(box, Qt::AlignCenter, caption);
    TextInk ink;
    ink.caption = fm.tightBoundingRect(caption).translated(layout.left(), layout.top() + fm.ascent());
    if (code.isEmpty()) {   // the width depends on the value: only the height is known
        ink.caption.setLeft(std::max(ink.caption.left(), box.left() + inkTolerance.left()));
        ink.caption.setRight(std::min(ink.caption.right(), box.right() - inkTolerance.right()));
    }
    ink.yLabel = fm.tightBoundingRect(QStringLiteral("Y+")).translated(canvas.width / 2 + 20, 70);
    ink.xLabel = fm.tightBoundingRect(QStringLiteral("X+"))
                     .translated(canvas.width - 90, canvas.height / 2 - 30);
    ink.caption += inkTolerance;
    ink.yLabel += inkTolerance;
    ink.xLabel += inkTolerance;
    return ink;
}

// A disc of `radius` at `centre` against a rectangle of pixels.
bool discTouches(const QPointF &centre, double radius, const QRect &r)
{
    const double nx = std::clamp(centre.x(), double(r.left()), double(r.right() + 1));
    const double ny = std::clamp(centre.y(), double(r.top()), double(r.bottom() + 1));
    return std::hypot(centre.x() - nx, centre.y() - ny) < radius;
}

bool discInside(const QPointF &centre, double radius, const QRect &r)
{
    return centre.x() - radius >= r.left() && centre.x() + radius <= r.right() + 1
        && centre.y() - radius >= r.top() && centre.y() + radius <= r.bottom() + 1;
}

// Reaches into the quiet zone: touches it and is not wholly under the symbol,
// which is drawn last and covers whatever lies beneath it.
bool inQuietZone(const QRect &shape, const QRect &quiet, const QRect &symbol)
{
    return shape.intersects(quiet) && !symbol.contains(shape);
}

struct SymbolPlace
{
    QRect symbol;
    QRect quiet;
    int pixelsPerModule = 0;
    bool valid = false;
};

SymbolPlace symbolPlace(const CodeParam &param, int moduleSize, const MarkerCanvas &canvas)
{
    SymbolPlace place;
    const QSize modules = symbolModules(param.encodeFormat);
    place.pixelsPerModule = symbolPixelsPerModule(moduleSize, param.encodeFormat, canvas.pixelsPerMm);
    if (!modules.isValid() || place.pixelsPerModule < 1)
        return place;
    const qint64 w = qint64(modules.width()) * place.pixelsPerModule;
    const qint64 h = qint64(modules.height()) * place.pixelsPerModule;
    if (w > 4 * qint64(canvas.width) || h > 4 * qint64(canvas.height))
        return place;   // hopelessly larger than the canvas; outside whatever the circle
    place.symbol = QRect(canvas.centerX - int(w) / 2, canvas.centerY - int(h) / 2, int(w), int(h));
    place.quiet = symbolQuietZone(canvas, int(w), int(h), place.pixelsPerModule);
    place.valid = true;
    return place;
}

int symbolFindings(const CodeParam &param, const SymbolPlace &place, const MarkerCanvas &canvas)
{
    if (!place.valid)
        return MarkerFit::SymbolOutsideCircle;
    int findings = 0;
    const int ppm = canvas.pixelsPerMm;
    const QRect &quiet = place.quiet;

    // The big circle is the only light ground: the quiet zone must lie inside
    // it and on the canvas. The circle is outlined by the default one-pixel
    // pen in the ground's colour, so its light part ends a pixel early.
    const double radius = (param.bigCircleDia * ppm) / 2 - 1.0;
    const QRect canvasRect(0, 0, canvas.width, canvas.height);
    bool inside = canvasRect.contains(quiet);
    for (const QPointF &corner : {QPointF(quiet.left() + 0.5, quiet.top() + 0.5),
                                  QPointF(quiet.right() + 0.5, quiet.top() + 0.5),
                                  QPointF(quiet.left() + 0.5, quiet.bottom() + 0.5),
                                  QPointF(quiet.right() + 0.5, quiet.bottom() + 0.5)}) {
        if (std::hypot(corner.x() - canvas.centerX, corner.y() - canvas.centerY) > radius)
            inside = false;
    }
    if (!inside)
        findings |= MarkerFit::SymbolOutsideCircle;

    if (param.useSmallCircle) {
        // Outlined by the one-pixel pen, so a pixel wider than their radius.
        const double r = (param.smallCircleDia * ppm) / 2 + 1.0;
        const int d = param.smallCircleLocation * ppm;
        for (const QPointF &c : {QPointF(canvas.centerX - d, canvas.centerY - d),
                                 QPointF(canvas.centerX - d, canvas.centerY + d),
                                 QPointF(canvas.centerX + d, canvas.centerY - d),
                                 QPointF(canvas.centerX + d, canvas.centerY + d)}) {
            if (discTouches(c, r, quiet) && !discInside(c, r, place.symbol))
                findings |= MarkerFit::SmallCircleInQuietZone;
        }
    }

    // Six pixels wide with square caps: three pixels on every side.
    const int length = param.assistLineLength * ppm;
    const int midX = canvas.width / 2;
    const int midY = canvas.height / 2;
    const QRect lines[4] = {
        QRect(QPoint(midX - 3, -3), QPoint(midX + 3, length + 3)),
        QRect(QPoint(-3, midY - 3), QPoint(length + 3, midY + 3)),
        QRect(QPoint(midX - 3, canvas.height - length - 3), QPoint(midX + 3, canvas.height + 3)),
        QRect(QPoint(canvas.width - length - 3, midY - 3), QPoint(canvas.width + 3, midY + 3)),
    };
    for (const QRect &line : lines) {
        if (inQuietZone(line, quiet, place.symbol))
            findings |= MarkerFit::AssistLineInQuietZone;
    }
    return findings;
}

int captionFindings(const QString &code, const CodeParam &param, int captionSize,
                    const SymbolPlace &place, const MarkerCanvas &canvas)
{
    const TextInk ink = textInk(code, captionSize, canvas);
    int findings = 0;
    if (!markerCaptionBox(canvas).contains(ink.caption))
        findings |= MarkerFit::CaptionCut;
    // Under the symbol the caption is covered; in the quiet zone it is drawn
    // in the zone's own colour. Either way part of it does not show.
    if (place.valid && ink.caption.intersects(place.quiet))
        findings |= MarkerFit::CaptionInQuietZone;
    if (param.printAxis) {
        const QRect canvasRect(0, 0, canvas.width, canvas.height);
        for (const QRect &label : {ink.yLabel, ink.xLabel}) {
            if (!canvasRect.contains(label) || (place.valid && label.intersects(place.quiet)))
                findings |= MarkerFit::AxisLabelCut;
        }
    }
    return findings;
}

// Largest value in [lowest, highest] for which `fits` holds, assuming it
// holds from `lowest` up to some value and not above; 0 when none.
template <typename Fits>
int largestFitting(int lowest, int highest, Fits fits)
{
    if (lowest > highest || !fits(lowest))
        return 0;
    int lo = lowest;        // fits
    int hi = highest + 1;   // does not fit
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

QRect symbolQuietZone(const MarkerCanvas &canvas, int symbolWidth, int symbolHeight,
                      int pixelsPerModule)
{
    const QRect symbol(canvas.centerX - symbolWidth / 2, canvas.centerY - symbolHeight / 2,
                       symbolWidth, symbolHeight);
    return symbol.adjusted(-pixelsPerModule, -pixelsPerModule, pixelsPerModule, pixelsPerModule);
}

MarkerFit checkMarkerFit(const QString &code, const CodeParam &param, const MarkerCanvas &canvas)
{
    MarkerFit fit;
    const SymbolPlace place = symbolPlace(param, param.moduleSize, canvas);
    fit.findings = symbolFindings(param, place, canvas)
        | captionFindings(code, param, param.textFontSize, place, canvas);

    if (fit.findings & (MarkerFit::symbolFindings | MarkerFit::CaptionInQuietZone)) {
        // A smaller symbol clears the circle, the lines and the caption alike.
        // Below this the symbol gets no pixel per module at all.
        int smallest = 1;
        while (smallest < 1000
               && symbolPixelsPerModule(smallest, param.encodeFormat, canvas.pixelsPerMm) < 1)
            ++smallest;
        fit.largestModuleSize = largestFitting(smallest, 1000, [&](int moduleSize) {
            const SymbolPlace p = symbolPlace(param, moduleSize, canvas);
            return p.valid && symbolFindings(param, p, canvas) == 0
                && !(captionFindings(code, param, param.textFontSize, p, canvas)
                     & MarkerFit::CaptionInQuietZone);
        });
    }
    if (fit.findings & MarkerFit::captionFindings) {
        fit.largestCaptionSize = largestFitting(1, std::max(1, param.textFontSize - 1), [&](int size) {
            return captionFindings(code, param, size, place, canvas) == 0;
        });
    }
    return fit;
}
