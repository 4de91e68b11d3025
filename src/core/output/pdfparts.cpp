#include "pdfparts.h"

#include "markerpng.h"
#include "workprogress.h"
#include "writefailure.h"

#include <QIODevice>
#include <QImage>

#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace PdfParts {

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


DevicePipeline::DevicePipeline(QIODevice *device) : Pipeline("device", nullptr), device(device) {}

void DevicePipeline::write(unsigned char const *data, size_t len)
{
    if (failed || device->write(reinterpret_cast<const char *>(data), qint64(len)) != qint64(len)) {
        failed = true;
        throw std::runtime_error("write failed");
    }
    bytes += qint64(len);
}

QPDFObjectHandle markerImage(QPDF &pdf, const PngSource &png, int i, WorkProgress *progress)
{
    MarkerPng::Header header;
    if (embeddable(png(i), &header).isEmpty() || !header.valid)
        return QPDFObjectHandle();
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
    // The image data is fetched when the writer reaches this image.
    image.replaceStreamData(
        [png, i, progress](Pipeline *sink) {
            if (progress && progress->isCancelled())
                throw Cancelled();
            MarkerPng::Header unused;
            const QByteArray data = MarkerPng::imageData(embeddable(png(i), &unused));
            sink->write(reinterpret_cast<const unsigned char *>(data.constData()),
                        size_t(data.size()));
            sink->finish();
            if (progress)
                progress->step();
        },
        QPDFObjectHandle::newName("/FlateDecode"), parms);
    return image;
}

QPDFObjectHandle documentInfo(QPDF &pdf, const QString &title, const QDateTime &created)
{
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("qira-dmcode"));
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate(created).toStdString()));
    return info;
}

QPDFObjectHandle compressedStream(QPDF &pdf, const QByteArray &content)
{
    // qCompress gives a zlib stream after a 4-byte length: the zlib stream
    // is exactly what FlateDecode reads.
    const QByteArray zlib = qCompress(content, 6).mid(4);
    QPDFObjectHandle stream = pdf.newStream();
    stream.replaceStreamData(zlib.toStdString(), QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    return stream;
}

bool writeDocument(QPDF &pdf, DevicePipeline &out, QString *error, WorkProgress *progress)
{
    try {
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&out);
        // Streams go out exactly as given: nothing decoded or compressed again.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
    } catch (const std::exception &e) {
        if (error)
            *error = failure(e, out, progress);
        return false;
    }
    return true;
}

QString failure(const std::exception &e, const DevicePipeline &out, WorkProgress *progress)
{
    if (dynamic_cast<const Cancelled *>(&e) || (progress && progress->isCancelled()))
        return QStringLiteral("cancelled");
    if (out.failed)
        return WriteFailure::text(WriteFailure::WriteFailed, out.device->errorString());
    return WriteFailure::text(WriteFailure::PdfFailed, QString::fromLocal8Bit(e.what()));
}

QByteArray number(double v)
{
    QByteArray text = QByteArray::number(v, 'f', 3);
    if (text == "-0.000")
        text = "0.000";
    return text;
}

} // namespace PdfParts
