#ifndef PDFPARTS_H
#define PDFPARTS_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>

// We use none of qpdf's legacy PointerHolder API.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "markerpng.h"

class QIODevice;
struct WorkProgress;

// What the PDF writers of a save share: the marker image as a PDF image made
// of its stored PNG data, qpdf's output into a Qt device, the document
// information and the failure reasons.
namespace PdfParts {

// Thrown from inside qpdf's writer when the operator cancels.
struct Cancelled : std::exception
{
};

// qpdf's output into a Qt device; a short write stops the writer.
class DevicePipeline : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice *device);

    void write(unsigned char const *data, size_t len) override;
    void finish() override {}

    QIODevice *device;
    qint64 bytes = 0;
    bool failed = false;
};

// What the PDF image of a marker is made from: a PNG whose data a PDF reader
// takes as it is (8 or 16 bits, grey or RGB, not interlaced). Anything else
// is decoded and coded again as such a PNG; `header` describes the result.
QByteArray embeddable(const QByteArray &png, MarkerPng::Header *header);

// "D:yyyyMMddHHmmss+hh'mm'", the date format of the document information.
QByteArray pdfDate(const QDateTime &when);

// Marker i's PNG file.
using PngSource = std::function<QByteArray(int)>;

// Marker i as an image XObject: its PNG data as it is (FlateDecode with the
// PNG predictor). The data is fetched again, with a cancel check and a
// progress step, only when the writer reaches the image. A null handle when
// the PNG cannot be embedded.
QPDFObjectHandle markerImage(QPDF &pdf, const PngSource &png, int i, WorkProgress *progress);

// The /Info dictionary: title, producer, creation date.
QPDFObjectHandle documentInfo(QPDF &pdf, const QString &title, const QDateTime &created);

// A content stream compressed with Flate.
QPDFObjectHandle compressedStream(QPDF &pdf, const QByteArray &content);

// Writes `pdf` to `out` with every stream as given. False with the
// translated reason (or "cancelled") on any failure.
bool writeDocument(QPDF &pdf, DevicePipeline &out, QString *error, WorkProgress *progress);

// The reason for an exception thrown while a document was built or written.
QString failure(const std::exception &e, const DevicePipeline &out, WorkProgress *progress);

// A real as a PDF number with three decimals, "-0.000" made "0.000".
QByteArray number(double v);

} // namespace PdfParts

#endif // PDFPARTS_H
