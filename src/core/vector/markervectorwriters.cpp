// SPDX-License-Identifier: Apache-2.0
#include "core/vector/markervectorwriters.h"

#include <QRectF>
#include <QTransform>

#include <charconv>
#include <cmath>

namespace {

// Glyph outlines in whole tenths of a pixel (4.5 µm on the 60 mm marker):
// finer than any printer, and no decimal points to write.
constexpr int glyphUnitsPerPixel = 10;

void integer(QByteArray &out, long long n)
{
    // Room for any 64-bit value with its sign, so to_chars cannot run out of space. It writes no
    // terminator, which is why the length comes from the end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, int(end - digits));
}

// `v` to `decimals` (0 to 3) places, trailing zeros and a leading "0" left
// off: a page holds thousands of these, so no printf.
void number(QByteArray &out, double v, int decimals)
{
    static const long long scales[] = {1, 10, 100, 1000};
    const long long scale = scales[decimals];
    // Rounding happens once, on the scaled integer, so -0.001 at two places becomes plain 0 and
    // gets no minus sign.
    long long n = std::llround(v * scale);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    long long fraction = n % scale;
    const long long whole = n / scale;
    if (whole != 0 || fraction == 0)
        integer(out, whole);
    if (fraction == 0)
        return;
    // At two places 12.5 is 1250: fraction 50 shrinks to 5 with one place left. 1.05 is 105:
    // fraction 5 keeps two places, so the padding below puts back the zero before it. The loop
    // ends because fraction is not 0 here.
    int places = decimals;
    for (; fraction % 10 == 0; --places)
        fraction /= 10;
    QByteArray digits;
    integer(digits, fraction);
    out += '.';
    for (int i = digits.size(); i < places; ++i)
        out += '0';
    out += digits;
}

void numbers(QByteArray &out, std::initializer_list<double> values, int decimals)
{
    for (double v : values) {
        number(out, v, decimals);
        out += ' ';
    }
}

// True only for the five elements addRect() makes, in its order. The fill rule is copied because
// path equality compares it too.
bool isRect(const QPainterPath &path)
{
    QPainterPath rect;
    rect.setFillRule(path.fillRule());
    rect.addRect(path.boundingRect());
    return path.elementCount() == 5 && rect == path;
}

// Path operators of `path`, fill left to the caller.
void pdfPath(QByteArray &out, const QPainterPath &path, int decimals)
{
    if (isRect(path)) {
        const QRectF r = path.boundingRect();
        numbers(out, {r.x(), r.y(), r.width(), r.height()}, decimals);
        out += "re ";
        return;
    }
    // No closing operator is written, since PDF's fill operators close open subpaths themselves.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            numbers(out, {e.x, e.y}, decimals);
            out += "m ";
        } else if (e.isLineTo()) {
            numbers(out, {e.x, e.y}, decimals);
            out += "l ";
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            // QPainterPath stores a cubic as three elements, so the second control point and the
            // end point are read ahead and then skipped.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            numbers(out, {e.x, e.y, c2.x, c2.y, end.x, end.y}, decimals);
            out += "c ";
            i += 2;
        }
    }
}

class PdfGrey
{
public:
    void set(QByteArray &out, uchar grey)
    {
        if (grey == current)
            return;
        number(out, grey / 255.0, 3);
        out += " g ";
        current = grey;
    }
    // Mirrors the fill grey of the content stream; -1 equals no uchar, so the first set() always
    // writes. Q restores the grey in the stream but not here, so a set() between q and Q has to be
    // undone by hand.
    int current = -1;
};

void pdfShapes(QByteArray &out, const QVector<VectorShape> &shapes, PdfGrey &grey)
{
    for (const VectorShape &s : shapes) {
        // Set before the glyph's q, so that its Q does not take the grey back.
        grey.set(out, s.grey);
        const QByteArray fill = s.path.fillRule() == Qt::WindingFill ? "f" : "f*";
        if (s.at.isNull()) {
            pdfPath(out, s.path, 2);
            out += fill + '\n';
            continue;
        }
        // The outline about the glyph's origin, so a repeated letter is
        // the same bytes (and deflate keeps it once).
        out += "q ";
        // Scales the tenths back to pixels and moves the origin to `at`. An outline point at 12.34
        // px is written as 123 and lands at 12.3.
        numbers(out, {1.0 / glyphUnitsPerPixel, 0, 0, 1.0 / glyphUnitsPerPixel, s.at.x(), s.at.y()}, 2);
        out += "cm ";
        pdfPath(out, QTransform::fromScale(glyphUnitsPerPixel, glyphUnitsPerPixel).map(s.path), 0);
        out += fill + " Q\n";
    }
}

QByteArray svgNumber(double v, int decimals)
{
    QByteArray out;
    number(out, v, decimals);
    return out;
}

void svgPath(QByteArray &out, const QPainterPath &path, int decimals)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || e.isLineTo()) {
            out += e.isMoveTo() ? 'M' : 'L';
            out += svgNumber(e.x, decimals) + ' ' + svgNumber(e.y, decimals);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out += 'C' + svgNumber(e.x, decimals) + ' ' + svgNumber(e.y, decimals) + ' '
                + svgNumber(c2.x, decimals) + ' ' + svgNumber(c2.y, decimals) + ' '
                + svgNumber(end.x, decimals) + ' ' + svgNumber(end.y, decimals);
            i += 2;
        }
    }
}

QByteArray svgFill(uchar grey)
{
    // The 0x100 bit forces three hex digits, and dropping the first keeps a leading zero: 0 gives
    // 100, then 00, then #000000.
    return QByteArray("#") + QByteArray::number(grey | 0x100, 16).mid(1).repeated(3);
}

