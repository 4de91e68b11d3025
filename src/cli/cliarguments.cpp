// SPDX-License-Identifier: Apache-2.0
#include "cli/cliarguments.h"

#include "cli/clioptiontable.h"
#include "cli/clitokens.h"
#include "core/style/codeparamjson.h"
#include "core/output/printerprofilefile.h"

#include <QFile>

RunRequest CliOptions::request() const
{
    RunRequest r;
    r.mode = placementMode();
    r.values = values;
    r.csvPath = csvPath;
    r.grid = grid;
    r.rotation = rotation;
    r.rack = RackRow{rackStart, rackCount, rackStep};
    r.cross = CrossInputs{centreX, centreY, distance, angle};
    r.line = line;
    r.letters = letters;
    return r;
}

PlacementMode CliOptions::placementMode() const
{
    switch (mode) {
    case Mode::Values: return rackKind ? PlacementMode::RackSingle : PlacementMode::GroundSingle;
    case Mode::Csv: return rackKind ? PlacementMode::RackCsv : PlacementMode::GroundCsv;
    case Mode::Grid: return PlacementMode::GroundGrid;
    case Mode::Rack: return PlacementMode::RackRow;
    case Mode::Cross: return PlacementMode::Cross;
    case Mode::Oblique: return PlacementMode::Oblique;
    case Mode::Verify:
    case Mode::Calibrate:
    case Mode::None: break;
    }
    return PlacementMode::Unknown;
}

namespace {

using namespace CliTokens;
using namespace CliOptionTable;
using Mode = CliOptions::Mode;

// "--..." or a short spelling such as -h. A single dash starts no other
// option: negative numbers are values.
bool isOption(const QString &a)
{
    return a.startsWith(QLatin1String("--")) || (a.startsWith(QLatin1Char('-')) && find(a));
}

// An argument that is no option: the mode, then the mode's own arguments.
void takeArgument(Reading &r, const QString &a)
{
    CliOptions &o = r.o;
    if (o.mode == Mode::None) {
        static const QStringList modes{QStringLiteral("values"), QStringLiteral("csv"),
                                       QStringLiteral("grid"), QStringLiteral("rack"),
                                       QStringLiteral("cross"), QStringLiteral("oblique"),
                                       QStringLiteral("verify"), QStringLiteral("calibrate")};
        const int m = modes.indexOf(a);
        if (m < 0)
            fail(QStringLiteral("unknown mode \"%1\" (modes: %2)").arg(a, modes.join(QStringLiteral(", "))));
        o.mode = Mode(m + 1);
    } else if (o.mode == Mode::Values) {
        o.values << a;
    } else if (o.mode == Mode::Verify || o.mode == Mode::Calibrate) {
        o.images << a;
    } else if (o.mode == Mode::Csv && o.csvPath.isEmpty()) {
        o.csvPath = a;
    } else {
        fail(QStringLiteral("%1: unexpected argument \"%2\"").arg(modeName(o.mode), a));
    }
}

// Every argument in order; each option's value is checked as it comes.
void readArguments(Reading &r, const QStringList &args)
{
    bool endOfOptions = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (endOfOptions || !isOption(a)) {
            takeArgument(r, a);
            continue;
        }
        if (a == QLatin1String("--")) {
            endOfOptions = true;
            continue;
        }
        const Option *option = nullptr;
        const Token t = readOption(args, i, &option);
        option->read(r, t);
        r.given.removeAll(option);
        if (!option->emptyIsAbsent || !t.value.isEmpty())
            r.given << option;
    }
}

void resolveMap(Reading &r)
{
    if (!r.has("--map"))
        return;
    if (r.o.mode == Mode::Verify) {
        if (r.maps.size() > 1)
            fail(QStringLiteral("--map: verify takes one site map"));
        r.o.expectMap = r.maps.first().value;
        if (r.o.expectMap.isEmpty())
            fail(QStringLiteral("--map needs a file name"));
        return;
    }
    for (const Token &map : qAsConst(r.maps)) {
        const QString file = fileInOut(map);
        QString &kind = file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? r.o.mapJsonFile
                                                                                   : r.o.mapFile;
        if (!kind.isEmpty())
            fail(QStringLiteral("--map: one CSV and one JSON site map at most, not \"%1\" and \"%2\"")
                     .arg(kind, file));
        kind = file;
    }
}

