#include "core/output/pdfsinks.h"

#include "core/output/writefailure.h"

#include <QIODevice>

namespace {

// A document counts only once it reads back whole, with every page.
bool readsBack(QIODevice *device, int pages, QString *error)
{
    const int read = MarkerPdf::pageCount(device, error);
    if (read < 0)
        return false;
    if (read != pages) {
        *error = WriteFailure::text(WriteFailure::PdfPageCount, QString::number(read),
                                    QString::number(pages));
        return false;
    }
    return true;
}

bool blackGround(const OutputMarker &marker)
{
    return marker.style && marker.style->isBlackGround();
}

} // namespace

MarkerPdfSink::MarkerPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                             const MarkerPdf::DocumentInfo &info, bool vector)
    : DocumentSink(claims, pattern, stem), vector(vector)
{
    if (!device())
        return;
    writer = std::make_unique<MarkerPdf::Writer>(device());
    MarkerPdf::DocumentInfo named = info;
    named.title = title();
    QString error;
    if (!writer->begin(named, &error))
        fail(error);
}

MarkerPdfSink::~MarkerPdfSink() = default;

void MarkerPdfSink::add(OutputMarker &marker)
{
    if (!device())
        return;
    QString error;
    const VectorMarker drawn = vector ? vectorMarker(styles, marker.placement.value, marker.style, marker.vectorForm) : VectorMarker();
    const bool added = drawn.isNull() ? writer->addPage(marker.png, &error, blackGround(marker))
                                      : writer->addVectorPage(drawn, &error, blackGround(marker));
    if (added)
        marker.placement.pdfPage = writer->pages();
    else
        fail(error);
}

bool MarkerPdfSink::end(QString *error)
{
    return writer->finish(error);
}

qint64 MarkerPdfSink::bytesWritten() const
{
    return writer ? writer->bytesWritten() : 0;
}

bool MarkerPdfSink::check(QIODevice *device, QString *error)
{
    return readsBack(device, writer->pages(), error);
}

bool MarkerPdfSink::hasContent() const
{
    return writer && writer->pages() > 0;
}

SheetPdfSink::SheetPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                           const SheetPdf::SheetInfo &info, bool vector)
    : DocumentSink(claims, pattern, stem), vector(vector)
{
    if (!device())
        return;
    writer = std::make_unique<SheetPdf::Writer>(device());
    SheetPdf::SheetInfo named = info;
    named.title = title();
    QString error;
    if (!writer->begin(named, &error))
        fail(error);
}

SheetPdfSink::~SheetPdfSink() = default;

void SheetPdfSink::add(OutputMarker &marker)
{
    if (!device())
        return;
    QString error;
    const int index = writer->markers();
    // Under each marker its value; a marker without a record shows its name.
    const QString &value = marker.placement.value.isEmpty() ? marker.name : marker.placement.value;
    const VectorMarker drawn = vector ? vectorMarker(styles, marker.placement.value, marker.style, marker.vectorForm) : VectorMarker();
    const bool added = drawn.isNull() ? writer->addMarker(marker.png, value, &error, blackGround(marker))
                                      : writer->addVectorMarker(drawn, value, &error, blackGround(marker));
    if (!added) {
        fail(error);
        return;
    }
    const SheetPdf::Cell at = SheetPdf::cellOf(index);
    marker.placement.sheet = at.sheet;
    marker.placement.cell = at.cell;
}

bool SheetPdfSink::end(QString *error)
{
    return writer->finish(error);
}

qint64 SheetPdfSink::bytesWritten() const
{
    return writer ? writer->bytesWritten() : 0;
}

bool SheetPdfSink::check(QIODevice *device, QString *error)
{
    return readsBack(device, writer->sheets(), error);
}

bool SheetPdfSink::hasContent() const
{
    return writer && writer->markers() > 0;
}
