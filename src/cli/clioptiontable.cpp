// SPDX-License-Identifier: Apache-2.0
#include "cli/clioptiontable.h"

#include "core/label/labelgrid.h"
#include "core/output/saveoutputs.h"

#include <QRegularExpression>

namespace CliOptionTable {

namespace {

using namespace CliTokens;
using Mode = CliOptions::Mode;

// The checks of the values that no other option shares; each refusal names
// its option as the tool always has.

void readX(Reading &r, const Token &t)
{
    // --x serves both grid and rack, and the mode is not consulted here, so the triple is stored
    // for both: 5:10:2 makes grid.xStart and rackStart 5, both counts 10 and both steps 2. The
    // mode that runs picks up its own copy.
    int start, count, step;
    triple(t.name, t.value, start, count, step);
    r.o.grid.xStart = r.o.rackStart = start;
    r.o.grid.xCount = r.o.rackCount = count;
    r.o.grid.xStep = r.o.rackStep = step;
}

void readLetters(Reading &r, const Token &t)
{
    r.o.letters = t.value;
    // The window's letter lists: any Latin letter, but a first letter "M"
    // would read as the minus of a turned code's x.
    static const QRegularExpression two(QStringLiteral("\\A[A-Za-z]{2}\\z"));
    // \A and \z hold the pattern to the whole text, a trailing line break included, which $ would
    // let through. The pass also guarantees the character that at(0) reads below.
    if (!two.match(r.o.letters).hasMatch())
        fail(QStringLiteral("--letters takes two letters such as AB, not \"%1\"").arg(r.o.letters));
    if (r.o.letters.at(0) == QLatin1Char('M'))
        fail(QStringLiteral("--letters: the first letter cannot be M (it marks a negative x)"));
}

// The kind stays as text in the reading instead of going into the options, since the style can
// only be built from it once --style and --set are collected too.
void readKind(Reading &r, const Token &t)
{
    r.kind = t.value;
    if (r.kind != QLatin1String("ground") && r.kind != QLatin1String("rack"))
        fail(QStringLiteral("--kind takes ground or rack, not \"%1\"").arg(r.kind));
}

// A value that may not be empty, stored as given.
void nonEmpty(QString &into, const Token &t, const char *what)
{
    // Stored before the check, which does no harm because a refusal throws and ends the reading.
    // An empty value gets this far through the form "--out=".
    into = t.value;
    if (into.isEmpty())
        fail(QStringLiteral("%1 needs %2").arg(t.name, QLatin1String(what)));
}

void readBleed(Reading &r, const Token &t)
{
    // The bounds are 0 to maxBleedMm, with 0 itself allowed by the true. The message takes its
    // upper limit from the same constant as the check, so the two cannot drift apart; %1 and %2
    // stay open for the option's name and the refused text.
    r.o.bleedMm = toNumber(t, t.value, 0, true, OutputRequest::maxBleedMm,
                           QStringLiteral("%1 takes a bleed in mm from 0 to ")
                               + QString::number(OutputRequest::maxBleedMm)
                               + QStringLiteral(", not \"%2\""));
}

void readLifEdges(Reading &r, const Token &t)
{
    // Set for either value, so "--lif-edges none" also counts as a layout detail given, although
    // it leaves lifGridEdges as it was.
    r.o.lifDetailGiven = true;
    if (t.value == QLatin1String("grid"))
        r.o.lifGridEdges = true;
    else if (t.value != QLatin1String("none"))
        fail(QStringLiteral("--lif-edges takes none or grid, not \"%1\"").arg(t.value));
}

void readPrinterDpi(Reading &r, const Token &t)
{
    r.o.labelGiven = true;
    bool ok = false;
    // toInt gives 0 for text that is no number, so ok is tested first and the refusal covers both
    // a malformed number and a resolution the label grid does not support.
    r.o.label.dpi = t.value.toInt(&ok);
    if (!ok || !LabelGrid::isSupportedDpi(r.o.label.dpi))
        fail(QStringLiteral("--printer-dpi takes 203, 300 or 600, not \"%1\"").arg(t.value));
}

void readLabelSize(Reading &r, const Token &t)
{
    r.o.labelGiven = true;
    // parseSize fills width and height through the pointers; its result alone decides, and after a
    // refusal nothing goes on to use the two fields.
    if (!LabelGrid::parseSize(t.value, &r.o.label.widthMm, &r.o.label.heightMm))
        fail(QStringLiteral("--label-size takes WxH in mm, each from 60 (the marker) to "
                            "1000, not \"%1\"").arg(t.value));
}

void readStamp(Reading &r, const Token &t)
{
    r.o.stamp = t.value;
    // Checks the shape alone, digits in groups of 4, 2, 2 and 6 joined by hyphens. The text goes
    // into the file names as given, so the pattern also keeps path separators and blanks out of
    // them.
    static const QRegularExpression stamp(QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}-\\d{6}\\z"));
    if (!stamp.match(r.o.stamp).hasMatch())
        fail(QStringLiteral("--stamp takes yyyy-MM-dd-hhmmss, not \"%1\"").arg(r.o.stamp));
}

void readDpi(Reading &r, const Token &t)
{
    // Unlike the bleed, the lower bound is shut out (false): 0 dots per inch is refused, while 0.5
    // or 100000 passes.
    r.o.check.dpi = toNumber(t, t.value, 0, false, 100000,
                             QStringLiteral("%1 takes dots per inch above 0 and up to 100000, "
                                            "not \"%2\""));
}

void readMegapixels(Reading &r, const Token &t)
{
    bool ok = false;
    // Read as 64 bits, then held to 1 to 100000 before it reaches scanLimits, so text, a fraction,
    // a negative number and an overflowing one all end in the same refusal.
    const qint64 n = t.value.toLongLong(&ok);
    if (!ok || n < 1 || n > 100000)
        fail(QStringLiteral("--max-megapixels takes a whole number of megapixels from 1 "
                            "to 100000, not \"%1\"").arg(t.value));
    r.o.scanLimits.maxMegapixels = n;
}

void readTolerance(Reading &r, const Token &t)
{
    // One percent sign at the end is optional: "0.5%" and "0.5" both reach the number check as
    // "0.5". The blanks go first, or a blank after the sign would hide it from endsWith.
    QString pct = t.value.trimmed();
    if (pct.endsWith(QLatin1Char('%')))
        pct.chop(1);
    r.o.check.tolerancePercent = toNumber(t, pct, 0, true, 50,
                                          QStringLiteral("%1 takes a percentage from 0 to 50, "
                                                         "not \"%2\""));
}

void readMinGrade(Reading &r, const Token &t)
{
    // The grades of ISO/IEC 15415: there is no E.
    static const QRegularExpression grade(QStringLiteral("\\A[A-DFa-df]\\z"));
    if (!grade.match(t.value).hasMatch())
        fail(QStringLiteral("--min-grade takes A, B, C, D or F, not \"%1\"").arg(t.value));
    // Lower case is accepted but stored as a capital, "b" as 'B', so later comparisons need only
    // one form. The pattern has already made sure there is exactly one character to take.
    r.o.check.minGrade = t.value.toUpper().at(0).toLatin1();
}

void readName(Reading &r, const Token &t)
{
    // Trimmed before the test, so a name of blanks alone is refused like an empty one, and the
    // stored name carries no blanks at its ends.
    r.o.profileName = t.value.trimmed();
    if (r.o.profileName.isEmpty())
        fail(QStringLiteral("--name needs a printer name"));
}

void readJobs(Reading &r, const Token &t)
{
    // An explicit 0 is refused because CliRun::prepare reads a count that is not above 0 as "not
    // given" and then uses one thread per core.
    r.o.jobs = toInt(t.name, t.value, QStringLiteral("N"));
    if (r.o.jobs < 1 || r.o.jobs > 1024)
        fail(QStringLiteral("--jobs takes 1 to 1024 threads, not %1").arg(t.value));
}

void readRange(Reading &r, const Token &t)
{
    // Anything but exactly two parts, such as "10" or "1:2:3", leaves both flags false and so
    // falls into the one refusal below. "10:5" gives first 10 and count 5, the values 10 to 14.
    const QStringList parts = t.value.split(QLatin1Char(':'));
    bool ok1 = false, ok2 = false;
    if (parts.size() == 2) {
        r.o.rangeFirst = parts.at(0).toLongLong(&ok1);
        r.o.rangeCount = parts.at(1).toLongLong(&ok2);
    }
    // Only the range's own form is checked here. Whether it fits the run is left to
    // CliRun::takeSlice, since the run's size is not known while the arguments are read.
    if (!ok1 || !ok2 || r.o.rangeFirst < 0 || r.o.rangeCount < 1)
        fail(QStringLiteral("--range takes FIRST:COUNT (FIRST from 0, COUNT at least 1), "
                            "not \"%1\"").arg(t.value));
    // A flag of its own is needed because FIRST may properly be 0 and so cannot tell a given range
    // from none.
    r.o.rangeGiven = true;
}

// Masks for the options that only some of the making modes take; they are combined with | in the
// table and tested bit by bit in takes().
const Modes lettered = modeBit(Mode::Grid) | modeBit(Mode::Cross) | modeBit(Mode::Oblique);
const Modes grid = modeBit(Mode::Grid);
const Modes cross = modeBit(Mode::Cross);
const Modes oblique = modeBit(Mode::Oblique);
// Options that are refused together point at the same text, so a refusal names the whole group and
// not just the one that was typed. An option added to a group needs this text extended too.
const char *const styleOptions = "--kind, --style or --set";
const char *const lifDetails = "--lif-map-id, --lif-vehicle-type or --lif-edges";
const char *const labelOptions = "--printer-dpi or --label-size";
// Synopsis doubles as "listed nowhere else" in the alsoIn column. sectionHelp relies on this and
// ignores alsoIn when asked for Synopsis itself.
constexpr Section none = Section::Synopsis;

// name, alias, value, modes, refused as, section, help, also in, its help, read, empty is absent
const QVector<Option> table{
    // The modes' own: --help shows them in the modes' synopsis.
    {"--x", nullptr, "START:COUNT:STEP", grid | modeBit(Mode::Rack), nullptr, none, nullptr, none,
     nullptr, readX, false},
    {"--y", nullptr, "START:COUNT:STEP", grid, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { triple(t.name, t.value, r.o.grid.yStart, r.o.grid.yCount, r.o.grid.yStep); },
     false},
    {"--letters", nullptr, "L1L2", lettered, nullptr, none, nullptr, none, nullptr, readLetters, false},
    {"--rotate", nullptr, "DEG", grid, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) {
         // Switched on by the option's presence and not by its angle, so "--rotate 0" still counts
         // as a rotation, one of zero degrees.
         r.o.rotation.enabled = true;
         r.o.rotation.angleDegrees = toAngle(t.name, t.value);
     },
     false},
    // Read once the mode is known (only grid takes it).
    {"--pivot", nullptr, "start|center|X,Y", grid, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { r.pivotText = t.value; }, true},
    {"--center", "--centre", "X,Y", cross, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { pointPair(t.name, t.value, r.o.centreX, r.o.centreY); }, false},
    {"--distance", nullptr, "D", cross | oblique, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { r.o.distance = toInt(t.name, t.value, QStringLiteral("D")); },
     false},
    {"--angle", nullptr, "DEG", cross, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { r.o.angle = toAngle(t.name, t.value); }, false},
    {"--from", nullptr, "X,Y", oblique, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { pointPair(t.name, t.value, r.o.line.startX, r.o.line.startY); },
     false},
    {"--to", nullptr, "X,Y", oblique, nullptr, none, nullptr, none, nullptr,
     [](Reading &r, const Token &t) { pointPair(t.name, t.value, r.o.line.endX, r.o.line.endY); },
     false},

