#ifndef MARKERPDF_H
#define MARKERPDF_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class QIODevice;
struct WorkProgress;

// The PDF of a code image set: one page per marker, 60 mm square, the
// marker's PNG image data embedded as it is (the way a PNG is embedded
// losslessly: FlateDecode with the PNG predictor), nothing decoded or
// compressed again. Built with qpdf's objects and streamed out: a page's
// image bytes are asked for only while that page is written.
namespace MarkerPdf {

// Page edge: the marker's physical size.
constexpr int pageMm = 60;
constexpr double pagePoints = pageMm * 72.0 / 25.4;   // 170.079 pt

// Page i's PNG file (any PNG; the set's own files go in without decoding).
// Called twice per page, from the writing thread: once for the image's
// header, once for its data.
using PageSource = std::function<QByteArray(int)>;

struct DocumentInfo
{
    QString title;
    QDateTime created;
};

// Writes the document of `count` pages to `device`. False with a translated
// reason on a refused write, a page that is not a PNG, or a cancel through
// `progress` (which counts pages).
bool write(QIODevice *device, const PageSource &pages, int count, const DocumentInfo &info,
           QString *error = nullptr, WorkProgress *progress = nullptr,
           qint64 *bytesWritten = nullptr);

// Reads a document back from the start of `device` and counts its pages;
// -1 (with the reason) when it does not parse cleanly.
int pageCount(QIODevice *device, QString *error = nullptr);

} // namespace MarkerPdf

#endif // MARKERPDF_H
