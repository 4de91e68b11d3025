// SPDX-License-Identifier: Apache-2.0
#include "app/sitemarkerlayer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <cmath>

#include "app/sitegraphicsview.h"
#include "core/output/siteplan.h"
#include "core/site/sitemarkers.h"

namespace {

// Beyond these many in view a frame would take too long with the finer
// drawing; the coarser one says as much at that density.
constexpr int maxSquares = 20000;
constexpr int maxValues = 1500;
// Room a value takes beside its marker, in pixels.
constexpr double valueWidthPx = 200.0;

const QColor plainFill(0xd6, 0xd6, 0xd6);
const QColor plainLine(0x30, 0x30, 0x30);
const QColor redFill(0xe5, 0x39, 0x35);
const QColor redLine(0xa0, 0x00, 0x00);
const QColor pickedLine(0x15, 0x65, 0xc0);

constexpr double edge = SitePlan::markerEdgeMm;
constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;

bool isRed(const SiteMarkers &markers, int k)
{
    return markers.flags(markers.placedAt(k).index) != 0;
}

// Where values are already written and markers drawn, in device pixels:
// a value goes only where it covers neither.
class TakenRoom
{
public:
    bool isFree(const QRectF &r) const
    {
        for (qint64 cx = cell(r.left()); cx <= cell(r.right()); ++cx)
            for (qint64 cy = cell(r.top()); cy <= cell(r.bottom()); ++cy)
                for (const QRectF &taken : cells.value(key(cx, cy)))
                    if (taken.intersects(r))
                        return false;
        return true;
    }
    void take(const QRectF &r)
    {
        for (qint64 cx = cell(r.left()); cx <= cell(r.right()); ++cx)
            for (qint64 cy = cell(r.top()); cy <= cell(r.bottom()); ++cy)
                cells[key(cx, cy)].append(r);
    }

private:
    static qint64 cell(double v) { return qint64(std::floor(v / 64.0)); }
    static quint64 key(qint64 x, qint64 y) { return (quint64(quint32(qint32(x))) << 32) | quint32(qint32(y)); }
    QHash<quint64, QVector<QRectF>> cells;
};

} // namespace

SiteMarkerLayer::SiteMarkerLayer(const SiteMarkers &markers) : markers(markers)
{
    setFlag(ItemUsesExtendedStyleOption);
    // Presses go to the view, which pans or picks.
    setAcceptedMouseButtons(Qt::NoButton);
}

double SiteMarkerLayer::reach()
{
    return edge / 2.0 * std::sqrt(2.0);
}

QPolygonF SiteMarkerLayer::square(const QPointF &floor, double angleDeg)
{
    const double a = angleDeg * radiansPerDegree;
    const QPointF u(std::cos(a) * edge / 2, std::sin(a) * edge / 2);    // the marker's X+
    const QPointF v(-std::sin(a) * edge / 2, std::cos(a) * edge / 2);   // its Y+
    return QPolygonF({toScene(floor + u + v), toScene(floor - u + v), toScene(floor - u - v),
                      toScene(floor + u - v)});
}

void SiteMarkerLayer::markersChanged()
{
    prepareGeometryChange();
    if (markers.placedCount() == 0) {
        bounds = QRectF();
    } else {
        const QRectF e = markers.extent();
        const QRectF scene = QRectF(toScene(e.bottomLeft()), toScene(e.topRight())).normalized();
        // Values are written beside the squares, in pixels: at the least zoom
        // the view allows they reach about the site's size beyond it.
        const double room = reach() + std::max({scene.width(), scene.height(), 1000.0});
        bounds = scene.adjusted(-room, -room, room, room);
    }
    update();
}

void SiteMarkerLayer::setPicked(int index)
{
    if (index == pickedIndex)
        return;
    pickedIndex = index;
    update();
}

void SiteMarkerLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                            QWidget *widget)
{
    if (markers.placedCount() == 0)
        return;
    const QTransform t = painter->worldTransform();
    const double lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(t);
    const double side = edge * lod;
    // The markers whose square or value reaches into what is drawn.
    const double valueRoom = valueWidthPx / lod;
    const QRectF exposed = option->exposedRect.adjusted(-reach() - valueRoom, -reach(),
                                                        reach() + valueRoom, reach());
    const QRectF floorRect(toFloor(exposed.bottomLeft()), toFloor(exposed.topRight()));
    inView.clear();
    markers.placedIn(floorRect, inView);

    painter->save();
    // Drawn in device pixels: a dot stays a dot and a value stays readable.
    painter->resetTransform();
    // Dots of a few pixels where there is room, of one where thousands crowd
    // (they would merge into a block that hides the red ones).
    const QRect device = painter->viewport();
    const double spacing = std::sqrt(double(device.width()) * device.height() / std::max(1, int(inView.size())));
    plainDot = std::max({1.0, std::round(side), std::min(3.0, std::floor(spacing / 2))});
    if (side < squareFromPx || inView.size() > maxSquares)
        paintDots(painter, t);
    else
        paintSquares(painter, t, side);
    if (inView.size() <= maxValues) {
        // No value under the view's rulers.
        QVector<QRectF> keepOut;
        if (auto *view = widget ? qobject_cast<SiteGraphicsView *>(widget->parentWidget()) : nullptr) {
            for (const QRect &r : view->rulerAreas())
                keepOut.append(r);
        }
        paintValues(painter, t, side, widget ? widget->font() : painter->font(), keepOut);
    }
    paintPicked(painter, t, side);
    painter->restore();
}

double SiteMarkerLayer::dotPx(bool red) const
{
    // Red ones larger and on top, so that a few stand out among thousands.
    return red ? std::max(8.0, plainDot + 2.0) : plainDot;
}

void SiteMarkerLayer::paintDots(QPainter *painter, const QTransform &t) const
{
    // A hundred thousand dots are set as pixels of an image of the view and
    // drawn in one go: as rectangles through the painter they took most of
    // a zoomed-out frame. The few red ones are drawn on top as such.
    const QRect device = painter->viewport();
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QSize pixels = (QSizeF(device.size()) * ratio).toSize();
    if (dots.size() != pixels)
        dots = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    dots.fill(Qt::transparent);
    const int plain = std::max(1, int(std::lround(dotPx(false) * ratio)));
    const double red = dotPx(true);
    const QRgb ink = plainLine.rgba();
    uchar *const bits = dots.bits();
    const qsizetype stride = dots.bytesPerLine();
    QVector<QRectF> redDots;
    for (int k : qAsConst(inView)) {
        const QPointF c = t.map(toScene(markers.placedAt(k).floor));
        if (isRed(markers, k)) {
            redDots.append(QRectF(c.x() - red / 2, c.y() - red / 2, red, red));
            continue;
        }
        const int x0 = int(std::floor((c.x() - device.left()) * ratio - plain / 2.0 + 0.5));
        const int y0 = int(std::floor((c.y() - device.top()) * ratio - plain / 2.0 + 0.5));
        const int x1 = std::min(x0 + plain, pixels.width()), y1 = std::min(y0 + plain, pixels.height());
        for (int y = std::max(0, y0); y < y1; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            for (int x = std::max(0, x0); x < x1; ++x)
                line[x] = ink;
        }
    }
    dots.setDevicePixelRatio(ratio);
    painter->drawImage(device.topLeft(), dots);
    painter->setPen(Qt::NoPen);
    painter->setBrush(redFill);
    painter->drawRects(redDots.constData(), redDots.size());
}

void SiteMarkerLayer::paintSquares(QPainter *painter, const QTransform &t, double side) const
{
    painter->setRenderHint(QPainter::Antialiasing, inView.size() <= 5000);
    const bool ticks = side >= 12.0;
    // A grid's markers share one angle: its sine and cosine once.
    double lastAngle = std::nan("");
    QPointF u, v;
    for (int pass = 0; pass < 2; ++pass) {
        // Red ones last, on top of any they overlap.
        const bool red = pass == 1;
        painter->setPen(QPen(red ? redLine : plainLine, 1.0));
        painter->setBrush(red ? redFill : plainFill);
        for (int k : qAsConst(inView)) {
            if (isRed(markers, k) != red)
                continue;
            const SiteMarkers::Placed &m = markers.placedAt(k);
            if (m.angleDeg != lastAngle) {
                lastAngle = m.angleDeg;
                const double a = m.angleDeg * radiansPerDegree;
                // Device y grows downwards.
                u = QPointF(std::cos(a), -std::sin(a)) * (side / 2);
                v = QPointF(-std::sin(a), -std::cos(a)) * (side / 2);
            }
            const QPointF c = t.map(toScene(m.floor));
            const QPointF corners[4] = {c + u + v, c - u + v, c - u - v, c + u - v};
            painter->drawPolygon(corners, 4);
            // Towards the marker's X+: a turn by 90 degrees shows.
            if (ticks)
                painter->drawLine(c, c + u);
        }
    }
}

