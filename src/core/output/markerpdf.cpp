/*
 * Builds the marker PDF on top of a general PDF writer and counts the pages of a finished one. The
 * writer must be begun first, since that fixes the page size and the shared drawing which each
 * page refers to; pages then go out one at a time, and finishing completes the document. The free
 * write function runs that sequence for a known count, with cancelling and progress between pages.
 */
#include "markerpdf.h"

#include "devicebytes.h"
#include "pdfpagetree.h"
#include "pdfparts.h"
#include "workprogress.h"
#include "writefailure.h"

#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace MarkerPdf {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

// A calibrated printer with a factor of 1.02 gives 170.079 * 1.02, about 173.48 points; without
// calibration the edge is 170.079.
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
    if (!pdf.begin(PdfParts::documentInfo(info.title, info.created, PdfParts::setKeywords(info.setId)),
                   error))
        return false;
    // Every page draws its one image over the whole page: the same content.
    const QByteArray width = PdfParts::number(pageWidthPoints(info.printer));
    const QByteArray height = PdfParts::number(pageHeightPoints(info.printer));
    mediaBox = "[ 0 0 " + width + ' ' + height + " ]";
    // The number is kept because each page's dictionary names this one stream as its contents.
    content = pdf.reserve();
    return pdf.stream(content, QByteArray(),
                      "q\n" + width + " 0 0 " + height + " 0 0 cm\n/Im0 Do\nQ\n", error);
}

// The image is checked before numbers are reserved, so a refused one leaves no number without an
// object and the next page can follow.
bool Writer::addPage(const QByteArray &png, QString *error)
{
    if (!pdf.ready(error))
        return false;
    const PdfParts::MarkerImage image = PdfParts::markerImage(png);
    if (!image.valid)
        return fail(error, WriteFailure::text(WriteFailure::EncodeFailed));
    const int page = pdf.reservePage();
    // Reserved before the page is written, because its dictionary already refers to the image that
    // comes after it.
    const int imageObject = pdf.reserve();
    const QByteArray dict = "<< /Type /Page /Parent " + QByteArray::number(PdfWriter::pageTreeObject)
        + " 0 R /MediaBox " + mediaBox + " /Resources << /XObject << /Im0 "
        + QByteArray::number(imageObject) + " 0 R >> >> /Contents " + QByteArray::number(content)
        + " 0 R >>";
    if (!pdf.object(page, dict, error) || !pdf.stream(imageObject, image.dict, image.data, error))
        return false;
    // Counts pages whose two objects were both accepted.
    ++added;
    return true;
}

bool Writer::finish(QString *error)
{
    return pdf.finish(error);
}

// On any false return the device holds an incomplete document, which the caller has to discard,
// and bytesWritten is left unset. Unlike a direct use of the writer, one page that is not a PNG
// ends the whole document here.
bool write(QIODevice *device, const PageSource &pages, int count, const DocumentInfo &info,
           QString *error, WorkProgress *progress, qint64 *bytesWritten)
{
    Writer writer(device);
    if (!writer.begin(info, error))
        return false;
    for (int i = 0; i < count; ++i) {
        if (progress && progress->isCancelled())
            return fail(error, QStringLiteral("cancelled"));
        if (!writer.addPage(pages(i), error))
            return false;
        if (progress)
            progress->step();
    }
    if (!writer.finish(error))
        return false;
    if (bytesWritten)
        *bytesWritten = writer.bytesWritten();
    return true;
}

// The readers report trouble by throwing; the standard exceptions are turned into -1 and a reason
// here, so callers test for a negative count before comparing it.
int pageCount(QIODevice *device, QString *error)
{
    try {
        DeviceBytes bytes(device);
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
