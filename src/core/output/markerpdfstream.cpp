/*
 * Writes a PDF of square marker pages straight to a device, with fixed object numbers and a table
 * of offsets. All output goes through put(), which counts the bytes, and objectStart() notes that
 * count as the offset of the object about to be written. The calls must come in the order begin,
 * pages, finish: the page tree and the cross-reference table come last because they need the page
 * count and the offsets. A page's image is not kept once it is written.
 */
#include "markerpdfstream.h"

#include "markerpng.h"
#include "pdfparts.h"
#include "writefailure.h"

#include <QIODevice>

namespace {

// Fixed object numbers; page i has its page object at firstPage + 2i and
// its image right after it.
constexpr int catalogObject = 1;
// The numbers 1 to 4 are also spelled out in the dictionaries below, as in "/Pages 2 0 R" and
// "/Contents 4 0 R", so both have to change together.
constexpr int pagesObject = 2;
constexpr int infoObject = 3;
constexpr int contentObject = 4;
constexpr int firstPage = 5;

// Page 0 is object 5 with its image in 6; page 3 is object 11 with its image in 12.
int pageObject(int page) { return firstPage + 2 * page; }

// A text string as UTF-16BE with its byte-order mark, hex-coded: holds any
// title without escaping rules.
QByteArray textString(const QString &text)
{
    QByteArray utf16("\xFE\xFF", 2);
    // Goes by UTF-16 units, high byte first, so surrogate pairs come out right: "A" becomes
    // <FEFF0041>.
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xff));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

MarkerPdfStream::MarkerPdfStream(QIODevice *device) : device(device) {}

// A short or refused write sets failed for good. Later calls then write nothing, since after a gap
// the byte count would no longer match the positions in the file.
bool MarkerPdfStream::put(const QByteArray &data, QString *error)
{
    if (failed)
        return fail(error, WriteFailure::text(WriteFailure::WriteFailed, device->errorString()));
    if (device->write(data) != data.size()) {
        failed = true;
        return fail(error, WriteFailure::text(WriteFailure::WriteFailed, device->errorString()));
    }
    bytes += data.size();
    return true;
}

// Object n has its offset in slot n - 1. The text returned must be the next thing put, or the
// offset is wrong, so two objects cannot be started before the first is written.
QByteArray MarkerPdfStream::objectStart(int number)
{
    if (offsets.size() < size_t(number))
        offsets.resize(size_t(number), -1);
    offsets[size_t(number - 1)] = bytes;
    return QByteArray::number(number) + " 0 obj\n";
}

bool MarkerPdfStream::begin(const MarkerPdf::DocumentInfo &info, QString *error)
{
    // The binary comment line tells transfer programs the file is not text.
    if (!put(QByteArray("%PDF-1.4\n%\xBF\xF7\xA2\xFE\n"), error))
        return false;
    // Refers to the page tree, which is written at the end; its offset slot stays at -1 until
    // then.
    QByteArray catalog = objectStart(catalogObject);
    catalog += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    if (!put(catalog, error))
        return false;
    QByteArray docInfo = objectStart(infoObject);
    docInfo += "<< /Title " + textString(info.title) + " /Producer " + textString(QStringLiteral("qira-dmcode"))
        + " /CreationDate (" + PdfParts::pdfDate(info.created) + ") >>\nendobj\n";
    if (!put(docInfo, error))
        return false;
    // Every page draws its one image over the whole page: the same content.
    const QByteArray side = QByteArray::number(MarkerPdf::pagePoints, 'f', 3);
    const QByteArray draw = "q\n" + side + " 0 0 " + side + " 0 0 cm\n/Im0 Do\nQ\n";
    QByteArray content = objectStart(contentObject);
    // The length covers the drawing commands alone, not the line break before endstream.
    content += "<< /Length " + QByteArray::number(draw.size()) + " >>\nstream\n" + draw
        + "\nendstream\nendobj\n";
    return put(content, error);
}

bool MarkerPdfStream::addPage(const QByteArray &png, QString *error)
{
    MarkerPng::Header header;
    // A file that cannot be embedded is refused before an object is started, so its two numbers go
    // to the next page.
    const QByteArray file = PdfParts::embeddable(png, &header);
    if (file.isEmpty() || !header.valid)
        return fail(error, WriteFailure::text(WriteFailure::EncodeFailed));
    const QByteArray data = MarkerPng::imageData(file);
    // Colour type 2 is RGB with three samples per pixel; the other types are written as one grey
    // sample.
    const int colours = header.colourType == 2 ? 3 : 1;
    const int pageNumber = pageObject(pageCount);
    const QByteArray imageRef = QByteArray::number(pageNumber + 1) + " 0 R";
    const QByteArray side = QByteArray::number(MarkerPdf::pagePoints, 'f', 3);

    QByteArray page = objectStart(pageNumber);
    page += "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 " + side + ' ' + side
        + " ] /Resources << /XObject << /Im0 " + imageRef + " >> >> /Contents 4 0 R >>\nendobj\n";
    if (!put(page, error))
        return false;
    QByteArray image = objectStart(pageNumber + 1);
    // The image data keeps the PNG's row filters, which predictor 15 tells the reader to undo.
    // Colours, bits and columns must match the PNG header, since the reader works out the length
    // of a row from them.
    image += "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(header.width)
        + " /Height " + QByteArray::number(header.height) + " /ColorSpace "
        + (colours == 3 ? "/DeviceRGB" : "/DeviceGray") + " /BitsPerComponent "
        + QByteArray::number(header.bitDepth) + " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors "
        + QByteArray::number(colours) + " /BitsPerComponent " + QByteArray::number(header.bitDepth)
        + " /Columns " + QByteArray::number(header.width) + " >> /Length "
        + QByteArray::number(data.size()) + " >>\nstream\n";
    if (!put(image, error) || !put(data, error) || !put("\nendstream\nendobj\n", error))
        return false;
    // Raised after both objects are out, so the page tree lists complete pages and the next page's
    // numbers follow on.
    ++pageCount;
    return true;
}

bool MarkerPdfStream::finish(QString *error)
{
    QByteArray pages = objectStart(pagesObject);
    pages += "<< /Type /Pages /Count " + QByteArray::number(pageCount) + " /Kids [";
    for (int i = 0; i < pageCount; ++i) {
        pages += ' ' + QByteArray::number(pageObject(i)) + " 0 R";
        // Written in pieces: a million pages make a long array.
        if (pages.size() > (1 << 16)) {
            if (!put(pages, error))
                return false;
            // The array simply goes on in the next piece; the offset of the object was noted when
            // it was started.
            pages.clear();
        }
    }
    pages += " ] >>\nendobj\n";
    if (!put(pages, error))
        return false;

    // Taken before the table is put, because startxref must give the position of the word xref.
    const qint64 xref = bytes;
    // One more than the objects, for the free entry 0: two pages make 8 objects and a size of 9.
    QByteArray table = "xref\n0 " + QByteArray::number(qint64(offsets.size()) + 1)
        + "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets) {
        // Each entry has to be exactly 20 bytes, as readers find entry n by its position: ten
        // digits, then ten more characters with the space before the line break. Offset 1234
        // becomes 0000001234.
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        if (table.size() > (1 << 16)) {
            if (!put(table, error))
                return false;
            table.clear();
        }
    }
    table += "trailer\n<< /Size " + QByteArray::number(qint64(offsets.size()) + 1)
        + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return put(table, error);
}
