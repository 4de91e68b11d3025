// SPDX-License-Identifier: Apache-2.0
#include "core/output/markerpdf.h"

#include "core/output/devicebytes.h"
#include "core/output/pdfpagetree.h"
#include "core/output/pdfparts.h"
#include "core/output/pdfxhead.h"
#include "core/output/writefailure.h"

#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace MarkerPdf {

namespace {

// Writes a marker PDF page by page through PdfWriter and can count the pages of a written one.
// begin() fixes the page size and boxes as text that all later pages reuse, so it has to come
// before the first page. What pages draw in common is written once, when first needed, and later
// pages refer to it by object number; only the image or value form is the page's own. Failures
// come back as false, 0 or -1, with the reason in `error`.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

// With drawX() at 1.01 the page is 170.079 * 1.01 = 171.780 pt wide.
double pageWidthPoints(const PrinterProfile &printer)
{
    return printer.isCalibrated() ? pagePoints * printer.drawX() : pagePoints;
}

double pageHeightPoints(const PrinterProfile &printer)
{
    return printer.isCalibrated() ? pagePoints * printer.drawY() : pagePoints;
}

Writer::Writer(QIODevice *device) : pdf(device) {}

bool Writer::begin(const DocumentInfo &info, QString *error)
{
    if (!PdfXHead::begin(pdf, {info.title, info.created, PdfParts::setKeywords(info.setId)}, error))
        return false;
    const double w = pageWidthPoints(info.printer), h = pageHeightPoints(info.printer);
    // The bleed is scaled with the marker, so that it prints as given.
    const double bleed = qBound(0.0, info.bleedMm, 5.0) * 72.0 / 25.4;
    // Uncalibrated, a 3 mm bleed is 8.504 pt: the media box is 170.079 + 2 * 8.504 = 187.087 pt
    // wide, and the trim box runs from 8.504 to 178.583.
    const double bx = bleed * w / pagePoints, by = bleed * h / pagePoints;
    width = PdfParts::number(w);
    height = PdfParts::number(h);
    bleedX = PdfParts::number(bx);
    bleedY = PdfParts::number(by);
    mediaWidth = PdfParts::number(w + 2 * bx);
    mediaHeight = PdfParts::number(h + 2 * by);
    const QByteArray media = "[ 0 0 " + mediaWidth + ' ' + mediaHeight + " ]";
    boxes = "/MediaBox " + media + " /BleedBox " + media + " /TrimBox [ " + bleedX + ' ' + bleedY + ' '
        + PdfParts::number(w + bx) + ' ' + PdfParts::number(h + by) + " ]";
    return true;
}

int Writer::content(bool blackGround, QString *error)
{
    // A reference into the cache, so that setting it below records the object for later pages. 0
    // means not yet written, as PDF object numbers in use start at 1.
    int &object = contents[blackGround ? 1 : 0];
    if (object != 0)
        return object;
    // Every page draws its one image over the trim box, its ground beneath
    // when there is a bleed to fill.
    const int number = pdf.reserve();
    if (!pdf.stream(number, QByteArray(),
                    ground(blackGround) + "q\n" + width + " 0 0 " + height + ' ' + bleedX + ' ' + bleedY
                        + " cm\n/Im0 Do\nQ\n",
                    error))
        return 0;
    // Recorded only after the stream was accepted, so no later page refers to content that failed
    // to be written.
    object = number;
    return object;
}

QByteArray Writer::ground(bool blackGround) const
{
    // Comparing the formatted texts is enough: without a bleed both come from the same number. The
    // fill is then left out, as the marker covers the whole page.
    if (mediaWidth == width && mediaHeight == height)
        return QByteArray();
    return QByteArray(blackGround ? "0" : "1") + " g 0 0 " + mediaWidth + ' ' + mediaHeight + " re f\n";
}

// Puts together a style form shared between pages, a drawing shared by pages of the same ground
// and canvas, and a value form of the page's own.
bool Writer::addVectorPage(const VectorMarker &marker, QString *error, bool blackGround)
{
    const PdfVectorForms::Form style = forms.styleForm(pdf, marker, error);
    if (style.object == 0)
        return false;
    const QSize canvas = marker.style->canvas;
    int drawing = 0;
    // The canvas is part of the key because the drawing's placement is worked out from its size.
    for (const auto &c : vectorContents)
        if (c.first == std::make_pair(blackGround, canvas))
            drawing = c.second;
    if (drawing == 0) {
        // The same for every page: the page's own forms go by fixed names.
        drawing = pdf.reserve();
        const QByteArray content = ground(blackGround)
            + PdfVectorForms::drawing("/V", "/M", canvas, bleedX.toDouble(), bleedY.toDouble(), width.toDouble(),
                                      height.toDouble());
        if (!pdf.stream(drawing, "/Filter /FlateDecode", PdfParts::deflate(content), error))
            return false;
        vectorContents.push_back({{blackGround, canvas}, drawing});
    }
    const int page = pdf.reservePage();
    const int value = PdfVectorForms::valueForm(pdf, marker, error);
    if (value == 0)
        return false;
    // /V and /M must match the names given to PdfVectorForms::drawing(); each page binds them to
    // its own pair of forms, which lets the drawing be shared.
    const QByteArray dict = "<< /Type /Page /Parent " + QByteArray::number(PdfWriter::pageTreeObject)
        + " 0 R " + boxes + " /Resources << /XObject << /V " + QByteArray::number(style.object) + " 0 R /M "
        + QByteArray::number(value) + " 0 R >> >> /Contents " + QByteArray::number(drawing) + " 0 R >>";
    if (!pdf.object(page, dict, error))
        return false;
    ++added;
    return true;
}

bool Writer::addPage(const QByteArray &png, QString *error, bool blackGround)
{
    // Asked first, so that a writer that can't go on gives its own reason rather than one about
    // the PNG.
    if (!pdf.ready(error))
        return false;
    // Checked before any object number is reserved, so a rejected PNG leaves no trace and the next
    // page can follow.
    const PdfParts::MarkerImage image = PdfParts::markerImage(png);
    if (!image.valid)
        return fail(error, WriteFailure::text(WriteFailure::EncodeFailed));
    const int drawing = content(blackGround, error);
    if (drawing == 0)
        return false;
    const int page = pdf.reservePage();
    const int imageObject = pdf.reserve();
    // The shared content draws /Im0, and each page's resources point that name at its own image.
    // The image object follows the page, which PDF allows since references may point forward.
    const QByteArray dict = "<< /Type /Page /Parent " + QByteArray::number(PdfWriter::pageTreeObject)
        + " 0 R " + boxes + " /Resources << /XObject << /Im0 " + QByteArray::number(imageObject)
        + " 0 R >> >> /Contents " + QByteArray::number(drawing) + " 0 R >>";
    if (!pdf.object(page, dict, error) || !pdf.stream(imageObject, image.dict, image.data, error))
        return false;
    ++added;
    return true;
}

bool Writer::finish(QString *error)
{
    return pdf.finish(error);
}

// Parsing errors arrive as exceptions and are turned into -1 here, which can't be mistaken for a
// page count.
int pageCount(QIODevice *device, QString *error)
{
    try {
        DeviceBytes bytes(device);
        // Thrown rather than returned, so that it takes the same path to a translated reason as a
        // parsing error.
        if (!bytes.isValid())
            throw std::runtime_error("the document could not be flushed");
        // A large document's pages are read on several threads; at most
        // eight, past which the readers only wait for each other.
        return PdfPageTree::countPages(bytes, std::min(QThread::idealThreadCount(), 8));
    } catch (const std::exception &e) {
        fail(error, WriteFailure::text(WriteFailure::PdfUnreadable, QString::fromLocal8Bit(e.what())));
        return -1;
    }
}

} // namespace MarkerPdf