void SiteMarkerLayer::paintValues(QPainter *painter, const QTransform &t, double side,
                                  const QFont &font, const QVector<QRectF> &keepOut) const
{
    // The first markers of the set first: which values show does not
    // change as the plan is panned.
    QVector<int> order = inView;
    std::sort(order.begin(), order.end());
    TakenRoom taken;
    for (const QRectF &r : keepOut) {
        if (!r.isEmpty())
            taken.take(r);
    }
    for (int k : qAsConst(order)) {
        const double d = side >= squareFromPx ? side * 1.42 : dotPx(isRed(markers, k));
        const QPointF c = t.map(toScene(markers.placedAt(k).floor));
        taken.take(QRectF(c.x() - d / 2, c.y() - d / 2, d, d));
    }
    const QFontMetricsF metrics(font);
    if (font != labelFont || markers.placedCount() < labelsFor) {
        labels.clear();
        labelFont = font;
    }
    labelsFor = markers.placedCount();
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const double gap = 4.0, height = metrics.height();
    // No value is narrower than this: where not even that fits, it is not
    // laid out at all.
    const double narrowest = metrics.horizontalAdvance(QStringLiteral("000"));
    for (int k : qAsConst(order)) {
        const SiteMarkers::Placed &m = markers.placedAt(k);
        const QPointF c = t.map(toScene(m.floor));
        const double reachPx = (side >= squareFromPx ? side * 0.71 : dotPx(isRed(markers, k)) / 2) + gap;
        const double top = c.y() - height / 2;
        if (!taken.isFree(QRectF(c.x() + reachPx, top, narrowest, height))
            && !taken.isFree(QRectF(c.x() - reachPx - narrowest, top, narrowest, height)))
            continue;
        const QStaticText &text = valueLabel(k, metrics);
        // Right of the marker, or else left of it, or not at all.
        QRectF box(c.x() + reachPx, top, text.size().width(), height);
        if (!taken.isFree(box)) {
            box.moveRight(c.x() - reachPx);
            if (!taken.isFree(box))
                continue;
        }
        taken.take(box.adjusted(-2, 0, 2, 0));
        painter->setPen(isRed(markers, k) ? redLine : Qt::black);
        painter->drawStaticText(box.topLeft(), text);
    }
}

const QStaticText &SiteMarkerLayer::valueLabel(int k, const QFontMetricsF &metrics) const
{
    auto it = labels.find(k);
    if (it != labels.end())
        return *it;
    // Laid out once: a frame of a thousand values would spend most of its
    // time shaping text.
    if (labels.size() >= 10000)
        labels.clear();
    const QString &value = markers.placedAt(k).value;
    QStaticText text(value.size() > 24 ? metrics.elidedText(value, Qt::ElideRight, valueWidthPx - 8) : value);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), labelFont);
    return *labels.insert(k, text);
}

void SiteMarkerLayer::paintPicked(QPainter *painter, const QTransform &t, double side) const
{
    if (pickedIndex < 0 || pickedIndex >= markers.size())
        return;
    const int k = markers.placedOf(pickedIndex);
    if (k < 0)
        return;
    const SiteMarkers::Placed &m = markers.placedAt(k);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(pickedLine, 2.5));
    painter->setBrush(Qt::NoBrush);
    const QPointF c = t.map(toScene(m.floor));
    // A ring finds it among thousands of dots; its square outlined when drawn.
    const double ring = std::max(10.0, side * 0.85);
    painter->drawEllipse(c, ring, ring);
    if (side >= squareFromPx)
        painter->drawPolygon(t.map(square(m.floor, m.angleDeg)));
}