void svgElement(QByteArray &out, uchar grey, const QByteArray &d, bool evenOdd = false)
{
    if (d.isEmpty())
        return;
    out += "<path fill=\"" + svgFill(grey) + '"';
    if (evenOdd)
        out += " fill-rule=\"evenodd\"";
    out += " d=\"" + d + "\"/>\n";
}

void svgShapes(QByteArray &out, const QVector<VectorShape> &shapes)
{
    for (const VectorShape &s : shapes) {
        QByteArray d;
        svgPath(d, s.path.translated(s.at), 2);
        svgElement(out, s.grey, d, s.path.fillRule() == Qt::OddEvenFill);
    }
}

// QRect(2, 3, 4, 5) becomes M2 3h4v5h-4z.
QByteArray svgRect(const QRect &r)
{
    return 'M' + QByteArray::number(r.x()) + ' ' + QByteArray::number(r.y()) + 'h'
        + QByteArray::number(r.width()) + 'v' + QByteArray::number(r.height()) + 'h'
        + QByteArray::number(-r.width()) + 'z';
}

} // namespace

// Coordinates stay in canvas pixels with y down, while PDF's default space has y up, so the matrix
// in force where this content is drawn decides which way up it appears.
QByteArray pdfContent(const MarkerStyleVector &style)
{
    QByteArray out;
    if (style.isNull())
        return out;
    PdfGrey grey;
    const QByteArray canvas = "0 0 " + QByteArray::number(style.canvas.width()) + ' '
        + QByteArray::number(style.canvas.height()) + " re ";
    out += "q ";
    grey.set(out, style.ground);
    // Filling uses up the path, so the rectangle is written again for the clip, and n ends it
    // without painting. The clip holds until Q.
    out += canvas + "f\n" + canvas + "W n\n";
    pdfShapes(out, style.shapes, grey);
    out += "Q\n";
    return out;
}

QByteArray pdfValueForm(const MarkerValueVector &value)
{
    // qCompress's zlib stream after its 4-byte length is what FlateDecode reads.
    return value.isNull() ? QByteArray() : qCompress(pdfContent(value), 6).mid(4);
}

QByteArray pdfContent(const MarkerValueVector &value)
{
    QByteArray out;
    if (value.isNull())
        return out;
    PdfGrey grey;
    pdfShapes(out, value.caption, grey);
    const SymbolVector &s = value.symbol;
    if (s.place.isEmpty())
        return out;
    const QByteArray place = QByteArray::number(s.place.x()) + ' ' + QByteArray::number(s.place.y())
        + ' ' + QByteArray::number(s.place.width()) + ' ' + QByteArray::number(s.place.height())
        + " re ";
    grey.set(out, s.light);
    out += place + "f\n";
    if (s.modules.isEmpty())
        return out;
    // The modules in module units on the whole-pixel grid: short numbers,
    // exact edges.
    out += "q ";
    // The dark grey lasts only until Q, so the grey from before is kept to bring the tracker back
    // in step afterwards.
    const int before = grey.current;
    grey.set(out, s.dark);
    // The clip rectangle is in canvas pixels, so it has to come before the matrix that switches to
    // module units.
    if (s.cut())
        out += place + "W n ";
    const QByteArray k = QByteArray::number(s.pixelsPerModule);
    // Maps module (x, y) to origin + k * (x, y): with k = 8 and origin 100, a run three modules
    // wide at column 2 covers 116 up to 140.
    out += k + " 0 0 " + k + ' ' + QByteArray::number(s.origin.x()) + ' '
        + QByteArray::number(s.origin.y()) + " cm\n";
    for (const QRect &m : s.modules)
        out += QByteArray::number(m.x()) + ' ' + QByteArray::number(m.y()) + ' '
            + QByteArray::number(m.width()) + ' ' + QByteArray::number(m.height()) + " re\n";
    out += "f Q\n";
    grey.current = before;
    return out;
}

QByteArray svgDocument(const MarkerStyleVector &style, const MarkerValueVector &value)
{
    // Only a null style stops the document; a default-constructed value adds nothing and leaves
    // just the shared shapes.
    if (style.isNull())
        return QByteArray();
    const int w = style.canvas.width();
    const int h = style.canvas.height();
    // The canvas's printed size: 1334 px is 60 mm.
    const auto mm = [](int px) { return svgNumber(px * 1000.0 / markerPrintDotsPerMeter, 2); };
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" baseProfile=\"tiny\""
                     " width=\"" + mm(w) + "mm\" height=\"" + mm(h) + "mm\" viewBox=\"0 0 "
        + QByteArray::number(w) + ' ' + QByteArray::number(h) + "\">\n";
    // SVG paints in document order, so the ground has to come first and the symbol's light place
    // before its dark modules.
    svgElement(out, style.ground, svgRect(QRect(0, 0, w, h)));
    svgShapes(out, style.shapes);
    svgShapes(out, value.caption);
    const SymbolVector &s = value.symbol;
    if (!s.place.isEmpty()) {
        svgElement(out, s.light, svgRect(s.place));
        QByteArray d;
        const int k = s.pixelsPerModule;
        // SVG Tiny 1.1 has no clipping paths, so each rectangle is cut to the place here instead
        // of by a clip as in pdfContent().
        for (const QRect &m : s.modules)
            d += svgRect(QRect(s.origin + m.topLeft() * k, m.size() * k) & s.place);
        svgElement(out, s.dark, d);
    }
    out += "</svg>\n";
    return out;
}
