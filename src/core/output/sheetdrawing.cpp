// SPDX-License-Identifier: Apache-2.0
#include "core/output/sheetdrawing.h"

#include "core/output/pdfglyphfont.h"
#include "core/output/pdfparts.h"
#include "core/output/printerprofile.h"
#include "core/output/sheetcode.h"
#include "core/output/sheetpdf.h"
#include "core/symbol/symbolencoder.h"

#include <QRectF>
#include <QSet>

#include <utility>

namespace SheetDrawing {

namespace {

using namespace SheetPdf;

// Cut marks: short strokes on the lines of the markers' edges, kept 1 mm off
// every corner so that, with a 5 mm gap, they end 1 mm before the next
// marker too. A cut on a mark's line gives the marker exactly.
constexpr double markOffsetMm = 1.0;
constexpr double markLengthMm = 3.0;
constexpr double markWidthPt = 0.25;
// Marks stay clear of the bars: left of 6 mm is the Y bar's strip, below
// 281.5 mm the X bar's; elsewhere they stay on the printable page.
constexpr double markLeftLimitMm = 6.0;
constexpr double markBottomLimitMm = 281.5;   // 0.5 mm above the X bar's ticks
constexpr double printableMm = 4.0;
// A mark shorter than this (a scale that leaves no room) is left out.
constexpr double shortestMarkMm = 0.5;

// Texts under the markers: inside the gap, 1 mm in from the edges, clear of
// the cut marks on the edges' lines.
constexpr double captionPt = 6.0;
constexpr double captionInsetMm = 1.0;
constexpr double captionBaselineMm = 3.0;   // below the marker
// Under a black marker, in its square's 2 mm band: 5 pt caps from 0.5 mm
// down, clear of the marker's edge.
constexpr double blackCaptionPt = 5.0;
constexpr double blackCaptionBaselineMm = 1.75;

// Footer: 10 mm above the page's bottom edge.
constexpr double footerMm = 10.0;
constexpr double barTickMm = 1.5;
constexpr double barWidthPt = 0.5;
constexpr double footerTextPt = 7.0;
constexpr double pageNumberPt = 8.0;

// The X bar: between the marks below the grid (to 280 mm) and the 50 mm
// bar's ticks (from 285.5 mm), ticks pointing up, its label after its end.
constexpr double xBarLineMm = 284.0;        // from the top
constexpr double xBarTickMm = 2.0;
// The Y bar: in the strip between the printable edge and the marks left of
// the grid (from 6 mm), ticks pointing in, its label after its end. It
// starts 3 mm above the grid so that no tick lies on a cut mark's line.
constexpr double yBarLineMm = 4.2;          // from the left
constexpr double yBarTickMm = 1.2;
constexpr double yBarTopMm = 18.0;
constexpr double barLabelPt = 5.0;          // fits the Y bar's strip
constexpr double barLabelGapMm = 2.0;

// The footer code: at least this far right, centred on the footer's line.
constexpr double setCodeLeftMm = 171.0;

// The room the X bar's label ("150 mm" at 5 pt) takes after its gap: the
// footer code keeps its quiet zone clear of it (the label font draws it
// 6.6 mm long).
constexpr double xLabelRoomMm = 7.0;

double xPt(double mm)
{
    return mm * pointsPerMm;
}

// Millimetres down from the top edge to PDF's points up from the bottom.
double yPt(double mmFromTop)
{
    return (pageHeightMm - mmFromTop) * pointsPerMm;
}

QByteArray num(double v)
{
    return PdfParts::number(v);
}

QByteArray segment(double x1Mm, double y1Mm, double x2Mm, double y2Mm)
{
    return num(xPt(x1Mm)) + ' ' + num(yPt(y1Mm)) + " m " + num(xPt(x2Mm)) + ' ' + num(yPt(y2Mm))
        + " l\n";
}

// What a length of 1 mm along each axis is drawn at.
double drawX(const PrinterProfile &printer)
{
    return printer.isCalibrated() ? printer.drawX() : 1.0;
}

double drawY(const PrinterProfile &printer)
{
    return printer.isCalibrated() ? printer.drawY() : 1.0;
}

QByteArray barLabel(double lengthMm)
{
    return QByteArray::number(qRound(lengthMm)) + " mm";
}

// A bar of `lengthMm` true millimetres from `start` along the axis with
// `step` (1 mm as drawn), ticks every 10 mm and half as long every 5 mm
// between, drawn `tick` long towards `across`.
QByteArray bar(QPointF start, QPointF step, QPointF across, double lengthMm)
{
    const QPointF end = start + step * lengthMm;
    QByteArray out = num(barWidthPt) + " w\n" + segment(start.x(), start.y(), end.x(), end.y())
        + "S\n" + num(markWidthPt) + " w\n";
    for (int k = 0; k <= qRound(lengthMm) / 5; ++k) {
        const QPointF at = start + step * (k * 5.0);
        const QPointF tip = at + across * (k % 2 == 0 ? 1.0 : 0.5);
        out += segment(at.x(), at.y(), tip.x(), tip.y());
    }
    return out + "S\n";
}

} // namespace

// At each corner one stroke on each edge's line, pointing away from the
// marker. Neighbours in a gap share theirs.
QByteArray marks(int cells, const PrinterProfile &printer)
{
    QByteArray out = num(markWidthPt) + " w 0 J 0 G\n";
    QSet<QByteArray> drawn;
    const auto add = [&](double x1, double y1, double x2, double y2) {
        // One direction, so that a shared stroke is recognised.
        if (x2 < x1 || y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const QByteArray s = segment(x1, y1, x2, y2);
        if (!drawn.contains(s)) {
            drawn.insert(s);
            out += s;
        }
    };
    const double a = markOffsetMm;
    // A mark in a gap ends 1 mm before the neighbour, whatever the printer's
    // compensation made of the gap.
    const QRectF first = markerRectMm(0, printer);
    const double gapX = qMin(markLengthMm, markerRectMm(1, printer).left() - first.right() - 2 * a);
    const double gapY = qMin(markLengthMm, markerRectMm(columns, printer).top() - first.bottom() - 2 * a);
    const auto mark = [&](double x1, double y1, double x2, double y2, double length) {
        if (length >= shortestMarkMm)
            add(x1, y1, x2, y2);
    };
    for (int c = 0; c < cells; ++c) {
        const QRectF r = markerRectMm(c, printer);
        const int row = c / columns, column = c % columns;
        const double up = row == 0 ? qMin(markLengthMm, r.top() - a - printableMm) : gapY;
        const double down =
            row == rows - 1 ? qMin(markLengthMm, markBottomLimitMm - r.bottom() - a) : gapY;
        const double left =
            column == 0 ? qMin(markLengthMm, r.left() - a - markLeftLimitMm) : gapX;
        const double right = column == columns - 1
            ? qMin(markLengthMm, pageWidthMm - printableMm - r.right() - a)
            : gapX;
        for (const double x : {r.left(), r.right()}) {
            mark(x, r.top() - a, x, r.top() - a - up, up);
            mark(x, r.bottom() + a, x, r.bottom() + a + down, down);
        }
        for (const double y : {r.top(), r.bottom()}) {
            mark(r.left() - a, y, r.left() - a - left, y, left);
            mark(r.right() + a, y, r.right() + a + right, y, right);
        }
    }
    return out + "S\n";
}

QByteArray blackSquare(int cell, const PrinterProfile &printer)
{
    const double bx = blackBleedMm * drawX(printer), by = blackBleedMm * drawY(printer);
    const QRectF square = markerRectMm(cell, printer).adjusted(-bx, -by, bx, by);
    return "0 g " + num(xPt(square.left())) + ' ' + num(yPt(square.bottom())) + ' '
        + num(square.width() * pointsPerMm) + ' ' + num(square.height() * pointsPerMm) + " re f\n";
}

QRectF markerRectPt(int cell, const PrinterProfile &printer)
{
    const QRectF r = markerRectMm(cell, printer);
    return QRectF(xPt(r.left()), yPt(r.bottom()), r.width() * pointsPerMm, r.height() * pointsPerMm);
}

QByteArray marker(int cell, const QByteArray &name, const PrinterProfile &printer, bool blackGround)
{
    const QRectF r = markerRectMm(cell, printer);
    const QByteArray out = blackGround ? blackSquare(cell, printer) : QByteArray();
    return out + "q " + num(r.width() * pointsPerMm) + " 0 0 " + num(r.height() * pointsPerMm) + ' '
        + num(xPt(r.left())) + ' ' + num(yPt(r.bottom())) + " cm " + name + " Do Q\n";
}

QByteArray captions(int cell, int marker, const QString &value, PdfGlyphFont &font,
                    const PrinterProfile &printer, bool blackGround)
{
    // Under the marker as drawn, in its gap; on black ground in white, in the
    // band its square runs into, which a neighbour's square may meet.
    const QRectF r = markerRectMm(cell, printer);
    const double gap = markerRectMm(columns, printer).top() - markerRectMm(0, printer).bottom();
    const double size = blackGround ? blackCaptionPt : captionPt;
    const QByteArray index = '#' + QByteArray::number(marker + 1);
    const double right = xPt(r.right() - captionInsetMm);
    const double indexX = right - font.textWidth(QString::fromLatin1(index), size);
    const double left = xPt(r.left() + captionInsetMm);
    const double baseline = yPt(r.bottom() + (blackGround ? blackCaptionBaselineMm : captionBaselineMm));
    // The value stops before the index, however long it is.
    const double clipBottom =
        yPt(r.bottom() + (blackGround ? blackBleedMm * drawY(printer) : gap - markOffsetMm));
    const double clipTop = yPt(r.bottom() + (blackGround ? 0.3 : 0.5));
    QByteArray out = QByteArray(blackGround ? "q 1 g\n" : "") + "q " + num(left) + ' ' + num(clipBottom) + ' '
        + num(qMax(0.0, indexX - xPt(2.0) - left)) + ' ' + num(clipTop - clipBottom) + " re W n\n";
    out += font.showText(value, size, left, baseline);
    out += "Q\n";
    out += font.showText(QString::fromLatin1(index), size, indexX, baseline);
    return blackGround ? out + "Q\n" : out;
}

QByteArray footer(const QString &label, PdfGlyphFont &font, const PrinterProfile &printer,
                  const QString &setId)
{
    const double sx = drawX(printer), sy = drawY(printer);
    const double y = pageHeightMm - footerMm;
    const double x0 = leftMm, x1 = leftMm + scaleBarMm * sx;
    QByteArray out = "q 0 G 0 g\n";
    // Butt ends: the bar's ink is exactly as long as the bar.
    out += num(barWidthPt) + " w 0 J\n" + segment(x0, y, x1, y) + "S\n";
    out += num(markWidthPt) + " w\n";
    for (int mm = 0; mm <= int(scaleBarMm); mm += 10) {
        const double h = (mm == 0 || mm == int(scaleBarMm)) ? barTickMm : barTickMm / 2;
        out += segment(x0 + mm * sx, y - h, x0 + mm * sx, y + h);
    }
    out += "S\n";
    out += font.showText(label, footerTextPt, xPt(x1 + 3.0), yPt(y) - footerTextPt * 0.35);

    out += bar(QPointF(x0, xBarLineMm), QPointF(sx, 0), QPointF(0, -xBarTickMm), xBarMm);
    out += font.showText(QString::fromLatin1(barLabel(xBarMm)), barLabelPt,
                     xPt(x0 + xBarMm * sx + barLabelGapMm), yPt(xBarLineMm));

    out += bar(QPointF(yBarLineMm, yBarTopMm), QPointF(0, sy), QPointF(yBarTickMm, 0), yBarMm);
    // Turned to read upwards, its glyphs between the strip's edges.
    const QString yLabel = QString::fromLatin1(barLabel(yBarMm));
    const double yLabelEnd =
        yBarTopMm + yBarMm * sy + barLabelGapMm + font.textWidth(yLabel, barLabelPt) / pointsPerMm;
    out += font.showText(yLabel, barLabelPt, xPt(yBarLineMm + yBarTickMm), yPt(yLabelEnd), true);

    if (!setId.isEmpty()) {
        // Ends where the code's quiet zone begins.
        const QString set = QStringLiteral("Set ") + setId;
        const double end = xPt(setCodeRectMm(printer).left() - SheetCode::quietMm);
        out += font.showText(set, footerTextPt, end - font.textWidth(set, footerTextPt), yPt(y) - footerTextPt * 0.35);
    }
    return out + "Q\n";
}

QRectF setCodeRectMm(const PrinterProfile &printer)
{
    const double labelEnd = leftMm + xBarMm * drawX(printer) + barLabelGapMm + xLabelRoomMm;
    const double left = qMax(setCodeLeftMm, labelEnd + SheetCode::quietMm);
    const double centre = pageHeightMm - footerMm;
    return QRectF(left, centre - SheetCode::sideMm / 2, SheetCode::sideMm, SheetCode::sideMm);
}

QByteArray setCode(const QString &setId, int sheet, const PrinterProfile &printer)
{
    const SymbolModules symbol = encodeModules(SheetCode::text(setId, sheet), SheetCode::encodeFormat);
    if (symbol.isNull())
        return QByteArray();
    // In module units from the symbol's bottom left; each row's dark runs
    // one rectangle, all filled as one path (no seams between them).
    const QRectF r = setCodeRectMm(printer);
    const QImage &m = symbol.image;
    QByteArray out = "q 0 g " + num(SheetCode::moduleMm * pointsPerMm) + " 0 0 "
        + num(SheetCode::moduleMm * pointsPerMm) + ' ' + num(xPt(r.left())) + ' '
        + num(yPt(r.bottom())) + " cm\n";
    for (int row = 0; row < m.height(); ++row) {
        const uchar *line = m.constScanLine(row);
        for (int x = 0; x < m.width();) {
            if (line[x] >= 128) {
                ++x;
                continue;
            }
            int end = x;
            while (end < m.width() && line[end] < 128)
                ++end;
            out += QByteArray::number(x) + ' ' + QByteArray::number(m.height() - 1 - row) + ' '
                + QByteArray::number(end - x) + " 1 re\n";
            x = end;
        }
    }
    return out + "f Q\n";
}

QByteArray pageNumber(int sheet, int sheets, PdfGlyphFont &font)
{
    const QString number = QStringLiteral("%1 / %2").arg(sheet).arg(sheets);
    return "0 g\n"
        + font.showText(number, pageNumberPt, xPt(leftMm + gridWidthMm) - font.textWidth(number, pageNumberPt),
                    yPt(pageHeightMm - footerMm) - pageNumberPt * 0.35);
}

} // namespace SheetDrawing
