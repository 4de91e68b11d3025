// SPDX-License-Identifier: Apache-2.0
#include "core/output/siteplanlayout.h"

#include "core/output/planlabelgrid.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The drawing around the plot, in paper millimetres.
constexpr double pad = 6.0;           // the paper's edge
constexpr double titleBlock = 20.0;   // title, legend, note, north arrow
constexpr double topRoom = 10.0;      // the Y arrow and its name
constexpr double leftRoom = 20.0;     // the Y tick texts
constexpr double rightRoom = 21.0;    // the X arrow and its name
constexpr double bottomRoom = 14.0;   // the X tick texts and the scale bar
constexpr double labelGap = 0.8;      // a square to its label: more than a cell
constexpr double cellMm = 0.5;
constexpr double labelRoomMm = 40.0;  // at most, on either side of the markers
constexpr double barMaxMm = 50.0;
constexpr double tickMinMm = 15.0;
constexpr double tickMm = 1.5;
// A label's two lines: the value's ascent, baseline to baseline, the page's descent.
constexpr double valueAscent = 0.8 * SitePlanLayout::valueFontMm;
constexpr double lineStep = 2.4;
constexpr double labelHeight = valueAscent + lineStep + 0.25 * SitePlanLayout::pageFontMm;
constexpr qint64 largestScale = 1000000000000000000LL;

QString trimmed(QString s)
{
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString plain(double v)
{
    return trimmed(QString::number(v, 'f', 3));
}

QString metres(double mm)
{
    return plain(mm / 1000.0);
}

// Multiples of `step` from `from` to `to`, at most a thousand of them.
QVector<double> multiples(double from, double to, double step)
{
    QVector<double> out;
    const double first = std::ceil(from / step) * step;
    const double count = std::min(std::floor((to - first) / step), 1000.0);
    for (int k = 0; k <= int(count); ++k)
        out.append(first + k * step);
    return out;
}

// Half the width of a square of edge `edge` turned by `deg`.
double reachOf(double edge, double deg)
{
    const double a = deg * 3.14159265358979323846 / 180.0;
    return edge / 2.0 * (std::abs(std::cos(a)) + std::abs(std::sin(a)));
}

} // namespace

struct SitePlanLayout::Site
{
    double x, y, angle;
    QString value, page;
};

qint64 SitePlanLayout::seriesAtLeast(double v)
{
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 f : {1, 2, 5})
            if (double(f * power) >= v)
                return f * power;
        if (power >= largestScale)
            return 5 * largestScale;
    }
}

qint64 SitePlanLayout::seriesAtMost(double v)
{
    qint64 best = 1;
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 f : {1, 2, 5})
            if (double(f * power) <= v)
                best = f * power;
        if (power >= largestScale)
            return best;
    }
}

double SitePlanLayout::textWidthMm(const QString &text, double fontMm)
{
    double em = 0.0;
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            continue;
        if (c.unicode() >= 0x1100)
            em += 1.0;   // CJK and the other wide scripts
        else if (QStringLiteral(" .,:;!|'()-ijlrtf").contains(c))
            em += 0.4;
        else if (c.isUpper() || c == QLatin1Char('m') || c == QLatin1Char('w'))
            em += 0.78;
        else
            em += 0.64;   // digits, other lower case
    }
    return em * fontMm;
}

QString SitePlanLayout::ratioText() const
{
    return QStringLiteral("1:%1").arg(scale);
}

QPointF SitePlanLayout::toPaper(double xMm, double yMm) const
{
    return {plot.left() + (xMm - siteLeft) / double(scale), plot.top() + (siteTop - yMm) / double(scale)};
}

