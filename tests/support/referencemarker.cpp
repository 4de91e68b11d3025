// SPDX-License-Identifier: Apache-2.0
#include "referencemarker.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>

QImage referenceMarker(const QString &code, const QImage &symbol, const CodeParam &param,
                       const MarkerCanvas &canvas)
{
    const int ppm = canvas.pixelsPerMm;
    const qreal bigRadius = (param.bigCircleDia * ppm) / 2;
    const qreal smallRadius = (param.smallCircleDia * ppm) / 2;
    const qreal innerRadius = (param.innerCircleDia * ppm) / 2;
    const int cornerOffset = param.smallCircleLocation * ppm;
    const int lineLength = param.assistLineLength * ppm;
    const qreal cx = canvas.centerX;
    const qreal cy = canvas.centerY;

    QImage image(canvas.width, canvas.height, QImage::Format_RGB888);
    if (image.isNull())   // no memory for the canvas: nothing to draw on
        return image;
    image.setDotsPerMeterX(markerDotsPerMeter);
    image.setDotsPerMeterY(markerDotsPerMeter);
    image.fill(Qt::black);

    QPainter painter(&image);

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
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));

    painter.setFont(markerCaptionFont(param.textFontSize));
    painter.setPen(QColor(255, 255, 255, 255));
    const QRect captionRect(canvas.centerX - 350, canvas.height - 90, 700, 90);
    painter.drawText(captionRect, Qt::AlignCenter, code);

    QPen linePen(Qt::white);
    linePen.setWidth(6);
    painter.setPen(linePen);
    const int midX = canvas.width / 2;
    const int midY = canvas.height / 2;
    painter.drawLine(midX, 0, midX, lineLength);
    painter.drawLine(0, midY, lineLength, midY);
    painter.drawLine(midX, canvas.height, midX, canvas.height - lineLength);
    painter.drawLine(canvas.width, midY, canvas.width - lineLength, midY);

    if (param.printAxis) {
        painter.drawText(QPoint(midX + 20, 70), QStringLiteral("Y+"));
        painter.drawText(QPoint(canvas.width - 90, midY - 30), QStringLiteral("X+"));
    }

    painter.drawImage(QPoint(canvas.centerX - symbol.width() / 2,
                             canvas.centerY - symbol.height() / 2),
                      symbol);
    painter.end();

    if (param.backgroundColor == 0)
        image.invertPixels(QImage::InvertRgb);
    image.setDotsPerMeterX(markerPrintDotsPerMeter);
    image.setDotsPerMeterY(markerPrintDotsPerMeter);
    return image;
}
