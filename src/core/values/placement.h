// SPDX-License-Identifier: Apache-2.0
#ifndef PLACEMENT_H
#define PLACEMENT_H

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

struct CodeParam;

// Which mode put a marker into the set.
enum class PlacementMode
{
    Unknown,        // appended by something that said nothing about it
    GroundSingle,
    GroundCsv,
    GroundGrid,
    RackSingle,
    RackCsv,
    RackRow,
    Cross,
    Oblique,
};

// Whether the finished marker decoded back to its value. Unknown until the
// set records it.
enum class ReadBack { Unknown, Yes, No };

// Where one marker of the set is meant to go and where it was written: the
// record a robot map and an installer's plan are made from. Positions are the
// mode's own whole millimetres (y up); a field the mode does not know stays
// empty.
struct MarkerPlacement
{
    QString value;
    PlacementMode mode = PlacementMode::Unknown;
    // Floor position; a rack row knows only its row value, held in x.
    std::optional<qint64> xMm;
    std::optional<qint64> yMm;
    // Heading of the layout the marker belongs to (grid rotation, cross angle).
    std::optional<double> angleDeg;

    // Style it was drawn with; empty before it is rendered.
    QString symbolSize;     // "14x14"
    std::optional<int> moduleSizeMm;
    QString caption;        // the text printed under the symbol

    ReadBack readBack = ReadBack::Unknown;

    // Filled by a save: file names inside the save directory, 1-based page;
    // 1-based print sheet and cell on it (row by row from the top left).
    QString pngFile;
    QString svgFile;
    std::optional<int> pdfPage;
    std::optional<int> sheet;
    std::optional<int> cell;
    // The label file the label went into (its name as the save meant it)
    // and the label's 1-based place in it; empty: no label.
    QString zplFile;
    std::optional<qint64> zplLabel;
    // The printer profile the PDFs were drawn for; empty: none.
    QString printer;
    // The id of the set the save wrote it in (SetIdentity); empty: none.
    QString setId;

    bool hasPosition() const { return xMm.has_value() && yMm.has_value(); }
};

using MarkerPlacements = QVector<MarkerPlacement>;

namespace Placement {

// "ground_grid", "rack_row", ...: the token written into map files; empty
// for Unknown.
QString modeName(PlacementMode mode);

// A value typed or read from a CSV file. Ground values written in the grid
// format carry their coordinates; rack values and other text carry none.
MarkerPlacement fromValue(const QString &value, PlacementMode mode);

// The style a marker was rendered with: symbol size, module size, caption.
void setStyle(MarkerPlacement &placement, const CodeParam &param);

// "DmtxSymbol14x14" -> "14x14"; the number itself when it is not in the list.
QString symbolSizeText(int encodeFormat);

// The other way: "14x14" (rows x columns), "DmtxSymbol14x14" or the libdmtx
// number itself -> the DmtxSymbolSize number; -1 for no size of the list.
int symbolSizeNumber(const QString &text);

} // namespace Placement

#endif // PLACEMENT_H
