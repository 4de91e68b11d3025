// SPDX-License-Identifier: Apache-2.0
#include "core/render/markercomposer.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>

// Supplies the font, measurements and painting steps that build a marker in white on black. A full
// painting takes a canvas from markerPaintingCanvas() and runs circles(), caption() and
// linesAndAxes() in that order, since later steps paint over earlier ones. The steps share only
// the painter and the canvas measurements, and each sets its own pen.
QFont markerCaptionFont(int pointSize)
{
    QFont font(QStringLiteral("黑体"));
    font.setPointSize(pointSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 5.0);
    font.setWeight(75);
    return font;
}

int maxSymbolSide(const MarkerCanvas &canvas)
{
    return 3 * std::max(canvas.width, canvas.height);
}

// The default canvas gives x 317 to 1016 and y 1244 to 1333. On a canvas narrower than 700 px the
// box sticks out at the sides, so code that addresses pixels through it must cut it to the canvas
// first, as MarkerBackdrop does.
QRect markerCaptionBox(const MarkerCanvas &canvas)
{
    return QRect(canvas.centerX - 350, canvas.height - 90, 700, 90);
}

QImage markerPaintingCanvas(int width, int height)
{
    QImage rgb(width, height, QImage::Format_RGB888);
    if (rgb.isNull())
        return rgb;
    rgb.setDotsPerMeterX(markerDotsPerMeter);
    rgb.setDotsPerMeterY(markerDotsPerMeter);
    // A new QImage holds uninitialised memory, so the ground must be filled before anything is
    // painted on it.
    rgb.fill(Qt::black);
    return rgb;
}

namespace MarkerPainting {

void circles(QPainter &painter, const CodeParam &param, const MarkerCanvas &canvas)
{
    const int ppm = canvas.pixelsPerMm;
    const qreal bigRadius = (param.bigCircleDia * ppm) / 2;
    const qreal smallRadius = (param.smallCircleDia * ppm) / 2;
    const qreal innerRadius = (param.innerCircleDia * ppm) / 2;
    const int cornerOffset = param.smallCircleLocation * ppm;
    const qreal cx = canvas.centerX;
    const qreal cy = canvas.centerY;

    // The outlines are the default one-pixel black pen.
    painter.setPen(QPen());
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawEllipse(QRectF(cx - bigRadius, cy - bigRadius, 2 * bigRadius, 2 * bigRadius));

    if (param.useSmallCircle) {
        const QPointF centres[4] = {
            {cx - cornerOffset, cy - cornerOffset},
            {cx - cornerOffset, cy + cornerOffset},
            {cx + cornerOffset, cy - cornerOffset},
            {cx + cornerOffset, cy + cornerOffset},
        };
        for (const QPointF &c : centres)
            painter.drawEllipse(c, smallRadius, smallRadius);
        if (param.useInnerCircle) {
            painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
            for (const QPointF &c : centres)
                painter.drawEllipse(c, innerRadius, innerRadius);
        }
    }
    // The inner dots leave a black brush behind; this puts the white one back whichever branch
    // ran.
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
}

void caption(QPainter &painter, const QString &code, const CodeParam &param,
             const MarkerCanvas &canvas)
{
    painter.setFont(markerCaptionFont(param.textFontSize));
    // circles() leaves a black pen, and a fresh painter has one too; neither would show on the
    // black ground.
    painter.setPen(QColor(255, 255, 255, 255));
    painter.drawText(markerCaptionBox(canvas), Qt::AlignCenter, code);
}

void linesAndAxes(QPainter &painter, const CodeParam &param, const MarkerCanvas &canvas)
{
    const int lineLength = param.assistLineLength * canvas.pixelsPerMm;
    QPen linePen(Qt::white);
    // The pen's default square caps add half the width, so each line runs three pixels past its
    // end point.
    linePen.setWidth(6);
    painter.setPen(linePen);
    // These are the midpoints of the edges, not centerX and centerY, which place the circles and
    // the symbol. The two agree on the default canvas, at 667.
    const int midX = canvas.width / 2;
    const int midY = canvas.height / 2;
    painter.drawLine(midX, 0, midX, lineLength);
    painter.drawLine(0, midY, lineLength, midY);
    painter.drawLine(midX, canvas.height, midX, canvas.height - lineLength);
    painter.drawLine(canvas.width, midY, canvas.width - lineLength, midY);

    if (param.printAxis) {
        painter.setFont(markerCaptionFont(param.textFontSize));
        // The point is the left end of the text's baseline, so the glyphs rise above it. The
        // offsets are fixed and do not grow with the font size.
        painter.drawText(QPoint(midX + 20, 70), QStringLiteral("Y+"));
        painter.drawText(QPoint(canvas.width - 90, midY - 30), QStringLiteral("X+"));
    }
}

} // namespace MarkerPainting