    // Verify takes the style only with --expect, which the mode's checks see to.
    {"--kind", nullptr, "ground|rack", making | verify, styleOptions, Section::Style,
     "the kind's default style (default: rack for the rack\n"
     "mode, else ground; a --style file's codeType otherwise)",
     none, nullptr, readKind, false},
    // Read once the kind is known.
    {"--style", nullptr, "FILE", making | verify, styleOptions, Section::Style,
     "JSON object of style fields over the kind's defaults", none, nullptr,
     [](Reading &r, const Token &t) { r.styleFile = t.value; }, true},
    {"--set", nullptr, "FIELD=VALUE", making | verify, styleOptions, Section::Style,
     "one style field (repeatable), e.g. --set moduleSize=20", none, nullptr,
     [](Reading &r, const Token &t) { r.sets << t.value; }, false},
    // Any mode's line ends with the style printed, before its mode is checked.
    {"--print-style", nullptr, nullptr, making, nullptr, Section::Style,
     "write the effective style as a style file to stdout; with\n"
     "--zpl or --printer-dpi also, on stderr, the symbol side\n"
     "and module the label printer prints",
     none, nullptr, [](Reading &r, const Token &) { r.o.printStyle = true; }, false},

    {"--out", nullptr, "DIR", making, nullptr, Section::Output,
     "directory of all outputs (default: .; made if missing)", none, nullptr,
     [](Reading &r, const Token &t) { nonEmpty(r.o.outDir, t, "a directory"); }, false},
    {"--png", nullptr, nullptr, making, nullptr, Section::Output,
     "one file per marker, named as the window names them", none, nullptr,
     [](Reading &r, const Token &) { r.o.png = true; }, false},
    {"--svg", nullptr, nullptr, making, nullptr, Section::Output, nullptr, none, nullptr,
     [](Reading &r, const Token &) { r.o.svg = true; }, false},
    {"--pdf", nullptr, "FILE", making, nullptr, Section::Output,
     "one PDF page per marker (FILE inside DIR unless absolute)", none, nullptr,
     [](Reading &r, const Token &t) { r.o.pdfFile = fileInOut(t); }, false},
    {"--bleed", nullptr, "MM", making, nullptr, Section::Output,
     "a bleed of MM on each side of the --pdf pages for a print\n"
     "shop to trim, the marker's ground filling it: 0 to 5,\n"
     "decimals allowed (default: 0)",
     none, nullptr, readBleed, false},
    {"--sheets", nullptr, "FILE", making, nullptr, Section::Output,
     "A4 sheets of 3 x 4 markers at 60 mm with cut marks (FILE inside DIR unless absolute)",
     none, nullptr, [](Reading &r, const Token &t) { r.o.sheetsFile = fileInOut(t); }, false},
    {"--vector", nullptr, nullptr, making, nullptr, Section::Output,
     "the markers drawn as vectors in the SVG files and both PDFs\n"
     "(default: as their images)",
     none, nullptr, [](Reading &r, const Token &) { r.o.vector = true; }, false},
    {"--zpl", nullptr, "FILE", making, nullptr, Section::Output,
     "labels for a label printer (ZPL), one per marker in order:\n"
     "the marker drawn at the printer's dots with every module\n"
     "a whole number of dots, read back before it is written\n"
     "(FILE inside DIR unless absolute)",
     none, nullptr, [](Reading &r, const Token &t) { r.o.zplFile = fileInOut(t); }, false},
    {"--printer-dpi", nullptr, "N", making, labelOptions, Section::Output,
     "the label printer's resolution: 203, 300 or 600\n"
     "(default 203)",
     none, nullptr, readPrinterDpi, false},
    {"--label-size", nullptr, "WxH", making, labelOptions, Section::Output,
     "the label in mm, the 60 mm marker centred on it\n"
     "(default 60x60; each side 60 to 1000)",
     none, nullptr, readLabelSize, false},
    // Read once the mode is known: an output of the making modes, verify's input.
    {"--map", nullptr, "FILE", making | verify, nullptr, Section::Output,
     "the site map: CSV, or JSON when FILE ends in .json;\n"
     "given twice, one of each (as the window saves them)", Section::Verify,
     "the site map the set was saved with (CSV or JSON)",
     [](Reading &r, const Token &t) { r.maps << t; }, false},
    {"--plan", nullptr, "FILE", making, nullptr, Section::Output,
     "the site plan (SVG at 1:N) and, beside it under the same\n"
     "name, its overview (.png), as the window saves them",
     none, nullptr, [](Reading &r, const Token &t) { r.o.planFile = fileInOut(t); }, false},
    {"--lif", nullptr, "FILE", making, nullptr, Section::Output,
     "the layout for fleet software, VDA LIF 1.0.0 (JSON): a node\n"
     "per marker with a floor position, in metres, theta in\n"
     "radians counter-clockwise from +x",
     none, nullptr, [](Reading &r, const Token &t) { r.o.lifFile = fileInOut(t); }, false},
    {"--lif-map-id", nullptr, "ID", making, lifDetails, Section::Output,
     "the nodes' mapId (default: floor)", none, nullptr,
     [](Reading &r, const Token &t) {
         // Marked as a layout detail, like --lif-vehicle-type and --lif-edges, so that one flag
         // tells whether any of the three was given.
         r.o.lifDetailGiven = true;
         nonEmpty(r.o.lifMapId, t, "an id");
     },
     false},
    {"--lif-vehicle-type", nullptr, "ID", making, lifDetails, Section::Output,
     "the vehicleTypeId of nodes and edges (default: default)", none, nullptr,
     [](Reading &r, const Token &t) {
         // The id lands in the layout options that CliRun::openOutputs hands to the outputs.
         // Without this option the field keeps its default.
         r.o.lifDetailGiven = true;
         nonEmpty(r.o.lifVehicleType, t, "an id");
     },
     false},
    {"--lif-edges", nullptr, "none|grid", making, lifDetails, Section::Output,
     "grid: an edge each way between grid neighbours (grid mode\n"
     "only; default: none)",
     none, nullptr, readLifEdges, false},
    {"--stamp", nullptr, "STAMP", making, nullptr, Section::Output,
     "yyyy-MM-dd-hhmmss in the file names (default: now)", none, nullptr, readStamp, false},
    {"--force", nullptr, nullptr, making, nullptr, Section::Output,
     "write even when the files may not fit the free space of DIR", none, nullptr,
     [](Reading &r, const Token &) { r.o.force = true; }, false},
    {"--allow-duplicates", nullptr, nullptr, making, nullptr, Section::Output,
     "write a run whose values repeat (refused otherwise, before\n"
     "anything is written, naming the first repeats)",
     none, nullptr, [](Reading &r, const Token &) { r.o.allowDuplicates = true; }, false},
    {"--printer", nullptr, "FILE", making, nullptr, Section::Output,
     "a printer profile (from calibrate): the PDFs are drawn so\n"
     "this printer prints them true to size; the site map's\n"
     "printer column names it",
     none, nullptr, [](Reading &r, const Token &t) { nonEmpty(r.o.printerFile, t, "a file name"); },
     false},

