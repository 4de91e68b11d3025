// SPDX-License-Identifier: Apache-2.0
#ifndef CLIARGUMENTS_H
#define CLIARGUMENTS_H

#include <QString>
#include <QStringList>

#include "core/style/codeparam.h"
#include "core/values/runrequest.h"
#include "core/values/codevalues.h"
#include "core/label/labelgrid.h"
#include "core/values/placement.h"
#include "core/output/printerprofile.h"
#include "core/verify/printcheck.h"
#include "core/verify/scanimage.h"

// Everything one command line asks for.
struct CliOptions
{
    enum class Mode { None, Values, Csv, Grid, Rack, Cross, Oblique, Verify, Calibrate };
    Mode mode = Mode::None;

    QStringList values;      // values
    QString csvPath;         // csv
    StepGrid grid;           // grid
    GridRotation rotation;
    QString letters;         // grid, cross, oblique: two letters
    int rackStart = 0, rackCount = 0, rackStep = 1;
    int centreX = 0, centreY = 0, distance = 0;   // cross (distance also oblique)
    double angle = 0.0;
    ObliqueLine line;

    CodeParam style;         // the effective style
    bool rackKind = false;   // the kind the values are: ground or rack codes

    QString outDir = QStringLiteral(".");
    bool png = false;
    bool svg = false;
    QString pdfFile;         // as given; a relative one lies inside outDir
    double bleedMm = 0;      // --bleed: the --pdf pages' bleed on each side
    bool vector = false;     // --vector: markers as vectors in SVG files and both PDFs
    QString sheetsFile;      // the A4 sheets; as pdfFile
    QString mapFile;         // the CSV site map; as pdfFile
    QString mapJsonFile;     // the JSON site map (a --map ending in .json); as pdfFile
    QString planFile;        // the plan (SVG), its overview beside it as .png; as pdfFile
    QString lifFile;         // the VDA LIF layout; as pdfFile
    QString lifMapId = QStringLiteral("floor");
    QString lifVehicleType = QStringLiteral("default");
    bool lifGridEdges = false;   // --lif-edges grid
    bool lifDetailGiven = false; // any --lif-* option (they need --lif FILE)
    QString zplFile;         // the label printer file; as pdfFile
    LabelGrid label;         // --printer-dpi, --label-size
    bool labelGiven = false; // either of them given (--print-style then shows the label's figures)
    QString stamp;           // empty: the run's start
    int jobs = 0;            // 0: one per core
    bool force = false;      // write even when the free space looks too small
    bool allowDuplicates = false;   // write a run whose values repeat
    bool rangeGiven = false;
    qint64 rangeFirst = 0;
    qint64 rangeCount = 0;
    // verify: the scans, the set they are checked against and the limits.
    QStringList images;
    QString expectMap;       // --map: a site map the set was saved with
    QString expectValues;    // --expect: one value per line, in `style`
    PrintCheckOptions check;
    QString reportFile;      // as given, relative to the working directory
    QString annotateDir;
    ScanLimits scanLimits;   // --max-megapixels; verify and calibrate
    // calibrate: the scans are `images`, --dpi is check.dpi.
    QString profileFile;     // --profile: the profile written
    QString profileName;     // --name; empty: the profile file's base name
    // The making modes: --printer, the profile the PDFs are drawn for.
    QString printerFile;
    PrinterProfile printer;

    bool quiet = false;
    bool printStyle = false;
    bool help = false;
    bool version = false;

    // The placement mode of the values: ground or rack for values and CSV.
    PlacementMode placementMode() const;
    // The run the mode and its inputs ask for, as the window would ask for it.
    RunRequest request() const;
};

// Reads a command line (without the program name) into options. A bad line
// gives an English message that names the option. Options start with "--"
// (and the short -h, -q); an option's value is the next argument, unless
// that is an option, or joined as --option=value.
class CliArguments
{
public:
    struct Result
    {
        bool ok = false;
        QString error;
        CliOptions options;
    };

    static Result parse(const QStringList &arguments);
    static QString helpText();
};

#endif // CLIARGUMENTS_H
