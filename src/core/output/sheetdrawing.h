// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETDRAWING_H
#define SHEETDRAWING_H

#include <QByteArray>
#include <QRectF>
#include <QString>

class PdfGlyphFont;
struct PrinterProfile;

// What a print sheet draws, as PDF content in page space (points from the
// bottom left of the A4 page): cut marks, marker placements, captions, the
// footer and the page number. Text is shown in the given font, which
// collects the glyphs the document embeds.
namespace SheetDrawing {

// The cut marks of the first `cells` cells of a page, on the lines of the
// markers' edges as drawn for `printer`.
QByteArray marks(int cells, const PrinterProfile &printer);

// Image `name` (an XObject resource) drawn in cell c: at 60 mm, or at
// 60 / scale mm about the cell's centre for a calibrated printer. A marker
// on black ground has its square run `blackBleedMm` beyond its cut (into
// the gap), so that a cut off its marks leaves no white edge.
QByteArray marker(int cell, const QByteArray &name, const PrinterProfile &printer,
                  bool blackGround = false);
constexpr double blackBleedMm = 2.0;
// That square, filled black.
QByteArray blackSquare(int cell, const PrinterProfile &printer);
// Cell c's marker as drawn for `printer` in page space: points, its bottom
// left corner and size.
QRectF markerRectPt(int cell, const PrinterProfile &printer);

// Marker i's texts in cell c: value on the left, 1-based set index on the
// right; for a marker on black ground smaller and white, on the black band
// its square runs into.
QByteArray captions(int cell, int marker, const QString &value, PdfGlyphFont &font,
                    const PrinterProfile &printer, bool blackGround = false);

// The scale bars, the same on every page: the 50 mm one in the footer with
// `label`, 150 mm along X above it, 200 mm along Y in the left margin, each
// drawn at 1 / scale of its axis for a calibrated printer. With a set id,
// "Set <id>" left of the footer code.
QByteArray footer(const QString &label, PdfGlyphFont &font, const PrinterProfile &printer,
                  const QString &setId = QString());

// Where the footer code goes (mm from the page's top left): in the footer
// band, right of the X bar's label and left of the page number, its quiet
// zone clear of both; moved right when a printer's compensation lengthens
// the X bar. Not scaled itself: it is read, not measured.
QRectF setCodeRectMm(const PrinterProfile &printer);

// Page `sheet`'s footer code (SheetCode::text) as filled module squares.
QByteArray setCode(const QString &setId, int sheet, const PrinterProfile &printer);

// "s / N" in the footer, right-aligned with the grid's right edge.
QByteArray pageNumber(int sheet, int sheets, PdfGlyphFont &font);

} // namespace SheetDrawing

#endif // SHEETDRAWING_H