    {"--expect", nullptr, "FILE", verify, nullptr, Section::Verify,
     "one value per line, drawn in the style of --kind, --style\n"
     "and --set",
     none, nullptr, [](Reading &r, const Token &t) { nonEmpty(r.o.expectValues, t, "a file name"); },
     false},
    {"--profile", nullptr, "FILE", calibrate, nullptr, Section::Calibrate,
     "the printer profile written (JSON); an existing FILE is\n"
     "replaced only when it is the same printer's profile",
     none, nullptr, [](Reading &r, const Token &t) { nonEmpty(r.o.profileFile, t, "a file name"); },
     false},
    {"--name", nullptr, "NAME", calibrate, nullptr, Section::Calibrate,
     "the printer's name (default: FILE's base name)", none, nullptr, readName, false},
    {"--dpi", nullptr, "N", verify | calibrate, nullptr, Section::Verify,
     "the scans' resolution, over what the files state", Section::Calibrate,
     "the scans' resolution, over what the files state", readDpi, false},
    {"--tolerance", nullptr, "PCT", verify, nullptr, Section::Verify,
     "largest scale error on either axis (default: 0.5)", none, nullptr, readTolerance, false},
    {"--min-grade", nullptr, "A-F", verify, nullptr, Section::Verify,
     "lowest overall grade that passes: A, B, C, D or F\n"
     "(default: C)",
     none, nullptr, readMinGrade, false},
    {"--partial", nullptr, nullptr, verify, nullptr, Section::Verify,
     "only the markers on the scans are held to the set (a page,\n"
     "a label, a few replacements): the set's others are\n"
     "counted, not missing",
     none, nullptr, [](Reading &r, const Token &) { r.o.check.partial = true; }, false},
    {"--report", nullptr, "FILE.json", verify, nullptr, Section::Verify, "every finding as JSON",
     none, nullptr, [](Reading &r, const Token &t) { nonEmpty(r.o.reportFile, t, "a file name"); },
     false},
    {"--annotate", nullptr, "DIR", verify, nullptr, Section::Verify,
     "each page as PNG with its markers outlined, green passed,\n"
     "red failed (DIR made if missing)",
     none, nullptr, [](Reading &r, const Token &t) { nonEmpty(r.o.annotateDir, t, "a directory"); },
     false},
    {"--max-megapixels", nullptr, "N", verify | calibrate, nullptr, Section::Verify,
     "largest image a scan may declare, in millions of pixels\n"
     "(default: 600); larger ones are refused unread",
     Section::Calibrate, "as for verify", readMegapixels, false},

