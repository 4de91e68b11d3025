// SPDX-License-Identifier: Apache-2.0
// Draws the window icon and the language button icon into a directory.
#include <QGuiApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include "core/i18n/fontsetup.h"

namespace {

void drawArrow(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QLineF shaft(to, from);
    QLineF wing1 = shaft;
    wing1.setLength(18);
    wing1.setAngle(shaft.angle() + 30);
    QLineF wing2 = shaft;
    wing2.setLength(18);
    wing2.setAngle(shaft.angle() - 30);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

QImage languageLogo()
{
    QImage image(234, 223, QImage::Format_RGB888);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(92);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x4e, 0x9a));
    p.drawText(QRectF(8, 4, 110, 110), Qt::AlignCenter, QStringLiteral("中"));
    p.setPen(QColor(0xc0, 0x28, 0x28));
    p.drawText(QRectF(116, 109, 110, 110), Qt::AlignCenter, QStringLiteral("A"));
    QPen pen(QColor(0x40, 0x40, 0x40), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    drawArrow(p, QPointF(125, 45), QPointF(200, 100));   // 中 → A
    drawArrow(p, QPointF(105, 180), QPointF(32, 125));   // A → 中
    return image;
}

} // namespace

// Declared by the marker part of this tool.
QImage windowIconMarker();

int main(int argc, char *argv[])
{
    // Pictures only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFontSubstitutes();
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: qira_make_resources <output directory>\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString jpg = dir.filePath(QStringLiteral("language_logo.jpg"));
    const QString png = dir.filePath(QStringLiteral("QIRA-DMCODE-LOGO.png"));
    if (!languageLogo().save(jpg, "JPG", 92)) {
        err << "cannot write " << jpg << "\n";
        return 1;
    }
    if (!windowIconMarker().save(png, "PNG")) {
        err << "cannot write " << png << "\n";
        return 1;
    }
    return 0;
}
