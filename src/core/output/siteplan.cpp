#include "siteplan.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace SitePlan {

namespace {

// Trailing zeros and a bare point go; "-0" becomes "0".
QString trim(QString s)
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

QString n(double v)
{
    return trim(QString::number(std::round(v * 1000.0) / 1000.0, 'f', 3));
}

// Text content and attribute values: XML escapes, and characters XML 1.0
// does not allow at all replaced so the file stays well-formed.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0xFFFE
                || c.unicode() == 0xFFFF)
                out += QChar(0xFFFD);
            else
                out += c;
        }
    }
    return out;
}

struct Extent
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

} // namespace

double tickStep(double span, int ticks)
{
    if (!(span > 0.0) || ticks < 1)
        return 1.0;
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    const double nice = f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0;
    return std::max(1.0, nice * power);   // whole millimetres
}

QByteArray svg(const MarkerPlacements &placements, double markerMm)
{
    const double half = markerMm / 2.0;
    // A turned square reaches half a diagonal from its centre.
    const double reach = half * std::sqrt(2.0);
    Extent e;
    bool any = false;
    for (const MarkerPlacement &p : placements) {
        if (!p.hasPosition())
            continue;
        const double x = double(*p.xMm), y = double(*p.yMm);
        if (!any) {
            e = {x, x, y, y};
            any = true;
        } else {
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
        }
    }
    e.minX -= reach;
    e.maxX += reach;
    e.minY -= reach;
    e.maxY += reach;

    const double span = std::max(e.maxX - e.minX, e.maxY - e.minY);
    const double step = tickStep(span);
    const double font = std::max(markerMm * 0.12, span / 150.0);   // axis texts
    const double tick = font * 0.6;
    // Room for the tick labels left and below, the arrows and north sign around.
    const double left = e.minX - font * 7.0;
    const double right = e.maxX + font * 7.0;
    const double bottom = e.minY - font * 4.0;
    const double top = e.maxY + font * 7.5;
    const double width = right - left;
    const double height = top - bottom;
    const double line = std::max(0.2, span / 2000.0);
    // SVG's y grows downwards: a floor point (x, y) is drawn at (x, -y).
    const auto sy = [](double y) { return -y; };

    QString out;
    out.reserve(4096 + placements.size() * 260);
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                          "width=\"%1mm\" height=\"%2mm\" viewBox=\"%3 %4 %1 %2\">\n")
               .arg(n(width), n(height), n(left), n(sy(top)));
    out += QLatin1String("<title>Site plan</title>\n");
    out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#ffffff\"/>\n")
               .arg(n(left), n(sy(top)), n(width), n(height));

    // Axes along the bottom and the left edge of the markers' extent, so
    // they stay in view wherever the site lies; the origin gets a cross when
    // it is inside.
    const double ax = e.minX, ay = e.minY;
    out += QStringLiteral("<g id=\"axes\" stroke=\"#000000\" stroke-width=\"%1\" fill=\"none\">\n")
               .arg(n(line));
    out += QStringLiteral("<path d=\"M%1 %2H%3M%1 %2V%4\"/>\n")
               .arg(n(ax), n(sy(ay)), n(e.maxX + font * 2.0), n(sy(e.maxY + font * 2.0)));
    // Arrow heads of +X and +Y.
    const double tipX = e.maxX + font * 2.0, tipY = sy(e.maxY + font * 2.0);
    out += QStringLiteral("<path d=\"M%1 %2L%3 %4L%1 %5\"/>\n")
               .arg(n(tipX - tick * 1.5), n(sy(ay) - tick), n(tipX), n(sy(ay)), n(sy(ay) + tick));
    out += QStringLiteral("<path d=\"M%1 %2L%3 %4L%5 %2\"/>\n")
               .arg(n(ax - tick), n(tipY + tick * 1.5), n(ax), n(tipY), n(ax + tick));
    QString ticks;
    for (double t = std::ceil(e.minX / step) * step; t <= e.maxX; t += step)
        ticks += QStringLiteral("M%1 %2v%3").arg(n(t), n(sy(ay)), n(tick));
    for (double t = std::ceil(e.minY / step) * step; t <= e.maxY; t += step)
        ticks += QStringLiteral("M%1 %2h%3").arg(n(ax), n(sy(t)), n(-tick));
    out += QStringLiteral("<path d=\"%1\"/>\n").arg(ticks);
    if (0.0 >= e.minX && 0.0 <= e.maxX && 0.0 >= e.minY && 0.0 <= e.maxY)
        out += QStringLiteral("<path stroke=\"#888888\" d=\"M%1 0H%2M0 %3V%4\"/>\n")
                   .arg(n(-tick * 2), n(tick * 2), n(-tick * 2), n(tick * 2));
    // North arrow above the top right corner.
    const double nx = e.maxX, ny = e.maxY + font * 3.0, nTip = sy(ny + font * 2.0);
    out += QStringLiteral("<path d=\"M%1 %2V%3M%4 %5L%1 %3L%6 %5\"/>\n")
               .arg(n(nx), n(sy(ny)), n(nTip), n(nx - tick), n(nTip + tick * 1.5), n(nx + tick));
    out += QLatin1String("</g>\n");

    out += QStringLiteral("<g id=\"axis-labels\" font-family=\"sans-serif\" font-size=\"%1\" "
                          "fill=\"#000000\">\n").arg(n(font));
    for (double t = std::ceil(e.minX / step) * step; t <= e.maxX; t += step)
        out += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(n(t), n(sy(ay) + tick + font * 1.1), n(t));
    for (double t = std::ceil(e.minY / step) * step; t <= e.maxY; t += step)
        out += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>\n")
                   .arg(n(ax - tick * 1.5), n(sy(t) + font * 0.35), n(t));
    out += QStringLiteral("<text x=\"%1\" y=\"%2\">X+ (mm)</text>\n")
               .arg(n(e.maxX + font * 2.3), n(sy(ay) + font * 0.35));
    out += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">Y+ (mm)</text>\n")
               .arg(n(ax), n(sy(e.maxY + font * 2.4)));
    out += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">N</text>\n")
               .arg(n(nx), n(sy(ny + font * 2.3)));
    out += QLatin1String("</g>\n");

    out += QStringLiteral("<g id=\"markers\" stroke=\"#000000\" stroke-width=\"%1\" "
                          "fill=\"#f2f2f2\">\n").arg(n(line));
    for (const MarkerPlacement &p : placements) {
        if (!p.hasPosition())
            continue;
        const double x = double(*p.xMm), y = sy(double(*p.yMm));
        // Counter-clockwise with y up is a negative SVG rotation.
        const QString turn = p.angleDeg && *p.angleDeg != 0.0
            ? QStringLiteral(" transform=\"rotate(%1 %2 %3)\"").arg(n(-*p.angleDeg), n(x), n(y))
            : QString();
        out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\"%4/>\n")
                   .arg(n(x - half), n(y - half), n(markerMm), turn);
    }
    out += QLatin1String("</g>\n");

    // One label per marker: the value, and below it the PDF page.
    out += QStringLiteral("<g id=\"labels\" font-family=\"sans-serif\" text-anchor=\"middle\" "
                          "fill=\"#000000\">\n");
    for (const MarkerPlacement &p : placements) {
        if (!p.hasPosition())
            continue;
        const double x = double(*p.xMm), y = sy(double(*p.yMm));
        // Sized to fit the square: about 0.6 em per character.
        const int chars = std::max(6, int(p.value.size()));
        const double size = std::min(markerMm * 0.16, markerMm * 0.9 / (0.6 * chars));
        const QString page = p.pdfPage ? QStringLiteral("p. %1").arg(*p.pdfPage)
                                       : QStringLiteral("p. \u2013");
        out += QStringLiteral("<text class=\"label\" x=\"%1\" y=\"%2\" font-size=\"%3\">%4"
                              "<tspan x=\"%1\" dy=\"1.2em\">%5</tspan></text>\n")
                   .arg(n(x), n(y - size * 0.1), n(size), escaped(p.value), page);
    }
    out += QLatin1String("</g>\n</svg>\n");
    return out.toUtf8();
}

} // namespace SitePlan