    {"--range", nullptr, "FIRST:COUNT", making, nullptr, Section::Run,
     "only values FIRST .. FIRST+COUNT-1 of the run (from 0)", none, nullptr, readRange, false},
    {"--jobs", nullptr, "N", every, nullptr, Section::Run,
     "render (verify: check pages) on N threads (default: one\n"
     "per core)",
     none, nullptr, readJobs, false},
    {"--quiet", "-q", nullptr, every, nullptr, Section::Run,
     "no progress line; verify prints only its verdict,\n"
     "calibrate only the scale",
     none, nullptr, [](Reading &r, const Token &) { r.o.quiet = true; }, false},
    {"--help", "-h", nullptr, every, nullptr, Section::Run, "", none, nullptr,
     [](Reading &r, const Token &) { r.o.help = true; }, false},
    {"--version", nullptr, nullptr, every, nullptr, Section::Run, nullptr, none, nullptr,
     [](Reading &r, const Token &) { r.o.version = true; }, false},
};

// The name column of --help: two blanks in, the text from column 25.
constexpr int textColumn = 25;

// Lays out one entry: the names in the left column, then the text, with each further line of it
// indented to the same column. sectionHelp calls it once for each finished group of names.
QString entryLines(const QString &names, const char *text)
{
    QString column = QStringLiteral("  ") + names;
    const QString body = QString::fromUtf8(text);
    // Covers the "" of --help and a missing text alike, since fromUtf8 makes an empty string of
    // nullptr. The names then stand alone, with no padding trailing after them.
    if (body.isEmpty())
        return column + QLatin1Char('\n');
    const QString indent(textColumn, QLatin1Char(' '));
    // Pads to 23 and adds two blanks, which makes 25. "--lif-edges none|grid" with its two leading
    // blanks is 23 wide and just fits; a longer name would not be cut, but would push its first
    // line of text to the right.
    column = column.leftJustified(textColumn - 2) + QStringLiteral("  ");
    // replace changes the string it is called on, hence the copy of the const body. The indent
    // goes in after each line break, so the first line, already placed by the names, gets none.
    return column + QString(body).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent)
        + QLatin1Char('\n');
}

} // namespace

