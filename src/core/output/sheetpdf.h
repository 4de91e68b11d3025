// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETPDF_H
#define SHEETPDF_H

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>

#include "core/output/pdfglyphfont.h"
#include "core/output/pdfvectorforms.h"
#include "core/output/pdfwriter.h"
#include "core/output/printerprofile.h"

class QIODevice;

// The print sheets of a code image set: A4 portrait pages with 3 x 4 markers
// at exactly 60 mm, in set order, cut marks around each, the value and the
// set index under each marker, a footer with the page number and a 50 mm
// scale bar to check the print against a ruler, and scale bars of 150 mm
// along X and 200 mm along Y to measure the printer's scale on each axis.
// For a calibrated printer the markers and bars are drawn at 1 / scale, so
// they print true. Each marker's PNG data
// is one image object, embedded as in the 60 mm PDF; text and marks are
// vector drawing. Written page by page as the markers come.
namespace SheetPdf {

constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double pageWidthMm = 210.0;
constexpr double pageHeightMm = 297.0;
constexpr int columns = 3;
constexpr int rows = 4;
constexpr int perSheet = columns * rows;
constexpr double markerMm = 60.0;
constexpr double gapMm = 5.0;
constexpr double scaleBarMm = 50.0;
constexpr double xBarMm = 150.0;
constexpr double yBarMm = 200.0;

// The grid, centred on the page.
constexpr double gridWidthMm = columns * markerMm + (columns - 1) * gapMm;
constexpr double gridHeightMm = rows * markerMm + (rows - 1) * gapMm;
constexpr double leftMm = (pageWidthMm - gridWidthMm) / 2;
constexpr double topMm = (pageHeightMm - gridHeightMm) / 2;
static_assert(leftMm >= 10.0 && topMm >= 10.0, "the grid needs 10 mm margins");

// Sheets needed for `markers` markers.
int sheetCount(int markers);

// Where marker i of the set goes: 1-based sheet, 1-based cell (row by row
// from the top left).
struct Cell
{
    int sheet = 0;
    int cell = 0;
};
Cell cellOf(int marker);

// Cell c's marker (0-based, row by row) in millimetres from the page's top
// left corner.
QRectF cellRectMm(int cell);
// Cell c's marker as drawn for `printer`: the whole layout scaled about the
// page's centre by 1 / scale on each axis, so that the printer brings both
// the markers and their pitch back to size (the cell itself when not
// calibrated).
QRectF markerRectMm(int cell, const PrinterProfile &printer);

struct SheetInfo
{
    QString title;
    QDateTime created;
    QString scaleLabel;   // beside the scale bar, in the operator's language
    QFont labelFont;      // every text's, embedded as the glyphs used
    PrinterProfile printer{};   // whose scale the markers and bars compensate
    // The set's id (SetIdentity): in the footer as text and, with the page
    // number, as a small code, and in the document information's keywords.
    // Empty: none of them.
    QString setId{};
};

// The sheets written incrementally: begin, each marker with its value,
// finish. A page goes out as soon as its 12 markers are in (the last one at
// finish), so the number of markers need not be known ahead: each page's
// "s / N" is a small form written at finish, when N is known. Memory does
// not grow with the pages beyond an offset per object. Each call is false
// with a translated reason on a refused write (after which every call
// fails), a marker that is not a PNG (that marker is left out, the document
// goes on) or a finish without markers (readers refuse a document without
// pages; a marker may still be added).
class Writer
{
public:
    explicit Writer(QIODevice *device);

    // Header, catalogue, document information, the font and the footer.
    bool begin(const SheetInfo &info, QString *error = nullptr);
    // The next marker's PNG file (any PNG) and the value under it; a marker
    // on black ground runs into the gap beyond its cut.
    bool addMarker(const QByteArray &png, const QString &value, QString *error = nullptr,
                   bool blackGround = false);
    // The same for a marker drawn as vectors (its style a form shared by
    // the pages).
    bool addVectorMarker(const VectorMarker &marker, const QString &value, QString *error = nullptr,
                         bool blackGround = false);
    // The last page, the page numbers, page tree, cross-reference table and
    // trailer.
    bool finish(QString *error = nullptr);

    int markers() const { return markerCount; }
    // The pages the markers so far take, the last perhaps not written yet.
    int sheets() const { return sheetCount(markerCount); }
    qint64 bytesWritten() const { return pdf.bytesWritten(); }

private:
    // Writes the page being filled: its marks (shared by full pages), its
    // drawing and the page object.
    bool writePage(QString *error);
    // Opens a page when the next marker is its first; the marker's captions
    // after it is drawn, and the page out when it is full.
    void startCell();
    bool endCell(const QString &value, bool blackGround, QString *error);

    PdfWriter pdf;
    std::unique_ptr<PdfGlyphFont> font;
    PrinterProfile printer;
    QString setId;
    int footer = 0;
    int fullMarks = 0;        // the marks of a full page, once one is written
    int markerCount = 0;
    // The page being filled: its object, what it draws and its images.
    int page = 0;
    QByteArray content;
    QByteArray images;        // its /XObject entries
    QList<QByteArray> formsOnPage;
    PdfVectorForms forms;
};

} // namespace SheetPdf

#endif // SHEETPDF_H
