// SPDX-License-Identifier: Apache-2.0
#ifndef SAVEOUTPUTS_H
#define SAVEOUTPUTS_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/style/codeparam.h"
#include "core/label/labelgrid.h"
#include "core/output/lifsink.h"
#include "core/output/markersink.h"
#include "core/output/printerprofile.h"
#include "core/output/savereport.h"
#include "core/output/sheetpdf.h"

class FileClaims;
class MarkerFileSink;
class QThreadPool;

// Where one document of a save goes: pattern(dir, stem) or its next free
// "-N". Empty when the save writes no such document.
struct OutputName
{
    QString dir;
    QByteArray pattern;   // "%1//m_%2.pdf", "%1/%2.csv", ...
    QString stem;

    bool isEmpty() const { return pattern.isEmpty(); }
    // One of the save's own names in `dir`: the stamp as stem.
    static OutputName stamped(const QString &dir, const char *pattern, const QString &stamp);
    // A file the user named; a taken name becomes "<base>-2.<suffix>".
    static OutputName file(const QString &path);
};

// Everything one save writes, with one stamp for all of it.
struct OutputRequest
{
    QString dir;                 // the marker files' directory
    QString stamp;               // "yyyy-MM-dd-hhmmss"
    bool png = false;
    bool svg = false;
    OutputName pdf;              // the 60 mm pages
    OutputName sheets;           // the A4 print sheets
    OutputName mapCsv;
    OutputName mapJson;
    OutputName plan;
    OutputName overview;         // the plan as one PNG picture
    OutputName zpl;              // the label printer file
    OutputName lif;              // the VDA LIF layout
    LifOptions lifOptions;
    LabelGrid label;             // its printer and label
    SheetPdf::SheetInfo sheetInfo;   // scale label and font; title and date are the save's
    // The printer both PDFs are drawn for (its scale compensated); the
    // default, no calibration, draws them at their nominal sizes. PNG and SVG
    // files are never scaled.
    PrinterProfile printer;
    // The print shop's page: the 60 mm PDF's pages this much larger on each
    // side (0 to maxBleedMm), the marker's ground filling it; 0 keeps the
    // page the marker itself.
    double bleedMm = 0;
    static constexpr double maxBleedMm = 5;
    // Markers drawn as vectors in the SVG files and both PDFs rather than
    // as their images.
    bool vector = false;
    // The set's id (SetIdentity) of the markers this save writes: on the
    // sheets, in both PDFs' keywords and in every row of the map. Empty: none.
    QString setId;
    // The style the set was drawn in, for the JSON map's head; none: unknown.
    std::optional<CodeParam> style;

    // The scale label in the operator's language and the font of texts
    // Helvetica lacks, as every save prints them.
    static SheetPdf::SheetInfo sheetLabels();

    // The window's save into `dir`: m_<stamp>.pdf, sheets_<stamp>.pdf,
    // map_<stamp>.csv / .json / .svg / .png, lif_<stamp>.json.
    static OutputRequest window(const QString &dir, const QString &stamp, bool png, bool svg,
                                bool pdf, bool sheets, bool map, bool lif = false);
};

// The outputs of one save, made from its request, in the order a marker
// goes through them: PNG, SVG, the 60 mm PDF, the sheets, the labels, then the site map
// (which records what the others did with the marker) and the LIF layout. The window feeds its
// set stage by stage, the command line each marker through all of them.
class SaveOutputs
{
public:
    enum class Stage { Files, Pdf, Sheets, Labels, Map };

    // With `filePool`, the PNG and SVG files are written on it (names still
    // taken in marker order); without, on the thread that adds the markers.
    explicit SaveOutputs(const OutputRequest &request, QThreadPool *filePool = nullptr);
    ~SaveOutputs();

    SaveOutputs(const SaveOutputs &) = delete;
    SaveOutputs &operator=(const SaveOutputs &) = delete;

    // The stamp's time, for the documents' creation date.
    const QDateTime &created() const { return when; }

    // False, with the reason, when a directory of the save takes no files.
    bool isValid(QString *error = nullptr) const;

    void setFailureNotice(const MarkerSink::FailureNotice &notice);
    // Whether the reports list every marker file written (they always count
    // them); a stream of a million markers keeps only the counts.
    void setListsMarkerFiles(bool list);
    // Told of each marker the LIF layout leaves out for want of a position.
    void setUnplacedNotice(const LifSink::Unplaced &notice);

    bool has(Stage stage) const;
    // One marker into every output, or into those of one stage.
    void add(OutputMarker &marker);
    void add(Stage stage, OutputMarker &marker);
    // Places what is staged; a cancelled stage leaves no partial document.
    void finish(Stage stage, const std::function<bool()> &stop = {});
    void abandon(Stage stage);
    void finishAll();

    // Marker files that, written on the pool, ended up under another name
    // than their placement was given (or none): corrected in `placements`.
    void correctFileNames(MarkerPlacements &placements) const;
    // For a consumer that feeds the files first and the later stages once
    // the marker's files are settled: whether they are (settling what is
    // done), and their final names into the marker's placement.
    bool filesSettled(qint64 index);
    void correctFileNames(OutputMarker &marker) const;

    // What the stage (or every stage) wrote and what failed, in output order.
    SaveReport report(Stage stage) const;
    SaveReport report() const;

private:
    // The documents the JSON map names at its end, by its key for each.
    using Documents = std::vector<std::pair<const char *, const MarkerSink *>>;

    void addMarkerFiles(const OutputRequest &request, QThreadPool *filePool);
    Documents addDocuments(const OutputRequest &request);
    void addMaps(const OutputRequest &request, const Documents &documents);
    FileClaims &claimsFor(const QString &dir);
    void addSink(Stage stage, std::unique_ptr<MarkerSink> sink);

    QDateTime when;
    QString setId;
    std::map<QString, std::unique_ptr<FileClaims>> claims;
    std::vector<std::pair<Stage, std::unique_ptr<MarkerSink>>> sinks;
    MarkerFileSink *pngSink = nullptr;
    MarkerFileSink *svgSink = nullptr;
    LifSink *lifSink = nullptr;
};

#endif // SAVEOUTPUTS_H