// Takes an option's main name, not its alias: find() maps "--centre" to the entry named
// "--center", so given holds that entry, and asking for "--centre" yields false even when it was
// typed.
bool Reading::has(const char *name) const
{
    for (const Option *o : given) {
        if (qstrcmp(o->name, name) == 0)
            return true;
    }
    return false;
}

const QVector<Option> &options()
{
    // Handed out by reference, and the table is const, so the Option pointers that find() returns
    // and Reading::given keeps stay valid while the program runs.
    return table;
}

// Matches whole names only, with no shortening: "--prin" finds nothing. An alias yields the same
// entry as the main name, so code after this point need not know which spelling was used.
const Option *find(const QString &name)
{
    for (const Option &o : table) {
        // Most entries have no alias, so the pointer is tested before it is compared.
        if (name == QLatin1String(o.name) || (o.alias && name == QLatin1String(o.alias)))
            return &o;
    }
    return nullptr;
}

bool takes(const Option &option, CliOptions::Mode mode)
{
    // Option::modes may hold several bits and modeBit gives one. Mode::None has a bit that no
    // entry carries, so without a mode the answer is false even for --help.
    return (option.modes & modeBit(mode)) != 0;
}

QString withValue(const char *name)
{
    // The name must be in the table and belong to an option that takes a value. Q_ASSERT holds
    // callers to that only in builds that keep asserts.
    const Option *o = find(QLatin1String(name));
    Q_ASSERT(o && o->valueName);
    return QStringLiteral("%1 %2").arg(QLatin1String(o->name), QLatin1String(o->valueName));
}

