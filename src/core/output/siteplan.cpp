// SPDX-License-Identifier: Apache-2.0
#include "core/output/siteplan.h"

#include "core/output/siteplanlayout.h"

#include <QString>

#include <cmath>

namespace SitePlan {

namespace {

using Layout = SitePlanLayout;

// Trailing zeros and a bare point go; "-0" becomes "0".
QString n(double v)
{
    QString s = QString::number(std::round(v * 1000.0) / 1000.0, 'f', 3);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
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

QLatin1String anchorName(Layout::Anchor a)
{
    return a == Layout::Anchor::Start ? QLatin1String("start")
        : a == Layout::Anchor::Middle ? QLatin1String("middle")
                                      : QLatin1String("end");
}

// x, y, size and anchor of a text as attributes.
QString placed(const Layout::Text &t)
{
    QString out = QStringLiteral(" x=\"%1\" y=\"%2\" font-size=\"%3\"")
                      .arg(n(t.at.x()), n(t.at.y()), n(t.sizeMm));
    if (t.anchor != Layout::Anchor::Start)
        out += QStringLiteral(" text-anchor=\"%1\"").arg(anchorName(t.anchor));
    if (t.bold)
        out += QLatin1String(" font-weight=\"bold\"");
    return out;
}

QString text(const Layout::Text &t, const QString &id = QString())
{
    const QString idAttribute = id.isEmpty() ? QString() : QStringLiteral(" id=\"%1\"").arg(id);
    return QStringLiteral("<text%1%2>%3</text>\n").arg(idAttribute, placed(t), escaped(t.text));
}

QString rect(const QRectF &r, const QString &more = QString())
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5/>\n")
        .arg(n(r.x()), n(r.y()), n(r.width()), n(r.height()), more);
}

void axes(QString &out, const Layout &l)
{
    out += QLatin1String("<g id=\"axes\" stroke=\"#000000\" stroke-width=\"0.25\" fill=\"none\">\n");
    const QPointF c = l.xAxis.from, xt = l.xAxis.to, yt = l.yAxis.to;
    out += QStringLiteral("<path d=\"M%1 %2H%3M%1 %2V%4\"/>\n").arg(n(c.x()), n(c.y()), n(xt.x()), n(yt.y()));
    // Arrow heads of +X and +Y.
    out += QStringLiteral("<path d=\"M%1 %2L%3 %4L%1 %5\"/>\n")
               .arg(n(xt.x() - 2.2), n(xt.y() - 1.2), n(xt.x()), n(xt.y()), n(xt.y() + 1.2));
    out += QStringLiteral("<path d=\"M%1 %2L%3 %4L%5 %2\"/>\n")
               .arg(n(yt.x() - 1.2), n(yt.y() + 2.2), n(yt.x()), n(yt.y()), n(yt.x() + 1.2));
    QString ticks;
    for (const Layout::Axis *axis : {&l.xAxis, &l.yAxis})
        for (const QPointF &t : axis->ticks)
            ticks += QStringLiteral("M%1 %2l%3 %4").arg(n(t.x()), n(t.y()), n(axis->tickOffset.x()),
                                                         n(axis->tickOffset.y()));
    if (!ticks.isEmpty())
        out += QStringLiteral("<path d=\"%1\"/>\n").arg(ticks);
    if (l.origin)
        out += QStringLiteral("<path stroke=\"#888888\" d=\"M%1 %2h6M%3 %4v6\"/>\n")
                   .arg(n(l.origin->x() - 3), n(l.origin->y()), n(l.origin->x()), n(l.origin->y() - 3));
    const QPointF b = l.northBase, t = l.northTip;
    out += QStringLiteral("<path d=\"M%1 %2V%3M%4 %5L%1 %3L%6 %5\"/>\n")
               .arg(n(b.x()), n(b.y()), n(t.y()), n(t.x() - 1.5), n(t.y() + 2.5), n(t.x() + 1.5));
    out += QLatin1String("</g>\n");
}

void scaleBar(QString &out, const Layout &l)
{
    const Layout::ScaleBar &bar = l.bar;
    out += QLatin1String("<g id=\"scale\" stroke=\"#000000\" stroke-width=\"0.15\">\n");
    out += rect(bar.bar, QStringLiteral(" id=\"scale-bar\" fill=\"#ffffff\""));
    const double part = bar.bar.width() / bar.divisions;
    for (int i = 0; i < bar.divisions; i += 2)
        out += rect(QRectF(bar.bar.left() + i * part, bar.bar.top(), part, bar.bar.height()),
                    QStringLiteral(" fill=\"#000000\""));
    out += QLatin1String("</g>\n");
}

} // namespace

QByteArray svg(const SitePlanLayout &l)
{
    QString out;
    out.reserve(8192 + l.markers.size() * 120 + l.labels.size() * 160);
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                          "width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n")
               .arg(n(l.paper.width()), n(l.paper.height()));
    out += QStringLiteral("<title>Site plan %1</title>\n").arg(l.ratioText());
    out += rect(QRectF(QPointF(0, 0), l.paper), QStringLiteral(" fill=\"#ffffff\""));
    axes(out, l);

    out += QStringLiteral("<g id=\"markers\" stroke=\"#000000\" stroke-width=\"%1\" fill=\"#aaaaaa\">\n")
               .arg(n(std::min(0.1, l.markerEdge / 10.0)));
    const QString edge = n(l.markerEdge);
    const double half = l.markerEdge / 2.0;
    for (const Layout::Marker &m : l.markers) {
        const QPointF c = m.centre;
        // Counter-clockwise on the floor (y up) is a negative SVG rotation.
        const QString turn = m.angleDeg != 0.0
            ? QStringLiteral(" transform=\"rotate(%1 %2 %3)\"").arg(n(-m.angleDeg), n(c.x()), n(c.y()))
            : QString();
        out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\"%4/>\n")
                   .arg(n(c.x() - half), n(c.y() - half), edge, turn);
    }
    out += QLatin1String("</g>\n");

    // Each label: the value, and below it the PDF page.
    out += QLatin1String("<g id=\"labels\" font-family=\"sans-serif\" fill=\"#000000\">\n");
    for (const Layout::Label &label : l.labels) {
        out += QStringLiteral("<text class=\"label\"%1>%2<tspan x=\"%3\" y=\"%4\" font-size=\"%5\">%6"
                              "</tspan></text>\n")
                   .arg(placed(label.value), escaped(label.value.text), n(label.page.at.x()),
                        n(label.page.at.y()), n(label.page.sizeMm), escaped(label.page.text));
    }
    out += QLatin1String("</g>\n");

    scaleBar(out, l);
    out += QLatin1String("<g id=\"texts\" font-family=\"sans-serif\" fill=\"#000000\">\n");
    for (const Layout::Axis *axis : {&l.xAxis, &l.yAxis}) {
        for (const Layout::Text &t : axis->tickTexts)
            out += text(t);
        out += text(axis->name);
    }
    out += text(l.north);
    out += text(l.bar.zero);
    out += text(l.bar.length, QStringLiteral("scale-length"));
    out += text(l.bar.ratio, QStringLiteral("scale-ratio"));
    static const char *const ids[] = {"title", "legend", "note"};
    for (int i = 0; i < l.texts.size(); ++i)
        out += text(l.texts.at(i), QLatin1String(ids[std::min(i, 2)]));
    out += QLatin1String("</g>\n</svg>\n");
    return out.toUtf8();
}

QByteArray svg(const MarkerPlacements &placements, const QString &tableName, double markerMm)
{
    return svg(SitePlanLayout::make(placements, tableName, markerMm));
}

} // namespace SitePlan
