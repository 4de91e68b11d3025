#include "markerpdf.h"

#include "pdfparts.h"
#include "workprogress.h"
#include "writefailure.h"

#include <QIODevice>

#include <qpdf/InputSource.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace MarkerPdf {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// A Qt device as qpdf's input, for reading a document back.
class DeviceInputSource : public InputSource
{
public:
    explicit DeviceInputSource(QIODevice *device) : device(device) {}

    qpdf_offset_t findAndSkipNextEOL() override
    {
        char buf[256];
        for (;;) {
            const qpdf_offset_t start = tell();
            const size_t len = read(buf, sizeof buf);
            if (len == 0)
                return tell();
            const char *end = buf + len;
            const char *eol = std::find_if(static_cast<const char *>(buf), end, [](char c) { return c == '\r' || c == '\n'; });
            if (eol == end)
                continue;
            const qpdf_offset_t result = start + (eol - buf);
            seek(result + 1, SEEK_SET);
            char c;
            while (read(&c, 1) == 1) {
                if (c != '\r' && c != '\n') {
                    unreadCh(c);
                    break;
                }
            }
            return result;
        }
    }
    std::string const &getName() const override { return name; }
    qpdf_offset_t tell() override { return device->pos(); }
    void seek(qpdf_offset_t offset, int whence) override
    {
        const qint64 base = whence == SEEK_END ? device->size() : whence == SEEK_CUR ? device->pos() : 0;
        if (!device->seek(base + offset))
            throw std::runtime_error("seek failed");
    }
    void rewind() override { seek(0, SEEK_SET); }
    size_t read(char *buffer, size_t length) override
    {
        last_offset = tell();
        const qint64 n = device->read(buffer, qint64(length));
        if (n < 0)
            throw std::runtime_error("read failed");
        return size_t(n);
    }
    void unreadCh(char) override { seek(-1, SEEK_CUR); }

private:
    QIODevice *device;
    std::string name = "written document";
};

} // namespace

bool write(QIODevice *device, const PageSource &pages, int count, const DocumentInfo &info,
           QString *error, WorkProgress *progress, qint64 *bytesWritten)
{
    PdfParts::DevicePipeline out(device);
    try {
        QPDF pdf;
        pdf.emptyPDF();
        pdf.getTrailer().replaceKey("/Info", PdfParts::documentInfo(pdf, info.title, info.created));

        // Every page draws its one image over the whole page: the same content.
        const std::string side = PdfParts::number(pagePoints).toStdString();
        QPDFObjectHandle content = pdf.newStream("q\n" + side + " 0 0 " + side + " 0 0 cm\n/Im0 Do\nQ\n");
        QPDFObjectHandle mediaBox = QPDFObjectHandle::newArray();
        for (double v : {0.0, 0.0, pagePoints, pagePoints})
            mediaBox.appendItem(QPDFObjectHandle::newReal(v, 3));
        QPDFPageDocumentHelper doc(pdf);
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle image = PdfParts::markerImage(pdf, pages, i, progress);
            if (image.isNull())
                return fail(error, WriteFailure::text(WriteFailure::EncodeFailed));
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            xobjects.replaceKey("/Im0", image);
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/MediaBox", mediaBox);
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", content);
            doc.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
        }
        if (!PdfParts::writeDocument(pdf, out, error, progress))
            return false;
    } catch (const std::exception &e) {
        return fail(error, PdfParts::failure(e, out, progress));
    }
    if (bytesWritten)
        *bytesWritten = out.bytes;
    return true;
}

int pageCount(QIODevice *device, QString *error)
{
    try {
        if (!device->seek(0))
            throw std::runtime_error("seek failed");
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // A damaged file must not pass as sound after a silent repair.
        pdf.setAttemptRecovery(false);
        pdf.processInputSource(std::make_shared<DeviceInputSource>(device));
        const int pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
        if (pdf.anyWarnings())
            throw std::runtime_error("the document has errors");
        return pages;
    } catch (const std::exception &e) {
        fail(error, WriteFailure::text(WriteFailure::PdfUnreadable, QString::fromLocal8Bit(e.what())));
        return -1;
    }
}

} // namespace MarkerPdf
