// SPDX-License-Identifier: Apache-2.0
#ifndef SITEGRAPHICSVIEW_H
#define SITEGRAPHICSVIEW_H

#include <QGraphicsView>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QVector>

// The site view's plan: the wheel zooms about the cursor, a drag pans, a
// click (a press released without dragging) is reported; rulers in metres
// along the left and bottom edges, whatever is in view, and a light grid at
// their ticks. Until the operator zooms or pans it shows its content whole,
// also as that grows and as the window is resized, with no scroll bars:
// there is nothing to scroll to then.
class SiteGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit SiteGraphicsView(QWidget *parent = nullptr);

    // What "whole" is: the markers' rectangle in scene coordinates (null: none).
    void setContent(const QRectF &sceneRect);
    // Shows the content whole, and goes on doing so.
    void fitContent();
    bool followsContent() const { return following; }
    // Pixels per millimetre.
    double zoom() const { return transform().m11(); }
    // Largest and smallest zoom the wheel reaches.
    static constexpr double maxZoom = 20.0;
    double minZoom() const { return smallest; }
    // The rulers' room along the viewport's left and bottom edges, in pixels.
    int leftRuler() const;
    int bottomRuler() const;
    // Where the rulers and the axes' names cover the plan, in viewport pixels.
    QVector<QRect> rulerAreas() const;
    // Where an axis' name is written, in viewport pixels; one of rulerAreas().
    QRect axisNameArea(bool x) const;
    // The figures the Y ruler writes beside its ticks at the current view:
    // the tick's floor y in mm, the text and where it goes in viewport pixels.
    struct TickLabel
    {
        double mm;
        QString text;
        QRect rect;
    };
    QVector<TickLabel> yTickLabels() const;

signals:
    // `pixelMm`: how many millimetres a pixel is at the time.
    void clicked(const QPointF &scenePos, double pixelMm);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    static QString axisName(bool x);
    // Millimetres between ticks at the current zoom.
    double tickStep() const;
    // The highest a Y figure goes: clear below the Y name.
    int firstFigure() const;
    void showScrollBars(bool shown);

    QRectF content;
    bool following = true;
    double smallest = 1e-4;
    QPoint pressedAt;
    bool pressing = false;
    bool dragged = false;
};

#endif // SITEGRAPHICSVIEW_H
