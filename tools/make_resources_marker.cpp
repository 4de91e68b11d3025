#include <QImage>
#include <QPainter>

// Provisional icon until the marker renderer exists: a marker-like picture.
QImage windowIconMarker()
{
    QImage image(546, 545, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(273, 272), 190, 190);
    p.setBrush(Qt::white);
    p.drawRect(170, 170, 206, 206);
    return image;
}
