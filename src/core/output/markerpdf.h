// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERPDF_H
#define MARKERPDF_H

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

#include "core/output/pdfvectorforms.h"
#include "core/output/pdfwriter.h"
#include "core/output/printerprofile.h"

class QIODevice;

// The PDF of a code image set: one page per marker, 60 mm square, the
// marker's PNG image data embedded as it is (the way a PNG is embedded
// losslessly: FlateDecode with the PNG predictor), nothing decoded or
// compressed again. Written page by page as the markers come: a page's image
// goes out when it is added and is not kept.
namespace MarkerPdf {

// Page edge: the marker's physical size.
constexpr int pageMm = 60;
constexpr double pagePoints = pageMm * 72.0 / 25.4;   // 170.079 pt

struct DocumentInfo
{
    QString title;
    QDateTime created;
    // Calibrated: each page (and its marker) drawn at 60 / scale mm on each
    // axis, so that printer prints it at 60 mm.
    PrinterProfile printer{};
    QString setId{};   // the set's id (SetIdentity), in the keywords; empty: none
    // The print shop's page: this much (0 to 5 mm, as printed) beyond the
    // marker on every side, filled with its ground. 0: the page is the
    // marker.
    double bleedMm = 0;
};

// The page's (and marker's) edges in points for `printer`.
double pageWidthPoints(const PrinterProfile &printer);
double pageHeightPoints(const PrinterProfile &printer);

// The document written incrementally: begin, a page per marker, finish. The
// page count need not be known ahead; memory does not grow with it beyond an
// offset per object. Each call is false with a translated reason on a
// refused write (after which every call fails), a page that is not a PNG
// (that page is left out, the document goes on) or a finish without pages
// (readers refuse such a document; a page may still be added).
class Writer
{
public:
    explicit Writer(QIODevice *device);

    // Header, catalogue, document information and the shared page content.
    bool begin(const DocumentInfo &info, QString *error = nullptr);
    // One page of the marker's PNG file (any PNG); its ground (for the
    // bleed) black or white.
    bool addPage(const QByteArray &png, QString *error = nullptr, bool blackGround = false);
    // One page of a marker drawn as vectors (its style a form shared by
    // its pages).
    bool addVectorPage(const VectorMarker &marker, QString *error = nullptr, bool blackGround = false);
    // Page tree, cross-reference table, trailer.
    bool finish(QString *error = nullptr);

    int pages() const { return added; }
    qint64 bytesWritten() const { return pdf.bytesWritten(); }

private:
    // What every page on that ground draws, written when first needed.
    int content(bool blackGround, QString *error);
    // The bleed's fill; empty without a bleed.
    QByteArray ground(bool blackGround) const;

    PdfWriter pdf;
    QByteArray boxes;   // every page's MediaBox, BleedBox and TrimBox
    QByteArray width, height, bleedX, bleedY, mediaWidth, mediaHeight;
    int contents[2] = {0, 0};   // by ground: white, black
    PdfVectorForms forms;
    // What every vector page on a ground and canvas draws (its forms by
    // fixed names): the ground, canvas size and object.
    std::vector<std::pair<std::pair<bool, QSize>, int>> vectorContents;
    int added = 0;
};

// Reads a document back from the start of `device` and counts its pages;
// -1 (with the reason) when it does not parse cleanly.
int pageCount(QIODevice *device, QString *error = nullptr);

} // namespace MarkerPdf

#endif // MARKERPDF_H
