// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfsinks.h"

#include "core/output/writefailure.h"

#include <QIODevice>

template <class Writer, class Info>
PdfSink<Writer, Info>::PdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                               const Info &info, bool vector)
    : DocumentSink(claims, pattern, stem), vector(vector)
{
    if (!device())
        return;
    writer = std::make_unique<Writer>(device());
    Info named = info;
    named.title = title();
    QString error;
    if (!writer->begin(named, &error))
        fail(error);
}

template <class Writer, class Info>
PdfSink<Writer, Info>::~PdfSink() = default;

template <class Writer, class Info>
void PdfSink<Writer, Info>::add(OutputMarker &marker)
{
    if (!device())
        return;
    QString error;
    const VectorMarker drawn = vector ? vectorMarker(styles, marker.placement.value, marker.style, marker.vectorForm) : VectorMarker();
    const bool blackGround = marker.style && marker.style->isBlackGround();
    if (!put(marker, drawn, blackGround, &error))
        fail(error);
}

template <class Writer, class Info>
bool PdfSink<Writer, Info>::end(QString *error)
{
    return writer->finish(error);
}

template <class Writer, class Info>
qint64 PdfSink<Writer, Info>::bytesWritten() const
{
    return writer ? writer->bytesWritten() : 0;
}

// A document counts only once it reads back whole, with every page.
template <class Writer, class Info>
bool PdfSink<Writer, Info>::check(QIODevice *device, QString *error)
{
    const int read = MarkerPdf::pageCount(device, error);
    if (read < 0)
        return false;
    if (read != pages()) {
        *error = WriteFailure::text(WriteFailure::PdfPageCount, QString::number(read),
                                    QString::number(pages()));
        return false;
    }
    return true;
}

template <class Writer, class Info>
bool PdfSink<Writer, Info>::hasContent() const
{
    return writer && pages() > 0;
}

template class PdfSink<MarkerPdf::Writer, MarkerPdf::DocumentInfo>;
template class PdfSink<SheetPdf::Writer, SheetPdf::SheetInfo>;

MarkerPdfSink::MarkerPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                             const MarkerPdf::DocumentInfo &info, bool vector)
    : PdfSink(claims, pattern, stem, info, vector)
{
}

bool MarkerPdfSink::put(OutputMarker &marker, const VectorMarker &drawn, bool blackGround, QString *error)
{
    const bool added = drawn.isNull() ? writer->addPage(marker.png, error, blackGround)
                                      : writer->addVectorPage(drawn, error, blackGround);
    if (added)
        marker.placement.pdfPage = writer->pages();
    return added;
}

int MarkerPdfSink::pages() const
{
    return writer->pages();
}

SheetPdfSink::SheetPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                           const SheetPdf::SheetInfo &info, bool vector)
    : PdfSink(claims, pattern, stem, info, vector)
{
}

bool SheetPdfSink::put(OutputMarker &marker, const VectorMarker &drawn, bool blackGround, QString *error)
{
    const int index = writer->markers();
    // Under each marker its value; a marker without a record shows its name.
    const QString &value = marker.placement.value.isEmpty() ? marker.name : marker.placement.value;
    const bool added = drawn.isNull() ? writer->addMarker(marker.png, value, error, blackGround)
                                      : writer->addVectorMarker(drawn, value, error, blackGround);
    if (!added)
        return false;
    const SheetPdf::Cell at = SheetPdf::cellOf(index);
    marker.placement.sheet = at.sheet;
    marker.placement.cell = at.cell;
    return true;
}

int SheetPdfSink::pages() const
{
    return writer->sheets();
}