Token readOption(const QStringList &args, int &i, const Option **option)
{
    // Bound to the argument at the i that came in, so it still refers to the option after i has
    // moved on to the value.
    const QString &a = args.at(i);
    Token t{a, QString()};
    // Only the "--" form is split, at the first equals sign: "--pdf=a=b" gives the value "a=b".
    // "-q=x" stays whole and is refused as unknown.
    const int eq = a.startsWith(QLatin1String("--")) ? a.indexOf(QLatin1Char('=')) : -1;
    // An equals sign at 2 would mean an empty name, so "--=x" is not split and is refused as it
    // was typed.
    if (eq > 2) {
        t.name = a.left(eq);
        t.value = a.mid(eq + 1);
    }
    *option = find(t.name);
    // fail has to throw here, because the entry is dereferenced right after. The same holds for
    // every refusal in this function.
    if (!*option)
        fail(QStringLiteral("unknown option \"%1\" (see --help)").arg(t.name));
    if ((*option)->valueName) {
        // An equals sign settles the value even when nothing follows it: "--out=" returns an empty
        // value, which is left to the option's own check or to emptyIsAbsent.
        if (eq > 2)
            return t;
        // Only a double hyphen marks the next argument as an option. A single one passes as a
        // value, so a negative start such as "--x -5:3:2" needs no equals sign.
        if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
            fail(QStringLiteral("%1 needs a value").arg(t.name));
        // Leaves i on the value, the last argument taken, and not on the one after it.
        t.value = args.at(++i);
        return t;
    }
    // A switch would otherwise drop the text unnoticed, and "--png=no" would switch PNG on.
    if (eq > 2)
        fail(QStringLiteral("%1 takes no value, not \"%2\"").arg(t.name, t.value));
    return t;
}

