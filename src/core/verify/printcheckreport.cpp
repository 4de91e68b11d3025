// SPDX-License-Identifier: Apache-2.0
#include "core/verify/printcheckreport.h"

#include "core/output/outputnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rounded to `decimals` places; null when it could not be measured.
QJsonValue figure(double value, int decimals)
{
    if (!std::isfinite(value))
        return QJsonValue(QJsonValue::Null);
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value * factor) / factor;
    return rounded == 0 ? 0.0 : rounded;   // no "-0"
}

QJsonValue point(const QPointF &p, int decimals)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return QJsonValue(QJsonValue::Null);
    return QJsonArray{figure(p.x(), decimals), figure(p.y(), decimals)};
}

// A positive count or place; null for "unknown".
QJsonValue known(int value, int unknownBelow)
{
    return value < unknownBelow ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

QJsonValue grade(char letter)
{
    return letter ? QJsonValue(QString(QLatin1Char(letter))) : QJsonValue(QJsonValue::Null);
}

// A resolution stated for both axes alike is one number.
QJsonValue resolution(double x, double y)
{
    if (x <= 0 && y <= 0)
        return QJsonValue(QJsonValue::Null);
    const QJsonValue fx = x > 0 ? figure(x, 2) : QJsonValue(QJsonValue::Null);
    const QJsonValue fy = y > 0 ? figure(y, 2) : QJsonValue(QJsonValue::Null);
    if (fx == fy)
        return fx;
    return QJsonArray{fx, fy};
}

QJsonObject gradesJson(const SymbolGrades &g)
{
    return QJsonObject{{QStringLiteral("symbol_contrast"), grade(g.symbolContrast)},
                       {QStringLiteral("modulation"), grade(g.modulation)},
                       {QStringLiteral("axial_non_uniformity"), grade(g.axialNonUniformity)},
                       {QStringLiteral("grid_non_uniformity"), grade(g.gridNonUniformity)},
                       {QStringLiteral("unused_error_correction"), grade(g.unusedErrorCorrection)},
                       {QStringLiteral("fixed_pattern_damage"), grade(g.fixedPatternDamage)}};
}

// The values the grades were given for.
QJsonObject measuresJson(const SymbolGrades &g)
{
    return QJsonObject{
        {QStringLiteral("symbol_contrast"), figure(g.symbolContrastValue, 3)},
        {QStringLiteral("modulation"), figure(g.modulationValue, 3)},
        {QStringLiteral("axial_non_uniformity"), figure(g.axialNonUniformityValue, 3)},
        {QStringLiteral("grid_non_uniformity"), figure(g.gridNonUniformityValue, 3)},
        {QStringLiteral("unused_error_correction"), figure(g.unusedErrorCorrectionValue, 3)},
        {QStringLiteral("fixed_pattern_damaged_modules"), known(g.fixedPatternDamagedModules, 0)}};
}

QJsonObject markerJson(const MarkerFinding &m)
{
    return QJsonObject{{QStringLiteral("read"), m.read},
                       {QStringLiteral("value"), m.read ? QJsonValue(m.value) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("expected_value"), m.read || m.expectedValue.isEmpty()
                                                              ? QJsonValue(QJsonValue::Null)
                                                              : QJsonValue(m.expectedValue)},
                       {QStringLiteral("expected"), m.expected},
                       {QStringLiteral("center_mm"), point(m.centerMm, 3)},
                       {QStringLiteral("center_px"), point(m.centerPx, 1)},
                       {QStringLiteral("angle_deg"), figure(m.angleDeg, 3)},
                       {QStringLiteral("symbol_side_mm"), figure(m.symbolSideMm, 3)},
                       {QStringLiteral("symbol_height_mm"), figure(m.symbolHeightMm, 3)},
                       {QStringLiteral("module_mm"), figure(m.moduleMm, 3)},
                       {QStringLiteral("intended_module_mm"), figure(m.intendedModuleMm, 3)},
                       {QStringLiteral("scale_x"), figure(m.scaleX, 5)},
                       {QStringLiteral("scale_y"), figure(m.scaleY, 5)},
                       {QStringLiteral("print_growth"), figure(m.printGrowth, 3)},
                       {QStringLiteral("bit_errors"), known(m.bitErrors, 0)},
                       {QStringLiteral("modules"), known(m.modules, 1)},
                       {QStringLiteral("grades"), gradesJson(m.grades)},
                       {QStringLiteral("grade"), grade(m.grades.overall)},
                       {QStringLiteral("measures"), measuresJson(m.grades)},
                       {QStringLiteral("sheet"), known(m.sheet, 1)},
                       {QStringLiteral("cell"), known(m.cell, 1)},
                       {QStringLiteral("passed"), m.passed},
                       {QStringLiteral("problems"), QJsonArray::fromStringList(m.problems)}};
}

QJsonObject imageJson(const ImageFindings &image)
{
    QJsonArray markers;
    for (const MarkerFinding &m : image.markers)
        markers.append(markerJson(m));
    return QJsonObject{{QStringLiteral("file"), image.file},
                       {QStringLiteral("page"), known(image.page, 1)},
                       {QStringLiteral("dpi"), resolution(image.dpiX, image.dpiY)},
                       {QStringLiteral("width_px"), known(image.width, 1)},
                       {QStringLiteral("height_px"), known(image.height, 1)},
                       {QStringLiteral("scale_x"), figure(image.scaleX, 5)},
                       {QStringLiteral("scale_y"), figure(image.scaleY, 5)},
                       {QStringLiteral("rotation_deg"), figure(image.rotationDeg, 3)},
                       {QStringLiteral("problems"), QJsonArray::fromStringList(image.problems)},
                       {QStringLiteral("sheet"), image.sheet},
                       {QStringLiteral("set_id"), image.setId.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                         : QJsonValue(image.setId)},
                       {QStringLiteral("set_page"), known(image.setPage, 1)},
                       {QStringLiteral("notes"), QJsonArray::fromStringList(image.notes)},
                       {QStringLiteral("perspective"), image.perspective},
                       {QStringLiteral("markers"), markers}};
}

constexpr QRgb passedColour = qRgb(0, 170, 0);
constexpr QRgb failedColour = qRgb(220, 0, 0);
constexpr QRgb unreadColour = qRgb(230, 120, 0);

// Value, grade and the scale of both axes where known.
QString label(const MarkerFinding &m)
{
    if (!m.read) {
        const QString unread = QCoreApplication::translate("Widget", "无法读取");
        return m.expectedValue.isEmpty() ? unread : m.expectedValue + QStringLiteral("  ") + unread;
    }
    QStringList parts{m.value, m.grades.overall ? QString(QLatin1Char(m.grades.overall))
                                                : QStringLiteral("-")};
    if (std::isfinite(m.scaleX) && std::isfinite(m.scaleY))
        parts << QStringLiteral("X %1 % Y %2 %")
                     .arg(m.scaleX * 100, 0, 'f', 2)
                     .arg(m.scaleY * 100, 0, 'f', 2);
    return parts.join(QStringLiteral("  "));
}

// The label on a plate of the marker's colour under its outline, over it
// where the image ends below, inside its top where neither has room.
void drawLabel(QPainter &painter, const QString &text, const QRectF &outline, const QColor &colour,
               qreal gap, const QRectF &bounds)
{
    const QFontMetricsF metrics(painter.font());
    const qreal pad = metrics.height() / 6;
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
    QPointF at(outline.left(), outline.bottom() + gap);
    if (at.y() + size.height() > bounds.bottom())
        at.setY(outline.top() - gap - size.height());
    if (at.y() < bounds.top())
        at = outline.topLeft() + QPointF(2 * gap, 2 * gap);
    at.setX(std::clamp(at.x(), bounds.left(), std::max(bounds.left(), bounds.right() - size.width())));
    at.setY(std::clamp(at.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height())));
    const QRectF plate(at, size);
    painter.fillRect(plate, colour);
    painter.setPen(Qt::white);
    painter.drawText(plate, Qt::AlignCenter, text);
}

} // namespace

