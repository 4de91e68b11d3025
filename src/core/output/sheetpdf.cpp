// SPDX-License-Identifier: Apache-2.0
#include "core/output/sheetpdf.h"

#include "core/output/pdfparts.h"
#include "core/output/pdfxhead.h"
#include "core/output/sheetdrawing.h"
#include "core/output/writefailure.h"

namespace SheetPdf {

namespace {

// The page as PDF sees it: A4 in points, rounded as A4 is usually given.
constexpr double pageWidthPt = 595.276;
constexpr double pageHeightPt = 841.89;

// Generation 0, so object 7 becomes "7 0 R".
QByteArray ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// Six significant digits keep both lengths whole: "[ 0 0 595.276 841.89 ]".
QByteArray pageBox()
{
    return "[ 0 0 " + QByteArray::number(pageWidthPt, 'g', 6) + ' '
        + QByteArray::number(pageHeightPt, 'g', 6) + " ]";
}

// A form over the whole page, its content compressed.
QByteArray formDict(const QByteArray &resources)
{
    // Bare entries without the enclosing << >>, as the other dictionaries given to pdf.stream
    // here. The filter is named in them, so the caller has to pass data that is already deflated.
    return "/Type /XObject /Subtype /Form /BBox " + pageBox() + " /Resources " + resources
        + " /Filter /FlateDecode";
}

bool fail(QString *error, const QString &reason)
{
    // The reason is optional, the result is not: callers return fail(...) directly, with or
    // without an error string.
    if (error)
        *error = reason;
    return false;
}

} // namespace

int sheetCount(int markers)
{
    // Rounds up in integers: 12 markers give 23 / 12 = 1 sheet, 13 give 24 / 12 = 2.
    return markers <= 0 ? 0 : (markers + perSheet - 1) / perSheet;
}

Cell cellOf(int marker)
{
    // The marker counts from 0, the result from 1: marker 0 is sheet 1, cell 1, and marker 12 is
    // sheet 2, cell 1.
    return {marker / perSheet + 1, marker % perSheet + 1};
}

QRectF cellRectMm(int cell)
{
    // Cell 4 is row 1, column 1: with margins of 10 and 21 mm and a pitch of 65 mm it starts at 75
    // mm, 86 mm.
    const int row = cell / columns, column = cell % columns;
    return QRectF(leftMm + column * (markerMm + gapMm), topMm + row * (markerMm + gapMm), markerMm,
                  markerMm);
}

QRectF markerRectMm(int cell, const PrinterProfile &printer)
{
    const QRectF r = cellRectMm(cell);
    if (!printer.isCalibrated())
        return r;
    // Size and distance from the page's centre shrink or grow by the same factor. With drawX 0.99,
    // cell 0's centre moves from 40 mm to 105 - 65 * 0.99 = 40.65 mm and its width becomes 59.4
    // mm.
    const double w = markerMm * printer.drawX(), h = markerMm * printer.drawY();
    const QPointF centre(pageWidthMm / 2 + (r.center().x() - pageWidthMm / 2) * printer.drawX(),
                         pageHeightMm / 2 + (r.center().y() - pageHeightMm / 2) * printer.drawY());
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

Writer::Writer(QIODevice *device) : pdf(device) {}

bool Writer::begin(const SheetInfo &info, QString *error)
{
    if (!PdfXHead::begin(pdf, {info.title, info.created, PdfParts::setKeywords(info.setId)}, error))
        return false;
    // The font takes its object numbers from the same writer. The lambda holds this, so the Writer
    // must stay where it is while the font lives.
    font = std::make_unique<PdfGlyphFont>(info.labelFont, [this] { return pdf.reserve(); });
    printer = info.printer;
    setId = info.setId;
    footer = pdf.reserve();
    const QByteArray drawing = SheetDrawing::footer(info.scaleLabel, *font, printer, setId);
    return pdf.stream(footer, formDict("<< /Font " + font->fontResources() + " >>"), PdfParts::deflate(drawing),
                      error);
}

void Writer::startCell()
{
    // Only a page's first cell opens it; for the others the page is already being filled.
    if (markerCount % perSheet != 0)
        return;
    // Nothing may be reserved between these two calls, since writePage and finish both count on
    // the number form being object page + 1.
    page = pdf.reservePage();
    // The page number's form follows its page: finish finds it from there.
    pdf.reserve();
    // The names are bound to objects only in writePage, because which marks a page needs depends
    // on how many cells it ends up with.
    content = "q /Marks Do Q\nq /Footer Do Q\n0 g\n";
    if (!setId.isEmpty())
        content += SheetDrawing::setCode(setId, markerCount / perSheet + 1, printer);
    images.clear();
    formsOnPage.clear();
}

bool Writer::endCell(const QString &value, bool blackGround, QString *error)
{
    // Taken before the count goes up, while markerCount is still this marker's 0-based index.
    const int cell = markerCount % perSheet;
    content += SheetDrawing::captions(cell, markerCount, value, *font, printer, blackGround);
    ++markerCount;
    // Cell 11 is the last of a page. The count is raised before this, because writePage works out
    // the number of filled cells from it.
    return cell + 1 < perSheet || writePage(error);
}

bool Writer::addMarker(const QByteArray &png, const QString &value, QString *error, bool blackGround)
{
    if (!pdf.ready(error))
        return false;
    // Checked before startCell, so a PNG that cannot be used neither opens a page nor counts as a
    // marker.
    const PdfParts::MarkerImage image = PdfParts::markerImage(png);
    if (!image.valid)
        return fail(error, WriteFailure::text(WriteFailure::EncodeFailed));
    startCell();
    const int cell = markerCount % perSheet;
    // The image goes out at once; the page keeps only its name and object number.
    const int object = pdf.reserve();
    if (!pdf.stream(object, image.dict, image.data, error))
        return false;
    const QByteArray name = "/Im" + QByteArray::number(cell);
    images += ' ' + name + ' ' + ref(object);
    content += SheetDrawing::marker(cell, name, printer, blackGround);
    return endCell(value, blackGround, error);
}

bool Writer::addVectorMarker(const VectorMarker &marker, const QString &value, QString *error, bool blackGround)
{
    // Object 0 means failure, with the reason already passed to error. This too comes before a
    // page is opened.
    const PdfVectorForms::Form style = forms.styleForm(pdf, marker, error);
    if (style.object == 0)
        return false;
    startCell();
    const int cell = markerCount % perSheet;
    const int object = PdfVectorForms::valueForm(pdf, marker, error);
    if (object == 0)
        return false;
    // Markers of one style share its form, and a key may stand only once in the page's /XObject
    // dictionary.
    if (!formsOnPage.contains(style.name)) {
        formsOnPage << style.name;
        images += ' ' + style.name + ' ' + ref(style.object);
    }
    const QByteArray name = "/M" + QByteArray::number(cell);
    images += ' ' + name + ' ' + ref(object);
    // The ground comes first, since later drawing covers earlier drawing in a PDF.
    if (blackGround)
        content += SheetDrawing::blackSquare(cell, printer);
    const QRectF r = SheetDrawing::markerRectPt(cell, printer);
    content += PdfVectorForms::drawing(style.name, name, marker.style->canvas, r.left(), r.top(), r.width(),
                                       r.height());
    return endCell(value, blackGround, error);
}

bool Writer::writePage(QString *error)
{
    // Gives 1 to 12 rather than 0 to 11: 12 markers make 12 cells, 13 make 1. At least one marker
    // must have been added.
    const int cells = (markerCount - 1) % perSheet + 1;
    int marks = cells == perSheet ? fullMarks : 0;
    if (marks == 0) {
        marks = pdf.reserve();
        if (!pdf.stream(marks, formDict("<< >>"), PdfParts::deflate(SheetDrawing::marks(cells, printer)), error))
            return false;
        // Kept only after the stream is written, and only for a full page; a partly filled last
        // page gets marks of its own.
        if (cells == perSheet)
            fullMarks = marks;
    }
    const int drawing = pdf.reserve();
    // Closes the page's drawing with a form that finish has yet to write. PDF finds objects by
    // number, so the page may refer to it already.
    content += "q /Number Do Q\n";
    return pdf.stream(drawing, "/Filter /FlateDecode", PdfParts::deflate(content), error)
        && pdf.object(page,
                      "<< /Type /Page /Parent " + ref(PdfWriter::pageTreeObject) + " /MediaBox "
                          + pageBox() + " /BleedBox " + pageBox() + " /TrimBox " + pageBox() + " /Resources << /XObject << /Marks " + ref(marks)
                          + " /Footer " + ref(footer) + " /Number " + ref(page + 1) + images
                          + " >> /Font " + font->fontResources() + " >> /Contents " + ref(drawing)
                          + " >>",
                      error);
}

bool Writer::finish(QString *error)
{
    if (!pdf.ready(error))
        return false;
    // Nothing is written for a document without markers: one may still come.
    if (markerCount == 0)
        return pdf.finish(error);
    // Full pages went out in endCell: after 24 markers nothing is left, after 25 one page is.
    if (markerCount % perSheet != 0 && !writePage(error))
        return false;
    const int total = sheets();
    // Each page's number form goes into the object after the page's own. The fonts follow, since
    // these numbers are the last text drawn with the font.
    const bool numbered = pdf.forEachPage([&](int sheet, int object) {
        const QByteArray drawing = SheetDrawing::pageNumber(sheet + 1, total, *font);
        return pdf.stream(object + 1, formDict("<< /Font " + font->fontResources() + " >>"),
                          PdfParts::deflate(drawing), error);
    });
    return numbered && font->writeFonts(pdf, error) && pdf.finish(error);
}

} // namespace SheetPdf
