// SPDX-License-Identifier: Apache-2.0
#include "core/verify/sheetfooter.h"

#include "core/verify/inkpresence.h"
#include "core/output/printerprofile.h"
#include "core/output/sheetcode.h"
#include "core/output/sheetdrawing.h"
#include "core/output/sheetpdf.h"
#include "core/verify/symbolreader.h"

#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace SheetFooter {

namespace {

constexpr double mmPerInch = 25.4;
// How far off the lattice a centre may lie and still be a cell's.
constexpr double latticeSlackMm = 5.0;
// The crop around the code: tight first, then wider.
constexpr double margins[] = {5.0, 9.0};
// Pixels across the crop the reader gets, about 20 a module.
constexpr int readerSide = 400;

} // namespace

bool fromMarkers(const QVector<MarkerFinding> &markers, double dpiX, double dpiY, QTransform *sheetToImage)
{
    if (markers.size() < 2 || dpiX <= 0 || dpiY <= 0)
        return false;
    // The page's turn: the markers' mean direction (the mean of angles would
    // break where they wrap at 180 degrees).
    double c = 0, s = 0;
    for (const MarkerFinding &m : markers) {
        c += std::cos(m.angleDeg * M_PI / 180.0);
        s += std::sin(m.angleDeg * M_PI / 180.0);
    }
    const double turn = std::atan2(s, c);
    // The sheet's X and Y (down) on the image, in image mm (y down);
    // counter-clockwise as seen is a negative y step.
    const QPointF x(std::cos(turn), -std::sin(turn)), y(std::sin(turn), std::cos(turn));
    QVector<QPointF> onImage, onSheet;
    for (const MarkerFinding &m : markers) {
        const QPointF p(m.centerPx.x() / dpiX * mmPerInch, m.centerPx.y() / dpiY * mmPerInch);
        onImage << p;
        onSheet << QPointF(QPointF::dotProduct(p, x), QPointF::dotProduct(p, y));
    }
    const double pitch = SheetPdf::markerMm + SheetPdf::gapMm;
    int minColumn = INT_MAX, minRow = INT_MAX, maxColumn = INT_MIN, maxRow = INT_MIN;
    QVector<QPoint> cells;
    for (const QPointF &p : onSheet) {
        const QPointF d = (p - onSheet.first()) / pitch;
        const QPoint cell(qRound(d.x()), qRound(d.y()));
        if (std::abs(d.x() - cell.x()) * pitch > latticeSlackMm || std::abs(d.y() - cell.y()) * pitch > latticeSlackMm)
            return false;
        cells << cell;
        minColumn = std::min(minColumn, cell.x());
        maxColumn = std::max(maxColumn, cell.x());
        minRow = std::min(minRow, cell.y());
        maxRow = std::max(maxRow, cell.y());
    }
    if (maxColumn - minColumn >= SheetPdf::columns || maxRow - minRow >= SheetPdf::rows)
        return false;
    // The sheet's point at the markers' mean, and where it lies on the image.
    QPointF intended, found;
    for (int i = 0; i < cells.size(); ++i) {
        const int cell = (cells[i].y() - minRow) * SheetPdf::columns + cells[i].x() - minColumn;
        intended += SheetPdf::cellRectMm(cell).center();
        found += onImage[i];
    }
    intended /= cells.size();
    found /= cells.size();
    // image mm = found + R (sheet mm - intended), then px.
    const QTransform turned(x.x(), x.y(), y.x(), y.y(), 0, 0);
    *sheetToImage = QTransform::fromTranslate(-intended.x(), -intended.y()) * turned
        * QTransform::fromTranslate(found.x(), found.y())
        * QTransform::fromScale(dpiX / mmPerInch, dpiY / mmPerInch);
    return true;
}

Reading read(const QImage &page, const QTransform &sheetToImage)
{
    Reading out;
    const QRectF code = SheetDrawing::setCodeRectMm(PrinterProfile());
    // Ink in the code's own square: a code there that no reader decodes (ink
    // spread, a smudge) is not a sheet from before the code.
    out.seen = InkPresence::seen(page, sheetToImage.map(QPolygonF(code)));
    for (const double margin : margins) {
        const QRect area = sheetToImage.map(QPolygonF(code.adjusted(-margin, -margin, margin, margin)))
                               .boundingRect()
                               .toAlignedRect();
        const ReadSymbol symbol = SymbolReader::readIn(page, area, readerSide);
        if (symbol.found && SheetCode::parse(symbol.bytes, &out.setId, &out.page)) {
            out.found = out.seen = true;
            return out;
        }
    }
    return out;
}

} // namespace SheetFooter
