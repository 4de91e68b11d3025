#include "sheetpdf.h"

#include "pdfparts.h"
#include "workprogress.h"
#include "writefailure.h"

#include <QHash>
#include <QPainterPath>
#include <QSet>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <utility>

namespace SheetPdf {

namespace {

constexpr double gridWidthMm = columns * markerMm + (columns - 1) * gapMm;
constexpr double gridHeightMm = rows * markerMm + (rows - 1) * gapMm;
constexpr double leftMm = (pageWidthMm - gridWidthMm) / 2;
constexpr double topMm = (pageHeightMm - gridHeightMm) / 2;
static_assert(leftMm >= 10.0 && topMm >= 10.0, "the grid needs 10 mm margins");

// The page as PDF sees it: A4 in points, rounded as A4 is usually given.
constexpr double pageWidthPt = 595.276;
constexpr double pageHeightPt = 841.89;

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

QByteArray pdfString(const QString &ascii)
{
    QByteArray out = "(";
    for (const char c : ascii.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ')';
}

// The text's glyph outlines as a filled path: for text Helvetica cannot
// show, so that no font has to be embedded.
QByteArray outline(const QString &text, const QFont &font, double sizePt, double x, double baseline)
{
    // Large glyphs, scaled down: the outlines keep their precision.
    constexpr int unitsPx = 200;
    QFont f = font;
    f.setPixelSize(unitsPx);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    QPainterPath path;
    path.addText(QPointF(0, 0), f, text);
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
            + pdfString(line) + " Tj ET\n";
    return outline(line, font, sizePt, x, baseline);
}

QByteArray segment(double x1Mm, double y1Mm, double x2Mm, double y2Mm)
{
    return num(xPt(x1Mm)) + ' ' + num(yPt(y1Mm)) + " m " + num(xPt(x2Mm)) + ' ' + num(yPt(y2Mm))
        + " l\n";
}

// The cut marks of the first `cells` cells of a page: at each corner one
// stroke on each edge's line, pointing away from the marker. Neighbours in a
// gap share theirs.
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

// The scale bar with its ticks and label, the same on every page.
QByteArray footer(const SheetInfo &info)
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
    out += text(info.scaleLabel, info.labelFont, footerTextPt, xPt(x1 + 3.0),
                yPt(y) - footerTextPt * 0.35);
    return out + "Q\n";
}

QPDFObjectHandle form(QPDF &pdf, const QByteArray &content, const QPDFObjectHandle &resources)
{
    QPDFObjectHandle stream = PdfParts::compressedStream(pdf, content);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    QPDFObjectHandle box = QPDFObjectHandle::newArray();
    for (double v : {0.0, 0.0, pageWidthPt, pageHeightPt})
        box.appendItem(QPDFObjectHandle::newReal(v, 3));
    dict.replaceKey("/BBox", box);
    dict.replaceKey("/Resources", resources);
    return stream;
}

// Marker i's texts in cell c: value on the left, set index on the right.
QByteArray captions(int c, int i, const QString &value, const QFont &font)
{
    const QRectF r = cellRectMm(c);
    const QByteArray index = '#' + QByteArray::number(i + 1);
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

} // namespace

int sheetCount(int markers)
{
    return markers <= 0 ? 0 : (markers + perSheet - 1) / perSheet;
}

Cell cellOf(int marker)
{
    return {marker / perSheet + 1, marker % perSheet + 1};
}

QRectF cellRectMm(int cell)
{
    const int row = cell / columns, column = cell % columns;
    return QRectF(leftMm + column * (markerMm + gapMm), topMm + row * (markerMm + gapMm), markerMm,
                  markerMm);
}

bool write(QIODevice *device, const PngSource &pngs, const ValueSource &values, int count,
           const SheetInfo &info, QString *error, WorkProgress *progress, qint64 *bytesWritten)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    PdfParts::DevicePipeline out(device);
    try {
        QPDF pdf;
        pdf.emptyPDF();
        pdf.getTrailer().replaceKey("/Info", PdfParts::documentInfo(pdf, info.title, info.created));

        QPDFObjectHandle helvetica = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", helvetica);
        QPDFObjectHandle textResources = QPDFObjectHandle::newDictionary();
        textResources.replaceKey("/Font", fonts);
        QPDFObjectHandle footerForm =
            pdf.makeIndirectObject(form(pdf, footer(info), textResources));
        QHash<int, QPDFObjectHandle> markForms;   // by the number of markers on the page

        QPDFObjectHandle mediaBox = QPDFObjectHandle::newArray();
        for (double v : {0.0, 0.0, pageWidthPt, pageHeightPt})
            mediaBox.appendItem(QPDFObjectHandle::newReal(v, 3));
        const QByteArray side = num(markerMm * pointsPerMm);
        const int sheets = sheetCount(count);
        QPDFPageDocumentHelper doc(pdf);
        for (int s = 0; s < sheets; ++s) {
            const int first = s * perSheet;
            const int cells = qMin(perSheet, count - first);
            if (!markForms.contains(cells))
                markForms.insert(cells, pdf.makeIndirectObject(
                                            form(pdf, marks(cells), QPDFObjectHandle::newDictionary())));
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            xobjects.replaceKey("/Marks", markForms.value(cells));
            xobjects.replaceKey("/Footer", footerForm);
            QByteArray content = "q /Marks Do Q\nq /Footer Do Q\n0 g\n";
            for (int c = 0; c < cells; ++c) {
                const int i = first + c;
                QPDFObjectHandle image = PdfParts::markerImage(pdf, pngs, i, progress);
                if (image.isNull())
                    return fail(WriteFailure::text(WriteFailure::EncodeFailed));
                const QByteArray name = "/Im" + QByteArray::number(c);
                xobjects.replaceKey(name.toStdString(), image);
                const QRectF r = cellRectMm(c);
                content += "q " + side + " 0 0 " + side + ' ' + num(xPt(r.left())) + ' '
                    + num(yPt(r.bottom())) + " cm " + name + " Do Q\n";
                content += captions(c, i, values(i), info.labelFont);
            }
            const QByteArray pageNumber =
                QByteArray::number(s + 1) + " / " + QByteArray::number(sheets);
            content += "BT /F1 " + num(pageNumberPt) + " Tf "
                + num(xPt(leftMm + gridWidthMm) - helveticaWidth(pageNumber, pageNumberPt)) + ' '
                + num(yPt(pageHeightMm - footerMm) - pageNumberPt * 0.35) + " Td ("
                + pageNumber + ") Tj ET\n";

            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            resources.replaceKey("/Font", fonts);
            QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/MediaBox", mediaBox);
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", PdfParts::compressedStream(pdf, content));
            doc.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
        }
        if (!PdfParts::writeDocument(pdf, out, error, progress))
            return false;
    } catch (const std::exception &e) {
        return fail(PdfParts::failure(e, out, progress));
    }
    if (bytesWritten)
        *bytesWritten = out.bytes;
    return true;
}

} // namespace SheetPdf