SitePlanLayout SitePlanLayout::make(const MarkerPlacements &placements, const QString &tableName,
                                    double markerMm)
{
    SitePlanLayout l;
    l.markerMm = markerMm;
    QVector<Site> sites;
    sites.reserve(placements.size());
    double minX = 0, maxX = 0, minY = 0, maxY = 0, turn = 1.0, widest = 0.0;
    for (const MarkerPlacement &p : placements) {
        if (!p.hasPosition())
            continue;
        Site s{double(*p.xMm), double(*p.yMm), p.angleDeg.value_or(0.0), p.value,
               p.pdfPage ? QStringLiteral("p. %1").arg(*p.pdfPage) : QStringLiteral("p. \u2013")};
        if (sites.isEmpty()) {
            minX = maxX = s.x;
            minY = maxY = s.y;
        }
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
        turn = std::max(turn, reachOf(2.0, s.angle));
        widest = std::max({widest, textWidthMm(s.value, valueFontMm), textWidthMm(s.page, pageFontMm)});
        sites.append(s);
    }

    // The smallest N at which the drawing fits A1, either way round.
    const double roomX = std::min(widest, labelRoomMm) + labelGap;
    const double roomY = labelHeight + labelGap;
    const double chromeW = pad + leftRoom + rightRoom + pad;
    const double chromeH = pad + titleBlock + topRoom + bottomRoom + pad;
    qint64 n = 1;
    double plotW = 0, plotH = 0, reach = 0;
    for (;;) {
        l.markerEdge = std::max(markerMm / double(n), minMarkerMm);
        reach = l.markerEdge / 2.0 * turn;
        plotW = (maxX - minX) / double(n) + 2.0 * (reach + roomX);
        plotH = (maxY - minY) / double(n) + 2.0 * (reach + roomY);
        const double w = plotW + chromeW, h = plotH + chromeH;
        if ((w <= sheetLongMm && h <= sheetShortMm) || (w <= sheetShortMm && h <= sheetLongMm)
            || n >= largestScale)
            break;
        n = seriesAtLeast(double(n) + 1.0);
    }
    l.scale = n;
    const double nd = double(n);
    l.plot = QRectF(pad + leftRoom, pad + titleBlock + topRoom, plotW, plotH);
    l.siteLeft = minX - (reach + roomX) * nd;
    l.siteTop = maxY + (reach + roomY) * nd;
    l.siteRight = l.siteLeft + plotW * nd;
    l.siteBottom = l.siteTop - plotH * nd;
    l.placeLabels(sites);
    l.addAxes();
    l.addScaleBar();
    l.addTexts(sites.size(), tableName);
    return l;
}

