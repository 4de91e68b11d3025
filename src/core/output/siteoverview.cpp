// SPDX-License-Identifier: Apache-2.0
#include "core/output/siteoverview.h"

#include "core/output/siteplanlayout.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SiteOverview {

namespace {

using Layout = SitePlanLayout;

// Texts at whole pixel sizes, drawn untransformed so they stay crisp.
void drawText(QPainter &painter, const Layout::Text &t, double k, const QFont &base)
{
    QFont font = base;
    font.setPixelSize(std::max(1, qRound(t.sizeMm * k)));
    font.setBold(t.bold);
    const QFontMetricsF metrics(font, painter.device());
    const double w = metrics.horizontalAdvance(t.text);
    double x = t.at.x() * k;
    if (t.anchor == Layout::Anchor::Middle)
        x -= w / 2.0;
    else if (t.anchor == Layout::Anchor::End)
        x -= w;
    painter.save();
    painter.resetTransform();
    painter.setFont(font);
    painter.drawText(QPointF(x, t.at.y() * k), t.text);
    painter.restore();
}

void drawAxes(QPainter &painter, const Layout &l)
{
    const QPointF c = l.xAxis.from, xt = l.xAxis.to, yt = l.yAxis.to;
    painter.drawLine(c, xt);
    painter.drawLine(c, yt);
    const QPointF xHead[] = {xt + QPointF(-2.2, -1.2), xt, xt + QPointF(-2.2, 1.2)};
    const QPointF yHead[] = {yt + QPointF(-1.2, 2.2), yt, yt + QPointF(1.2, 2.2)};
    painter.drawPolyline(xHead, 3);
    painter.drawPolyline(yHead, 3);
    for (const Layout::Axis *axis : {&l.xAxis, &l.yAxis})
        for (const QPointF &t : axis->ticks)
            painter.drawLine(t, t + axis->tickOffset);
    const QPointF b = l.northBase, t = l.northTip;
    painter.drawLine(b, t);
    const QPointF northHead[] = {t + QPointF(-1.5, 2.5), t, t + QPointF(1.5, 2.5)};
    painter.drawPolyline(northHead, 3);
    if (l.origin) {
        painter.save();
        painter.setPen(QPen(QColor(0x88, 0x88, 0x88), painter.pen().widthF()));
        painter.drawLine(*l.origin - QPointF(3, 0), *l.origin + QPointF(3, 0));
        painter.drawLine(*l.origin - QPointF(0, 3), *l.origin + QPointF(0, 3));
        painter.restore();
    }
}

void drawMarkers(QPainter &painter, const Layout &l, double k)
{
    painter.save();
    painter.setPen(QPen(Qt::black, std::max(std::min(0.1, l.markerEdge / 10.0), 1.0 / k)));
    painter.setBrush(QColor(0xaa, 0xaa, 0xaa));
    const double half = l.markerEdge / 2.0;
    for (const Layout::Marker &m : l.markers) {
        // Counter-clockwise on the floor is clockwise with y down.
        const double a = -m.angleDeg * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(a) * half, sn = std::sin(a) * half;
        const QPointF c = m.centre;
        const QPointF corners[] = {c + QPointF(-cs + sn, -sn - cs), c + QPointF(cs + sn, sn - cs),
                                   c + QPointF(cs - sn, sn + cs), c + QPointF(-cs - sn, -sn + cs)};
        painter.drawPolygon(corners, 4);
    }
    painter.restore();
}

void drawScaleBar(QPainter &painter, const Layout &l)
{
    const Layout::ScaleBar &bar = l.bar;
    painter.save();
    painter.setPen(QPen(Qt::black, 0.15));
    painter.setBrush(Qt::white);
    painter.drawRect(bar.bar);
    painter.setBrush(Qt::black);
    const double part = bar.bar.width() / bar.divisions;
    for (int i = 0; i < bar.divisions; i += 2)
        painter.drawRect(QRectF(bar.bar.left() + i * part, bar.bar.top(), part, bar.bar.height()));
    painter.restore();
}

} // namespace

double pixelsPerMm(const QSizeF &paperMm)
{
    const double longest = std::max({paperMm.width(), paperMm.height(), 1.0});
    const double k = std::min(maxDpi / 25.4, double(maxSidePx) / longest);
    return std::floor(k * 1000.0) / 1000.0;
}

QImage image(const SitePlanLayout &l)
{
    const double k = pixelsPerMm(l.paper);
    const int w = std::clamp(int(std::floor(l.paper.width() * k)), 1, maxSidePx);
    const int h = std::clamp(int(std::floor(l.paper.height() * k)), 1, maxSidePx);
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(k, k);
        painter.setPen(QPen(Qt::black, std::max(0.25, 1.0 / k)));
        drawAxes(painter, l);
        drawMarkers(painter, l, k);
        drawScaleBar(painter, l);
        QFont font(QStringLiteral("黑体"));
        font.setStyleHint(QFont::SansSerif);
        painter.setPen(Qt::black);
        for (const Layout::Label &label : l.labels) {
            drawText(painter, label.value, k, font);
            drawText(painter, label.page, k, font);
        }
        for (const Layout::Axis *axis : {&l.xAxis, &l.yAxis}) {
            for (const Layout::Text &t : axis->tickTexts)
                drawText(painter, t, k, font);
            drawText(painter, axis->name, k, font);
        }
        for (const Layout::Text *t : {&l.north, &l.bar.zero, &l.bar.length, &l.bar.ratio})
            drawText(painter, *t, k, font);
        for (const Layout::Text &t : l.texts)
            drawText(painter, t, k, font);
    }
    QImage grey = canvas.convertToFormat(QImage::Format_Grayscale8);
    const int dotsPerMetre = qRound(k * 1000.0);
    grey.setDotsPerMeterX(dotsPerMetre);
    grey.setDotsPerMeterY(dotsPerMetre);
    return grey;
}

QByteArray png(const SitePlanLayout &layout, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // For PNG the "quality" is the deflate level: 50 is level 4, about half
    // the time of the default for a few per cent more bytes.
    writer.setQuality(50);
    if (!writer.write(image(layout))) {
        if (error)
            *error = writer.errorString();
        return QByteArray();
    }
    return bytes;
}

} // namespace SiteOverview
