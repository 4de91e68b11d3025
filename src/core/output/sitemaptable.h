// SPDX-License-Identifier: Apache-2.0
#ifndef SITEMAPTABLE_H
#define SITEMAPTABLE_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "core/style/codeparam.h"
#include "core/label/labelgrid.h"
#include "core/output/printerprofile.h"

#include <optional>
#include "core/values/placement.h"

// The site map as a table: one row per marker in set order, the same columns
// in the CSV and the JSON file, so a robot map can be loaded from either.
namespace SiteMapTable {

// value, mode, x_mm, y_mm, angle_deg, x_m, y_m, theta_rad, symbol_size,
// symbol_side_mm, read_back, png_file, svg_file, pdf_page, sheet, cell, printer,
// set_id (the same in every row of a save: what its sheets print), then the
// columns added since: style_symbol_side_mm, symbol_height_mm, module_mm,
// symbol_modules, zpl_file, zpl_label, label_symbol_side_mm,
// label_symbol_height_mm, label_module_dots.
QStringList columns();

// The row's fields as text, empty where the record knows nothing. Metres are
// the millimetres divided exactly (no rounding), the angle in radians its
// shortest round-trip decimal. symbol_side_mm, symbol_height_mm and module_mm
// are what the 60 mm page prints (pageSymbol(), to 0.1 um), which a
// calibrated printer prints too; style_symbol_side_mm is the style's
// setting. With `labels`, a row whose marker went into the label file has
// what that printer prints (labelSymbol()).
QStringList fields(const MarkerPlacement &placement, const LabelGrid *labels = nullptr);

// UTF-8 with a byte-order mark (so spreadsheet programs take it as UTF-8),
// a header row, CR LF line ends, RFC 4180 quoting.
QByteArray csv(const MarkerPlacements &placements, const LabelGrid *labels = nullptr);

// The CSV file in pieces, for writers that stream it row by row: the
// byte-order mark with the header row, then one row per marker.
QByteArray csvHeader();
QByteArray csvRow(const MarkerPlacement &placement, const LabelGrid *labels = nullptr);

// One row of the JSON file.
QJsonObject jsonObject(const MarkerPlacement &placement, const LabelGrid *labels = nullptr);

// What the JSON map says before its markers.
struct JsonHeader
{
    QString setId;                   // empty: null
    std::optional<CodeParam> style;  // the save's style (a style file's fields); none: null
    PrinterProfile printer;          // not calibrated: null
    std::optional<LabelGrid> labels; // the label printer, when the save writes labels
};

// The JSON map (version 2): an object of "format", "version", "units",
// "frame", "set_id", "style", "printer", "labels", then "markers" (an array
// of objects keyed by the columns: numbers as numbers, the read-back flag as
// a boolean, empty fields as null) and last "files" (the save's documents
// as the map knows them by its end).
QByteArray json(const MarkerPlacements &placements, const JsonHeader &header = {},
                const QJsonObject &files = {}, const LabelGrid *labels = nullptr);

// The JSON file in pieces, for writers that stream it: the head, one row
// per marker (`first` for the first one), the tail; joined they are json().
QByteArray jsonHead(const JsonHeader &header);
QByteArray jsonRow(const MarkerPlacement &placement, bool first, const LabelGrid *labels = nullptr);
QByteArray jsonTail(const QJsonObject &files);

// "1500" -> "1.5", "-49" -> "-0.049": a whole number of millimetres in metres.
QString metresText(qint64 mm);

} // namespace SiteMapTable

#endif // SITEMAPTABLE_H