// The style file's fields over the kind's defaults; the file's own code type
// decides the kind unless --kind says.
CodeParam readStyleFile(Reading &r)
{
    QFile f(r.styleFile);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("--style: cannot read \"%1\": %2").arg(r.styleFile, f.errorString()));
    const QByteArray json = f.readAll();
    const auto over = [&](CodeParam base) {
        QString error;
        if (!CodeParamJson::fromJson(json, base, &error))
            fail(QStringLiteral("--style \"%1\": %2").arg(r.styleFile, error));
        return base;
    };
    // --kind decides the defaults the file is read over, else the file's code
    // type: read over the rack's defaults once more when that says rack.
    const bool kindGiven = !r.kind.isEmpty();
    const CodeParam read = over(r.kind == QLatin1String("rack") ? CodeParam::rackDefaults()
                                                                : CodeParam::groundDefaults());
    if (kindGiven)
        return read;
    r.kind = read.codeType == 1 ? QStringLiteral("rack") : QStringLiteral("ground");
    return read.codeType == 1 ? over(CodeParam::rackDefaults()) : read;
}

// Style: the kind's defaults, the file over them, single fields last.
void readStyle(Reading &r)
{
    CodeParam style;
    if (!r.styleFile.isEmpty()) {
        style = readStyleFile(r);
    } else {
        if (r.kind.isEmpty())
            r.kind = r.o.mode == Mode::Rack ? QStringLiteral("rack") : QStringLiteral("ground");
        style = r.kind == QLatin1String("rack") ? CodeParam::rackDefaults() : CodeParam::groundDefaults();
    }
    for (const QString &s : qAsConst(r.sets)) {
        const int eq = s.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(QStringLiteral("--set takes FIELD=VALUE, not \"%1\"").arg(s));
        QString error;
        if (!CodeParamJson::setField(style, s.left(eq), s.mid(eq + 1), &error))
            fail(QStringLiteral("--set: %1").arg(error));
    }
    QString error;
    if (!CodeParamJson::check(style, &error))
        fail((r.sets.isEmpty() && !r.styleFile.isEmpty() ? QStringLiteral("--style: ")
                                                         : QStringLiteral("--set: "))
             + error);
    r.o.style = style;
    r.o.rackKind = r.kind == QLatin1String("rack");
}

void need(const Reading &r, bool present, const QString &what)
{
    if (!present)
        fail(QStringLiteral("%1 needs %2").arg(modeName(r.o.mode), what));
}

void needOption(const Reading &r, const char *name)
{
    need(r, r.has(name), withValue(name));
}

void checkVerify(const Reading &r)
{
    if (r.o.images.isEmpty())
        fail(QStringLiteral("verify needs at least one IMAGE"));
    const bool map = r.has("--map"), expect = r.has("--expect");
    if (map && expect)
        fail(QStringLiteral("verify takes --map FILE or --expect FILE, not both"));
    need(r, map || expect, withValue("--map") + QStringLiteral(" or ") + withValue("--expect"));
    // A site map names each marker's symbol; a style beside it would be ignored.
    const bool styleGiven = r.has("--kind") || r.has("--style") || r.has("--set");
    if (styleGiven && !expect)
        fail(QStringLiteral("verify takes --kind, --style and --set only with --expect FILE"));
}

void readPivot(Reading &r)
{
    const QString &text = r.pivotText;
    GridRotation &rotation = r.o.rotation;
    if (!text.isEmpty() && !r.has("--rotate"))
        fail(QStringLiteral("--pivot needs --rotate DEG"));
    if (text.isEmpty() || text == QLatin1String("start")) {
        rotation.pivot = RotationPivot::StartPoint;
    } else if (text == QLatin1String("center") || text == QLatin1String("centre")) {
        rotation.pivot = RotationPivot::CentrePoint;
    } else {
        int x = 0, y = 0;
        if (!text.contains(QLatin1Char(',')))
            fail(QStringLiteral("--pivot takes start, center or X,Y, not \"%1\"").arg(text));
        pointPair(QStringLiteral("--pivot"), text, x, y);
        rotation.pivot = RotationPivot::CustomPoint;
        rotation.custom = CodePoint{x, y};
    }
}

// A number within the window's range for it, else the rule.
void inRange(qint64 value, qint64 low, qint64 high, const QString &what)
{
    if (value < low || value > high)
        fail(QStringLiteral("%1 from %2 to %3, not %4").arg(what).arg(low).arg(high).arg(value));
}

// The cross and the line take what the window's fields take.
void checkCross(const CliOptions &o)
{
    inRange(o.centreX, -999999, 999999, QStringLiteral("--center takes an x in mm"));
    inRange(o.centreY, -999999, 999999, QStringLiteral("--center takes a y in mm"));
    inRange(o.distance, 70, 500, QStringLiteral("--distance takes a cross's distance in mm"));
}

