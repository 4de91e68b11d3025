#include "sheetdrawing.h"

#include "pdfparts.h"
#include "sheetpdf.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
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

// Texts under the markers: inside the gap, 1 mm in from the edges, clear of
// the cut marks on the edges' lines.
constexpr double captionPt = 6.0;
constexpr double captionInsetMm = 1.0;
constexpr double captionBaselineMm = 3.0;   // below the marker

// Footer: 10 mm above the page's bottom edge.
constexpr double footerMm = 10.0;
constexpr double barTickMm = 1.5;
constexpr double barWidthPt = 0.5;
constexpr double footerTextPt = 7.0;
constexpr double pageNumberPt = 8.0;

// Helvetica's advance widths (per 1000 em) of the characters used for text
// that is aligned to the right.
double helveticaWidth(const QByteArray &text, double size)
{
    int units = 0;
    for (char c : text)
        units += (c == ' ' || c == '/') ? 278 : 556;   // digits and '#' are 556
    return units * size / 1000.0;
}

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

bool plainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// The text's glyph outlines as a filled path: for text Helvetica cannot
// show, so that no font has to be embedded. Laid out with design metrics
// and drawn from each glyph's own outline, so the result does not depend on
// which sizes the thread's font engines were used at before (QPainterPath's
// addText does).
QByteArray outline(const QString &text, const QFont &font, double sizePt, double x, double baseline)
{
    // Large glyphs, scaled down: the outlines keep their precision.
    constexpr int unitsPx = 2048;
    QFont f = font;
    f.setPixelSize(unitsPx);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    QTextLayout layout(text, f);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QPainterPath path;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        const QPointF origin = positions.isEmpty() ? QPointF() : QPointF(0, positions.first().y());
        for (int i = 0; i < glyphs.size(); ++i)
            path.addPath(raw.pathForGlyph(glyphs.at(i)).translated(positions.at(i) - origin));
    }
    const double s = sizePt / unitsPx;
    QByteArray out;
    out.reserve(path.elementCount() * 16);
    const auto point = [&](const QPainterPath::Element &e) {
        return QByteArray::number(x + e.x * s, 'f', 2) + ' '
            + QByteArray::number(baseline - e.y * s, 'f', 2);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                out += "h\n";
            out += point(e) + " m\n";
            break;
        case QPainterPath::LineToElement:
            out += point(e) + " l\n";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                out += point(e) + ' ' + point(path.elementAt(i + 1)) + ' '
                    + point(path.elementAt(i + 2)) + " c\n";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!out.isEmpty())
        out += "h\nf\n";
    return out;
}

// A line of text at (x, baseline) in points: Helvetica when it can show it,
// else outlines.
QByteArray text(const QString &line, const QFont &font, double sizePt, double x, double baseline)
{
    if (plainAscii(line))
        return "BT /F1 " + num(sizePt) + " Tf " + num(x) + ' ' + num(baseline) + " Td "
            + PdfParts::textString(line) + " Tj ET\n";
    return outline(line, font, sizePt, x, baseline);
}

QByteArray segment(double x1Mm, double y1Mm, double x2Mm, double y2Mm)
{
    return num(xPt(x1Mm)) + ' ' + num(yPt(y1Mm)) + " m " + num(xPt(x2Mm)) + ' ' + num(yPt(y2Mm))
        + " l\n";
}

} // namespace

// At each corner one stroke on each edge's line, pointing away from the
// marker. Neighbours in a gap share theirs.
QByteArray marks(int cells)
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
    const double a = markOffsetMm, b = markOffsetMm + markLengthMm;
    for (int c = 0; c < cells; ++c) {
        const QRectF r = cellRectMm(c);
        for (const double x : {r.left(), r.right()}) {
            add(x, r.top() - a, x, r.top() - b);
            add(x, r.bottom() + a, x, r.bottom() + b);
        }
        for (const double y : {r.top(), r.bottom()}) {
            add(r.left() - a, y, r.left() - b, y);
            add(r.right() + a, y, r.right() + b, y);
        }
    }
    return out + "S\n";
}

QByteArray marker(int cell, const QByteArray &name)
{
    const QByteArray side = num(markerMm * pointsPerMm);
    const QRectF r = cellRectMm(cell);
    return "q " + side + " 0 0 " + side + ' ' + num(xPt(r.left())) + ' ' + num(yPt(r.bottom()))
        + " cm " + name + " Do Q\n";
}

QByteArray captions(int cell, int marker, const QString &value, const QFont &font)
{
    const QRectF r = cellRectMm(cell);
    const QByteArray index = '#' + QByteArray::number(marker + 1);
    const double right = xPt(r.right() - captionInsetMm);
    const double indexX = right - helveticaWidth(index, captionPt);
    const double left = xPt(r.left() + captionInsetMm);
    const double baseline = yPt(r.bottom() + captionBaselineMm);
    // The value stops before the index, however long it is.
    const double clipBottom = yPt(r.bottom() + gapMm - markOffsetMm);
    const double clipTop = yPt(r.bottom() + 0.5);
    QByteArray out = "q " + num(left) + ' ' + num(clipBottom) + ' '
        + num(qMax(0.0, indexX - xPt(2.0) - left)) + ' ' + num(clipTop - clipBottom) + " re W n\n";
    out += text(value, font, captionPt, left, baseline);
    out += "Q\n";
    out += "BT /F1 " + num(captionPt) + " Tf " + num(indexX) + ' ' + num(baseline) + " Td ("
        + index + ") Tj ET\n";
    return out;
}

QByteArray footer(const QString &label, const QFont &font)
{
    const double y = pageHeightMm - footerMm;
    const double x0 = leftMm, x1 = leftMm + scaleBarMm;
    QByteArray out = "q 0 G 0 g\n";
    // Butt ends: the bar's ink is exactly as long as the bar.
    out += num(barWidthPt) + " w 0 J\n" + segment(x0, y, x1, y) + "S\n";
    out += num(markWidthPt) + " w\n";
    for (int mm = 0; mm <= int(scaleBarMm); mm += 10) {
        const double h = (mm == 0 || mm == int(scaleBarMm)) ? barTickMm : barTickMm / 2;
        out += segment(x0 + mm, y - h, x0 + mm, y + h);
    }
    out += "S\n";
    out += text(label, font, footerTextPt, xPt(x1 + 3.0), yPt(y) - footerTextPt * 0.35);
    return out + "Q\n";
}

QByteArray pageNumber(int sheet, int sheets)
{
    const QByteArray number = QByteArray::number(sheet) + " / " + QByteArray::number(sheets);
    return "0 g\nBT /F1 " + num(pageNumberPt) + " Tf "
        + num(xPt(leftMm + gridWidthMm) - helveticaWidth(number, pageNumberPt)) + ' '
        + num(yPt(pageHeightMm - footerMm) - pageNumberPt * 0.35) + " Td (" + number + ") Tj ET\n";
}

} // namespace SheetDrawing