namespace PrintCheckFiles {

QByteArray json(const PrintCheckReport &report)
{
    QJsonArray images;
    for (const ImageFindings &image : report.images)
        images.append(imageJson(image));
    const QJsonObject root{
        {QStringLiteral("verdict"), report.passed ? QStringLiteral("pass") : QStringLiteral("fail")},
        {QStringLiteral("problems"), QJsonArray::fromStringList(report.problems)},
        {QStringLiteral("expected"), QJsonArray::fromStringList(report.expected)},
        {QStringLiteral("found"), QJsonArray::fromStringList(report.found)},
        {QStringLiteral("missing"), QJsonArray::fromStringList(report.missing)},
        {QStringLiteral("unreadable"), QJsonArray::fromStringList(report.unreadable)},
        {QStringLiteral("not_seen"), report.notSeen},
        {QStringLiteral("unexpected"), QJsonArray::fromStringList(report.unexpected)},
        {QStringLiteral("duplicates"), QJsonArray::fromStringList(report.duplicates)},
        {QStringLiteral("set_ids"), QJsonArray::fromStringList(report.setIds)},
        {QStringLiteral("notes"), QJsonArray::fromStringList(report.notes)},
        {QStringLiteral("indicative_note"),
         QCoreApplication::translate("Widget", "等级仅供参考：扫描图像不能代替经过校准的条码检测仪。")},
        {QStringLiteral("images"), images}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QImage annotated(const QImage &image, const ImageFindings &findings)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // Thick and large enough to see on a 600 dpi page shown whole.
    const int shortSide = std::min(out.width(), out.height());
    const qreal lineWidth = std::max(2, qRound(shortSide / 150.0));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(std::max(12, qRound(shortSide / 70.0)));

    // Crisp outlines: every pixel of the line in the verdict's colour.
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QRectF bounds(out.rect());
    for (const MarkerFinding &m : findings.markers) {
        const QColor colour(!m.read ? unreadColour : m.passed ? passedColour : failedColour);
        QPen pen(colour, lineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QRectF outline;
        if (m.symbolCorners.size() >= 3) {
            painter.drawPolygon(m.symbolCorners);
            outline = m.symbolCorners.boundingRect();
        } else {
            // Found but not outlined: a ring where it lies.
            const qreal r = font.pixelSize();
            painter.drawEllipse(m.centerPx, r, r);
            outline = QRectF(m.centerPx - QPointF(r, r), QSizeF(2 * r, 2 * r));
        }
        drawLabel(painter, label(m), outline.adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth),
                  colour, lineWidth, bounds);
    }
    painter.end();
    return out;
}

QString annotatedName(const ImageFindings &findings)
{
    QString base = OutputNames::safeFileName(QFileInfo(findings.file).completeBaseName());
    if (base.isEmpty())
        base = QStringLiteral("scan");
    if (findings.page > 0)
        base += QStringLiteral("-p") + QString::number(findings.page);
    return base + QStringLiteral("-check.png");
}

} // namespace PrintCheckFiles
