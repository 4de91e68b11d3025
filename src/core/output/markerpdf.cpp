#include "markerpdf.h"

#include "markerpng.h"
#include "workprogress.h"
#include "writefailure.h"

#include <QIODevice>
#include <QImage>

// We use none of qpdf's legacy PointerHolder API.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/InputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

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

struct Cancelled : std::exception
{
};

// qpdf's output into a Qt device; a short write stops the writer.
class DevicePipeline : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice *device) : Pipeline("device", nullptr), device(device) {}

    void write(unsigned char const *data, size_t len) override
    {
        if (failed || device->write(reinterpret_cast<const char *>(data), qint64(len)) != qint64(len)) {
            failed = true;
            throw std::runtime_error("write failed");
        }
        bytes += qint64(len);
    }
    void finish() override {}

    QIODevice *device;
    qint64 bytes = 0;
    bool failed = false;
};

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

QByteArray embeddable(const QByteArray &png, MarkerPng::Header *header)
{
    *header = MarkerPng::header(png);
    const bool direct = header->valid && header->interlace == 0
        && (header->colourType == 0 || header->colourType == 2)
        && (header->bitDepth == 8 || header->bitDepth == 16);
    if (direct)
        return png;
    const QByteArray recoded =
        MarkerPng::encode(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB888));
    *header = MarkerPng::header(recoded);
    return recoded;
}

QByteArray pdfDate(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + zone).toLatin1();
}


bool write(QIODevice *device, const PageSource &pages, int count, const DocumentInfo &info,
           QString *error, WorkProgress *progress, qint64 *bytesWritten)
{
    DevicePipeline out(device);
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle docInfo = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        docInfo.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title.toStdString()));
        docInfo.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("qira-dmcode"));
        docInfo.replaceKey("/CreationDate",
                           QPDFObjectHandle::newString(pdfDate(info.created).toStdString()));
        trailer.replaceKey("/Info", docInfo);

        // Every page draws its one image over the whole page: the same content.
        const std::string side = QByteArray::number(pagePoints, 'f', 3).toStdString();
        QPDFObjectHandle content = pdf.newStream("q\n" + side + " 0 0 " + side + " 0 0 cm\n/Im0 Do\nQ\n");
        QPDFObjectHandle mediaBox = QPDFObjectHandle::newArray();
        for (double v : {0.0, 0.0, pagePoints, pagePoints})
            mediaBox.appendItem(QPDFObjectHandle::newReal(v, 3));
        QPDFPageDocumentHelper doc(pdf);
        for (int i = 0; i < count; ++i) {
            MarkerPng::Header header;
            if (embeddable(pages(i), &header).isEmpty() || !header.valid)
                return fail(error, WriteFailure::text(WriteFailure::EncodeFailed));
            const int colours = header.colourType == 2 ? 3 : 1;
            QPDFObjectHandle image = pdf.newStream();
            QPDFObjectHandle dict = image.getDict();
            dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
            dict.replaceKey("/Width", QPDFObjectHandle::newInteger(header.width));
            dict.replaceKey("/Height", QPDFObjectHandle::newInteger(header.height));
            dict.replaceKey("/ColorSpace",
                            QPDFObjectHandle::newName(colours == 3 ? "/DeviceRGB" : "/DeviceGray"));
            dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(header.bitDepth));
            QPDFObjectHandle parms = QPDFObjectHandle::newDictionary();
            parms.replaceKey("/Predictor", QPDFObjectHandle::newInteger(15));
            parms.replaceKey("/Colors", QPDFObjectHandle::newInteger(colours));
            parms.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(header.bitDepth));
            parms.replaceKey("/Columns", QPDFObjectHandle::newInteger(header.width));
            // The image data is fetched when the writer reaches this page.
            image.replaceStreamData(
                [&pages, i, progress](Pipeline *sink) {
                    if (progress && progress->isCancelled())
                        throw Cancelled();
                    MarkerPng::Header unused;
                    const QByteArray data = MarkerPng::imageData(embeddable(pages(i), &unused));
                    sink->write(reinterpret_cast<const unsigned char *>(data.constData()),
                                size_t(data.size()));
                    sink->finish();
                    if (progress)
                        progress->step();
                },
                QPDFObjectHandle::newName("/FlateDecode"), parms);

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

        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&out);
        // Streams go out exactly as given: nothing decoded or compressed again.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
    } catch (const Cancelled &) {
        return fail(error, QStringLiteral("cancelled"));
    } catch (const std::exception &e) {
        if (progress && progress->isCancelled())
            return fail(error, QStringLiteral("cancelled"));
        if (out.failed)
            return fail(error, WriteFailure::text(WriteFailure::WriteFailed, device->errorString()));
        return fail(error, WriteFailure::text(WriteFailure::PdfFailed, QString::fromLocal8Bit(e.what())));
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
