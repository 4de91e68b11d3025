#ifndef SHEETPDF_H
#define SHEETPDF_H

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>

class QIODevice;
struct WorkProgress;

// The print sheets of a code image set: A4 portrait pages with 3 x 4 markers
// at exactly 60 mm, in set order, cut marks around each, the value and the
// set index under each marker, and a footer with the page number and a
// 50 mm scale bar to check the print against a ruler. Each marker's PNG data
// is one image object, embedded as in the 60 mm PDF; text and marks are
// vector drawing. Built with qpdf's objects and streamed out.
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

// Marker i's PNG file and its value.
using PngSource = std::function<QByteArray(int)>;
using ValueSource = std::function<QString(int)>;

struct SheetInfo
{
    QString title;
    QDateTime created;
    QString scaleLabel;   // beside the scale bar, in the operator's language
    QFont labelFont;      // for texts Helvetica cannot show (drawn as outlines)
};

// Writes the sheets of `count` markers to `device`. False with a translated
// reason on a refused write, a marker that is not a PNG, or a cancel through
// `progress` (which counts markers).
bool write(QIODevice *device, const PngSource &pngs, const ValueSource &values, int count,
           const SheetInfo &info, QString *error = nullptr, WorkProgress *progress = nullptr,
           qint64 *bytesWritten = nullptr);

} // namespace SheetPdf

#endif // SHEETPDF_H
