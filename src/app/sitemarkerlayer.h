// SPDX-License-Identifier: Apache-2.0
#ifndef SITEMARKERLAYER_H
#define SITEMARKERLAYER_H

#include <QGraphicsItem>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QPolygonF>
#include <QVector>

class QFontMetricsF;
class SiteMarkers;

// Every placed marker of the site view in one item, painted from the
// markers' grid by how large a marker shows: a dot while it is a few pixels,
// its square turned by its layout's angle once that can be seen, with a tick
// towards its X+; its value beside it wherever that covers no other marker
// or value, while no more than a screenful of them is in view. One item for
// 100,000 markers keeps a frame to the markers in view: the scene walks no
// items, and a marker costs a few bytes, not an item's.
// Scene coordinates are floor millimetres with y down (scene y = -floor y).
class SiteMarkerLayer : public QGraphicsItem
{
public:
    enum { Type = UserType + 1 };

    explicit SiteMarkerLayer(const SiteMarkers &markers);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    // The markers grew or were cleared: the extent and the drawing again.
    void markersChanged();
    // The set index drawn as picked; -1 for none.
    void setPicked(int index);
    int picked() const { return pickedIndex; }

    static QPointF toScene(const QPointF &floor) { return {floor.x(), -floor.y()}; }
    static QPointF toFloor(const QPointF &scene) { return {scene.x(), -scene.y()}; }
    // A marker's square in scene coordinates, corners counter-clockwise on
    // the floor from its X+, Y+ corner.
    static QPolygonF square(const QPointF &floor, double angleDeg);
    // Half a diagonal: how far a turned square reaches from its centre.
    static double reach();

    // The on-screen size of a marker's edge, in pixels, from which it is
    // drawn as a square rather than a dot.
    static constexpr double squareFromPx = 3.0;

private:
    // A dot's size in pixels, as paint() found it for the markers in view.
    double dotPx(bool red) const;
    void paintDots(QPainter *painter, const QTransform &t) const;
    void paintSquares(QPainter *painter, const QTransform &t, double side) const;
    // Each value beside its marker where it covers no other marker or value.
    // A placed marker's value, laid out in labelFont.
    const QStaticText &valueLabel(int k, const QFontMetricsF &metrics) const;
    // Nothing is written into `keepOut` (device pixels).
    void paintValues(QPainter *painter, const QTransform &t, double side, const QFont &font,
                     const QVector<QRectF> &keepOut) const;
    void paintPicked(QPainter *painter, const QTransform &t, double side) const;

    const SiteMarkers &markers;
    QRectF bounds;
    int pickedIndex = -1;
    mutable QVector<int> inView;   // scratch of paint()
    mutable double plainDot = 3;
    mutable QImage dots;   // the view's size, kept from frame to frame
    mutable QHash<int, QStaticText> labels;
    mutable QFont labelFont;
    mutable int labelsFor = 0;   // the placed count they were laid out for
};

#endif // SITEMARKERLAYER_H
