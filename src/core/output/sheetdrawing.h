#ifndef SHEETDRAWING_H
#define SHEETDRAWING_H

#include <QByteArray>
#include <QFont>
#include <QString>

// What a print sheet draws, as PDF content in page space (points from the
// bottom left of the A4 page): cut marks, marker placements, captions, the
// footer and the page number. Text is Helvetica as /F1 where Helvetica can
// show it, else the glyph outlines of the given font, so no font is
// embedded.
namespace SheetDrawing {

// The cut marks of the first `cells` cells of a page.
QByteArray marks(int cells);

// Image `name` (an XObject resource) drawn at 60 mm in cell c.
QByteArray marker(int cell, const QByteArray &name);

// Marker i's texts in cell c: value on the left, 1-based set index on the
// right.
QByteArray captions(int cell, int marker, const QString &value, const QFont &font);

// The scale bar with its ticks and `label`, the same on every page.
QByteArray footer(const QString &label, const QFont &font);

// "s / N" in the footer, right-aligned with the grid's right edge.
QByteArray pageNumber(int sheet, int sheets);

} // namespace SheetDrawing

#endif // SHEETDRAWING_H