void checkLine(const CliOptions &o)
{
    inRange(o.line.startX, -999999, 999999, QStringLiteral("--from takes an x in mm"));
    inRange(o.line.startY, -999999, 999999, QStringLiteral("--from takes a y in mm"));
    inRange(o.line.endX, 0, 16000000, QStringLiteral("--to takes an x in mm"));
    inRange(o.line.endY, -999999, 999999, QStringLiteral("--to takes a y in mm"));
    inRange(o.distance, 0, 100000, QStringLiteral("--distance takes a line's distance in mm"));
    if (o.line.startX == o.line.endX && o.line.startY == o.line.endY)
        fail(QStringLiteral("--from and --to are the same point: a line needs two"));
}

// What the mode cannot go without.
void checkModeNeeds(Reading &r)
{
    switch (r.o.mode) {
    case Mode::None:
        fail(QStringLiteral("no mode given: values, csv, grid, rack, cross, oblique, verify or "
                            "calibrate (see --help)"));
    case Mode::Values:
        if (r.o.values.isEmpty())
            fail(QStringLiteral("values needs at least one value"));
        break;
    case Mode::Csv:
        need(r, !r.o.csvPath.isEmpty(), QStringLiteral("a FILE"));
        break;
    case Mode::Verify:
        checkVerify(r);
        break;
    case Mode::Calibrate:
        if (r.o.images.isEmpty())
            fail(QStringLiteral("calibrate needs at least one SCAN"));
        needOption(r, "--profile");
        break;
    case Mode::Grid:
        needOption(r, "--x");
        needOption(r, "--y");
        readPivot(r);
        break;
    case Mode::Rack:
        needOption(r, "--x");
        break;
    case Mode::Cross:
        needOption(r, "--center");
        needOption(r, "--distance");
        checkCross(r.o);
        break;
    case Mode::Oblique:
        needOption(r, "--from");
        needOption(r, "--to");
        needOption(r, "--distance");
        r.o.line.distance = r.o.distance;
        checkLine(r.o);
        break;
    }
    if (takes(*find(QStringLiteral("--letters")), r.o.mode))
        needOption(r, "--letters");
}

// The first option given that the mode does not take.
void refuseUntaken(const Reading &r)
{
    for (const Option *option : r.given) {
        if (!takes(*option, r.o.mode))
            fail(QStringLiteral("%1 does not take %2")
                     .arg(modeName(r.o.mode),
                          QLatin1String(option->refusedAs ? option->refusedAs : option->name)));
    }
}

// The making modes' outputs and what they need.
void checkOutputs(CliOptions &o)
{
    if (!o.png && !o.svg && o.pdfFile.isEmpty() && o.sheetsFile.isEmpty() && o.mapFile.isEmpty()
        && o.mapJsonFile.isEmpty() && o.zplFile.isEmpty() && o.planFile.isEmpty() && o.lifFile.isEmpty())
        fail(QStringLiteral("nothing to write: give --png, --svg, --pdf FILE, --sheets FILE, "
                            "--zpl FILE, --map FILE, --plan FILE or --lif FILE"));
    if (o.lifDetailGiven && o.lifFile.isEmpty())
        fail(QStringLiteral("--lif-map-id, --lif-vehicle-type and --lif-edges need --lif FILE"));
    // Edges follow the grid's own rows and columns; other modes have none.
    if (o.lifGridEdges && o.mode != Mode::Grid)
        fail(QStringLiteral("--lif-edges grid needs the grid mode"));
    if (o.labelGiven && o.zplFile.isEmpty())
        fail(QStringLiteral("--printer-dpi and --label-size need --zpl FILE"));
    if (!o.printerFile.isEmpty()) {
        QString error;
        if (!PrinterProfileFile::read(o.printerFile, &o.printer, &error))
            fail(QStringLiteral("--printer \"%1\": %2").arg(o.printerFile, error));
    }
}

CliOptions parseOrThrow(const QStringList &args)
{
    Reading r;
    readArguments(r, args);
    if (r.o.help || r.o.version)
        return r.o;
    resolveMap(r);
    readStyle(r);
    if (r.o.printStyle)
        return r.o;
    checkModeNeeds(r);
    refuseUntaken(r);
    if (r.o.mode != Mode::Verify && r.o.mode != Mode::Calibrate)
        checkOutputs(r.o);
    return r.o;
}

} // namespace

CliArguments::Result CliArguments::parse(const QStringList &arguments)
{
    Result r;
    try {
        r.options = parseOrThrow(arguments);
        r.ok = true;
    } catch (const Failure &f) {
        r.error = f.message;
    }
    return r;
}
