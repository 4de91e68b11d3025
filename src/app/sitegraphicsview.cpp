// SPDX-License-Identifier: Apache-2.0
#include "app/sitegraphicsview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/output/siteplanlayout.h"

namespace {

// A tick every this many pixels, about.
constexpr double tickSpacingPx = 90.0;
constexpr int margin = 12;

// Metres with as many decimals as the step needs.
QString metres(double mm, double stepMm)
{
    const int decimals = stepMm >= 1000 ? 0 : stepMm >= 100 ? 1 : stepMm >= 10 ? 2 : 3;
    const QString text = QString::number(mm / 1000.0, 'f', decimals);
    // No "-0" for a tick a rounding put just below zero.
    return text.toDouble() == 0.0 ? QString::number(0.0, 'f', decimals) : text;
}

} // namespace

SiteGraphicsView::SiteGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    setDragMode(ScrollHandDrag);
    // The rulers stay at the edges: a scrolled picture is drawn again whole
    // rather than moved, which would move them too.
    setViewportUpdateMode(FullViewportUpdate);
    setOptimizationFlags(DontSavePainterState | DontAdjustForAntialiasing);
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(NoAnchor);
    setBackgroundBrush(Qt::white);
}

int SiteGraphicsView::leftRuler() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")) + 12;
}

int SiteGraphicsView::bottomRuler() const
{
    return fontMetrics().height() + 12;
}

double SiteGraphicsView::tickStep() const
{
    const double widthMm = viewport()->width() / zoom();
    // The plan's 1-2-5 steps, whole millimetres; no more ticks than fit.
    const int ticks = std::max(2, int(viewport()->width() / tickSpacingPx));
    return double(SitePlanLayout::seriesAtLeast(widthMm / ticks));
}

void SiteGraphicsView::setContent(const QRectF &sceneRect)
{
    content = sceneRect;
    if (following)
        fitContent();
}

void SiteGraphicsView::fitContent()
{
    following = true;
    // Shown whole, there is nothing to scroll to: the viewport takes their room.
    showScrollBars(false);
    // Room on the right for the values of the last column, and on top for a
    // figure of the top row's tick below the Y name.
    const int values = fontMetrics().horizontalAdvance(QStringLiteral("10000AA10000"));
    const QRect vp = viewport()->rect();
    const int top = std::max(margin, firstFigure() + fontMetrics().height() / 2 + 2);
    const QRectF area = QRectF(vp).adjusted(leftRuler() + margin, top, -margin - values, -bottomRuler() - margin);
    if (content.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    const double z = std::min({area.width() / content.width(), area.height() / content.height(), maxZoom});
    // Zoomed out to a quarter of the whole at most: further, nothing is seen.
    smallest = std::min(z / 4.0, maxZoom);
    setTransform(QTransform::fromScale(z, z));
    // The content's centre on the middle of the room the rulers leave.
    centerOn(content.center() - (area.center() - QRectF(vp).center()) / z);
}

void SiteGraphicsView::showScrollBars(bool shown)
{
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() == policy && verticalScrollBarPolicy() == policy)
        return;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void SiteGraphicsView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    event->accept();
    const double now = zoom();
    const double wanted = std::clamp(now * std::pow(1.25, delta / 120.0), smallest, maxZoom);
    if (wanted == now)
        return;
    // The point under the cursor stays under it, also as the scroll bars
    // come back and take their room from the viewport's right and bottom.
    const QPoint at = event->position().toPoint();
    const QPointF anchor = mapToScene(at);
    following = false;
    showScrollBars(true);
    setTransform(QTransform::fromScale(wanted, wanted));
    const QPoint moved = mapFromScene(anchor) - at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + moved.y());
}

void SiteGraphicsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressedAt = event->pos();
        pressing = true;
        dragged = false;
    }
    QGraphicsView::mousePressEvent(event);
}

void SiteGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    if (pressing && !dragged
        && (event->pos() - pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        dragged = true;
        following = false;
        showScrollBars(true);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void SiteGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !pressing)
        return;
    pressing = false;
    if (!dragged)
        emit clicked(mapToScene(event->pos()), 1.0 / zoom());
}

void SiteGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (following)
        fitContent();
}

void SiteGraphicsView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, Qt::white);
    const double step = tickStep();
    QPen grid(QColor(0xec, 0xec, 0xec), 0);
    painter->setPen(grid);
    QVector<QLineF> lines;
    for (double x = std::ceil(rect.left() / step) * step; x <= rect.right(); x += step)
        lines.append(QLineF(x, rect.top(), x, rect.bottom()));
    for (double y = std::ceil(rect.top() / step) * step; y <= rect.bottom(); y += step)
        lines.append(QLineF(rect.left(), y, rect.right(), y));
    painter->drawLines(lines);
    // The floor's axes through its origin.
    painter->setPen(QPen(QColor(0xa8, 0xa8, 0xa8), 0));
    if (rect.left() <= 0 && rect.right() >= 0)
        painter->drawLine(QLineF(0, rect.top(), 0, rect.bottom()));
    if (rect.top() <= 0 && rect.bottom() >= 0)
        painter->drawLine(QLineF(rect.left(), 0, rect.right(), 0));
}