// Gathers an entry before writing it: names and lines hold the pending one, because an option that
// follows without text of its own still joins its line. The entry is written only when the next
// one starts or the table ends.
QString sectionHelp(Section section)
{
    QString text;
    QString names;
    const char *lines = nullptr;
    const auto flush = [&] {
        // Nothing is pending at the first call, nor in a section without options, which therefore
        // gives an empty text.
        if (!names.isEmpty())
            text += entryLines(names, lines);
        names.clear();
    };
    for (const Option &o : table) {
        const bool primary = o.section == section;
        // An option shows up through its own section or its second one. The Synopsis test is
        // needed because entries without a second section carry that value in alsoIn and would all
        // be listed there.
        if (!primary && (o.alsoIn != section || section == Section::Synopsis))
            continue;
        // The text follows the section asked for: --map describes an output under Output and
        // verify's input under Verify.
        const char *help = primary ? o.help : o.alsoHelp;
        QString name = QLatin1String(o.name);
        if (o.valueName)
            name += QLatin1Char(' ') + QLatin1String(o.valueName);
        // Sharing the line of the option before.
        if (!help && !names.isEmpty()) {
            // nullptr and "" differ here: --svg has nullptr and joins --png, while --help has ""
            // and so starts its own line, which --version then joins. With nothing pending, an
            // option without text starts a line as well.
            names += QStringLiteral("  ") + name;
            continue;
        }
        flush();
        names = name;
        lines = help;
    }
    // The last entry has no successor to push it out, so without this call each section would lose
    // its final line.
    flush();
    return text;
}

} // namespace CliOptionTable