// Squares first, then each label where it touches none of them and no label
// before it: right, left, above or below its square.
void SitePlanLayout::placeLabels(const QVector<Site> &sites)
{
    PlanLabelGrid grid(plot, cellMm);
    markers.reserve(sites.size());
    for (const Site &s : sites) {
        const QPointF c = toPaper(s.x, s.y);
        markers.append({c, s.angle});
        const double r = reachOf(markerEdge, s.angle);
        grid.take(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
    for (int i = 0; i < sites.size(); ++i) {
        const Site &s = sites.at(i);
        const QPointF c = markers.at(i).centre;
        const double r = reachOf(markerEdge, s.angle) + labelGap;
        const double w = std::max(textWidthMm(s.value, valueFontMm), textWidthMm(s.page, pageFontMm));
        const struct
        {
            QRectF box;
            Anchor anchor;
            double x;
        } candidates[] = {
            {QRectF(c.x() + r, c.y() - labelHeight / 2, w, labelHeight), Anchor::Start, c.x() + r},
            {QRectF(c.x() - r - w, c.y() - labelHeight / 2, w, labelHeight), Anchor::End, c.x() - r},
            {QRectF(c.x() - w / 2, c.y() - r - labelHeight, w, labelHeight), Anchor::Middle, c.x()},
            {QRectF(c.x() - w / 2, c.y() + r, w, labelHeight), Anchor::Middle, c.x()}};
        bool placed = false;
        for (const auto &k : candidates) {
            if (!grid.isFree(k.box))
                continue;
            grid.take(k.box);
            const double baseline = k.box.top() + valueAscent;
            labels.append({k.box, i, Text{QPointF(k.x, baseline), s.value, valueFontMm, k.anchor},
                           Text{QPointF(k.x, baseline + lineStep), s.page, pageFontMm, k.anchor}});
            placed = true;
            break;
        }
        leftOut += placed ? 0 : 1;
    }
}

// Axes along the plot's bottom and left edges, ticked in metres.
void SitePlanLayout::addAxes()
{
    const qint64 step = seriesAtLeast(tickMinMm * double(scale));
    const QPointF corner = plot.bottomLeft();
    xAxis.from = yAxis.from = corner;
    xAxis.to = QPointF(plot.right() + 8.0, corner.y());
    yAxis.to = QPointF(corner.x(), plot.top() - 7.0);
    xAxis.tickOffset = QPointF(0, tickMm);
    yAxis.tickOffset = QPointF(-tickMm, 0);
    for (const double t : multiples(siteLeft, siteRight, double(step))) {
        const double x = toPaper(t, 0).x();
        xAxis.ticks.append(QPointF(x, corner.y()));
        xAxis.tickTexts.append({QPointF(x, corner.y() + tickMm + 2.6), metres(t), axisFontMm, Anchor::Middle});
    }
    for (const double t : multiples(siteBottom, siteTop, double(step))) {
        const double y = toPaper(0, t).y();
        yAxis.ticks.append(QPointF(corner.x(), y));
        yAxis.tickTexts.append({QPointF(corner.x() - tickMm - 0.7, y + 0.9), metres(t), axisFontMm, Anchor::End});
    }
    xAxis.name = {QPointF(xAxis.to.x() + 1.0, corner.y() + 0.9), QStringLiteral("X+ (m)"), axisFontMm};
    yAxis.name = {QPointF(corner.x(), yAxis.to.y() - 1.0), QStringLiteral("Y+ (m)"), axisFontMm,
                  Anchor::Middle};
    if (siteLeft <= 0.0 && siteRight >= 0.0 && siteBottom <= 0.0 && siteTop >= 0.0)
        origin = toPaper(0, 0);
}

// The scale bar below the X tick texts: a round length a few cm long.
void SitePlanLayout::addScaleBar()
{
    const qint64 length = seriesAtMost(barMaxMm * double(scale));
    bar.siteMm = length;
    bar.bar = QRectF(plot.left(), plot.bottom() + 10.5, double(length) / double(scale), 1.5);
    bar.divisions = QString::number(length).startsWith(QLatin1Char('2')) ? 4 : 5;
    const QString lengthText = length >= 1000 ? metres(double(length)) + QStringLiteral(" m")
                                              : QStringLiteral("%1 mm").arg(length);
    bar.zero = {QPointF(bar.bar.left(), bar.bar.top() - 1.0), QStringLiteral("0"), axisFontMm,
                Anchor::Middle};
    bar.length = {QPointF(bar.bar.right(), bar.bar.top() - 1.0), lengthText, axisFontMm, Anchor::Middle};
    bar.ratio = {QPointF(bar.bar.right() + 5.0, bar.bar.bottom()), ratioText(), noteFontMm,
                 Anchor::Start, true};
}

// Title, legend and the note, their width reserved before the paper size
// the legend names is known; the paper, and the north arrow at its right.
void SitePlanLayout::addTexts(int positioned, const QString &tableName)
{
    const QString legend = markersEnlarged()
        ? QStringLiteral("Markers (%1 mm) drawn as %2 mm squares, turned as laid; value and PDF page "
                         "beside each. Printed at 100 %: %3 mm.")
              .arg(plain(markerMm), plain(markerEdge))
        : QStringLiteral("Markers: %1 mm squares to scale, turned as laid; value and PDF page beside "
                         "each. Printed at 100 %: %3 mm.")
              .arg(plain(markerMm));
    QStringList lines{QStringLiteral("Site plan ") + ratioText(), legend};
    if (leftOut > 0)
        lines << QStringLiteral("Values left out for %1 of %2 markers: they would overlap at %3; see %4")
                     .arg(leftOut)
                     .arg(positioned)
                     .arg(ratioText(), tableName.isEmpty()
                                           ? QStringLiteral("the site map table (CSV / JSON)")
                                           : tableName);
    double textW = std::max(textWidthMm(lines.at(0), titleFontMm),
                            textWidthMm(lines.at(1).arg(QStringLiteral("888 \u00d7 888")), noteFontMm));
    if (lines.size() > 2)
        textW = std::max(textW, textWidthMm(lines.at(2), noteFontMm));
    paper = QSizeF(std::max(plot.right() + rightRoom + pad, std::min(pad + textW + 12.0 + pad, sheetShortMm)),
                   plot.bottom() + bottomRoom + pad);
    lines[1] = lines.at(1).arg(
        QStringLiteral("%1 \u00d7 %2").arg(qRound(paper.width())).arg(qRound(paper.height())));
    texts.append({QPointF(pad, pad + 5.0), lines.at(0), titleFontMm, Anchor::Start, true});
    for (int i = 1; i < lines.size(); ++i)
        texts.append({QPointF(pad, pad + 5.5 + 5.0 * i), lines.at(i), noteFontMm});

    const double northX = paper.width() - pad - 3.0;
    northTip = QPointF(northX, pad + 6.5);
    northBase = QPointF(northX, pad + titleBlock - 1.0);
    north = {QPointF(northX, pad + 4.5), QStringLiteral("N"), 4.0, Anchor::Middle, true};
}