QVector<QRect> SiteGraphicsView::rulerAreas() const
{
    const QRect vp = viewport()->rect();
    const QFontMetrics fm = fontMetrics();
    const int left = leftRuler(), bottom = bottomRuler();
    const int xName = fm.horizontalAdvance(axisName(true)) + 10;
    const int yName = fm.horizontalAdvance(axisName(false)) + 10;
    return {QRect(0, 0, left, vp.height()),
            QRect(left, vp.height() - bottom, vp.width() - left, bottom),
            QRect(vp.width() - xName, vp.height() - bottom - fm.height() - 4, xName, fm.height() + 4),
            QRect(left, 0, yName, fm.height() + 4)};
}

QRect SiteGraphicsView::axisNameArea(bool x) const
{
    return rulerAreas().at(x ? 2 : 3);
}

int SiteGraphicsView::firstFigure() const
{
    return axisNameArea(false).bottom() + 1 + 2;
}

QVector<SiteGraphicsView::TickLabel> SiteGraphicsView::yTickLabels() const
{
    const QRect vp = viewport()->rect();
    const QRectF seen = QRectF(mapToScene(vp.topLeft()), mapToScene(vp.bottomRight())).normalized();
    const double z = zoom();
    const double step = tickStep();
    const QFontMetrics fm = fontMetrics();
    const int left = leftRuler(), bottom = bottomRuler();
    QVector<TickLabel> labels;
    // Floor y is minus scene y. No figure beside the Y name, none cut by the
    // viewport's top or the X ruler.
    for (double y = std::ceil(-seen.bottom() / step) * step; y <= -seen.top(); y += step) {
        const int py = int(std::lround((-y - seen.top()) * z));
        const QRect rect(2, py - fm.height() / 2, left - 7 - 2, fm.height());
        if (rect.top() < firstFigure() || rect.bottom() >= vp.height() - bottom)
            continue;
        labels.append({y, metres(y, step), rect});
    }
    return labels;
}

QString SiteGraphicsView::axisName(bool x)
{
    return x ? QStringLiteral("X+ (m)") : QStringLiteral("Y+ (m)");
}

void SiteGraphicsView::drawForeground(QPainter *painter, const QRectF &)
{
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect vp = viewport()->rect();
    // The view only scales and flips: two corners span what it sees.
    const QRectF seen = QRectF(mapToScene(vp.topLeft()), mapToScene(vp.bottomRight())).normalized();
    const double z = zoom();
    const double step = tickStep();
    const int left = leftRuler(), bottom = bottomRuler();
    const QFontMetrics fm = fontMetrics();
    const QVector<QRect> areas = rulerAreas();
    painter->setFont(font());
    const QColor band(255, 255, 255, 230);
    for (const QRect &area : areas)
        painter->fillRect(area, band);
    painter->setPen(QPen(Qt::black, 0));
    painter->drawLine(left, 0, left, vp.height() - bottom);
    painter->drawLine(left, vp.height() - bottom, vp.width(), vp.height() - bottom);
    // X along the bottom: scene x is floor x.
    for (double x = std::ceil(seen.left() / step) * step; x <= seen.right(); x += step) {
        const int px = int(std::lround((x - seen.left()) * z));
        if (px <= left)
            continue;
        painter->drawLine(px, vp.height() - bottom, px, vp.height() - bottom + 5);
        const QString text = metres(x, step);
        painter->drawText(px - fm.horizontalAdvance(text) / 2, vp.height() - 4 - fm.descent(), text);
    }
    // Y up the left: floor y is minus scene y.
    for (double y = std::ceil(-seen.bottom() / step) * step; y <= -seen.top(); y += step) {
        const int py = int(std::lround((-y - seen.top()) * z));
        // None beside the Y name either, where its figure could not be.
        if (py < vp.height() - bottom && py - fm.height() / 2 >= firstFigure())
            painter->drawLine(left - 5, py, left, py);
    }
    for (const TickLabel &label : yTickLabels())
        painter->drawText(label.rect, Qt::AlignRight | Qt::AlignVCenter, label.text);
    // The axes' names in the corners they point to.
    painter->drawText(areas.at(2).left() + 4, areas.at(2).bottom() - fm.descent() - 1, axisName(true));
    painter->drawText(areas.at(3).left() + 5, areas.at(3).top() + fm.ascent() + 2, axisName(false));
    painter->restore();
}
