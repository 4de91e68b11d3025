#ifndef MARKERPDFSTREAM_H
#define MARKERPDFSTREAM_H

#include <QByteArray>
#include <QString>

#include <vector>

#include "markerpdf.h"

class QIODevice;

// The marker PDF written page by page as the markers arrive, for runs too
// long to hold: each page's image goes out as soon as it is added and is
// not kept. The pages are those of MarkerPdf::write (60 mm square, the PNG's
// image data embedded as it is, FlateDecode with the PNG predictor); the
// page tree, cross-reference table and trailer follow at the end, so the
// page count need not be known in advance. What stays in memory is one
// offset per object.
class MarkerPdfStream
{
public:
    explicit MarkerPdfStream(QIODevice *device);

    // Header, catalogue, document information and the shared page content.
    bool begin(const MarkerPdf::DocumentInfo &info, QString *error = nullptr);
    // One page of the marker's PNG file.
    bool addPage(const QByteArray &png, QString *error = nullptr);
    // Page tree, cross-reference table, trailer.
    bool finish(QString *error = nullptr);

    int pages() const { return pageCount; }
    qint64 bytesWritten() const { return bytes; }

private:
    bool put(const QByteArray &data, QString *error);
    // Starts indirect object `number` at the current offset.
    QByteArray objectStart(int number);

    QIODevice *device;
    std::vector<qint64> offsets;   // by object number - 1
    qint64 bytes = 0;
    int pageCount = 0;
    bool failed = false;
};

#endif // MARKERPDFSTREAM_H
