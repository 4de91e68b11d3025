#include "cli/cliarguments.h"

#include "cli/clitokens.h"
#include "core/style/codeparamjson.h"
#include "core/output/printerprofilefile.h"
#include "core/output/saveoutputs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <limits>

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

CliOptions parseOrThrow(const QStringList &args)
{
    CliOptions o;
    QString kind;                 // --kind as given
    QString styleFile;
    QStringList sets;             // FIELD=VALUE in order
    QString pivotText;
    bool rotateGiven = false;
    bool xGiven = false, yGiven = false, centreGiven = false, distanceGiven = false;
    bool fromGiven = false, toGiven = false, angleGiven = false;
    bool outGiven = false;
    bool bleedGiven = false;
    // --map is an output of the making modes and an input of verify, whose
    // mode may come after it.
    bool mapGiven = false;
    Token map;
    // verify's own options
    bool megapixelsGiven = false;
    bool expectGiven = false, dpiGiven = false, toleranceGiven = false, gradeGiven = false;
    bool reportGiven = false, annotateGiven = false, partialGiven = false;
    bool nameGiven = false;
    bool endOfOptions = false;

    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // A single dash starts no option (negative numbers are values), but
        // for the two short forms.
        const bool option = !endOfOptions
            && (a.startsWith(QLatin1String("--")) || a == QLatin1String("-h")
                || a == QLatin1String("-q"));
        if (!option) {
            if (o.mode == CliOptions::Mode::None) {
                static const QStringList modes{QStringLiteral("values"), QStringLiteral("csv"),
                                               QStringLiteral("grid"), QStringLiteral("rack"),
                                               QStringLiteral("cross"), QStringLiteral("oblique"),
                                               QStringLiteral("verify"), QStringLiteral("calibrate")};
                const int m = modes.indexOf(a);
                if (m < 0)
                    fail(QStringLiteral("unknown mode \"%1\" (modes: %2)")
                             .arg(a, modes.join(QStringLiteral(", "))));
                o.mode = CliOptions::Mode(m + 1);
                continue;
            }
            if (o.mode == CliOptions::Mode::Values) {
                o.values << a;
                continue;
            }
            if (o.mode == CliOptions::Mode::Verify || o.mode == CliOptions::Mode::Calibrate) {
                o.images << a;
                continue;
            }
            if (o.mode == CliOptions::Mode::Csv && o.csvPath.isEmpty()) {
                o.csvPath = a;
                continue;
            }
            fail(QStringLiteral("%1: unexpected argument \"%2\"").arg(modeName(o.mode), a));
        }
        if (a == QLatin1String("--")) {
            endOfOptions = true;
            continue;
        }
        const Token t = readOption(args, i);
        if (t.name == QLatin1String("--help") || t.name == QLatin1String("-h")) {
            o.help = true;
        } else if (t.name == QLatin1String("--version")) {
            o.version = true;
        } else if (t.name == QLatin1String("--x")) {
            xGiven = true;
            int start, count, step;
            triple(t.name, t.value, start, count, step);
            o.grid.xStart = o.rackStart = start;
            o.grid.xCount = o.rackCount = count;
            o.grid.xStep = o.rackStep = step;
        } else if (t.name == QLatin1String("--y")) {
            yGiven = true;
            triple(t.name, t.value, o.grid.yStart, o.grid.yCount, o.grid.yStep);
        } else if (t.name == QLatin1String("--letters")) {
            o.letters = t.value;
            // The window's letter lists: any Latin letter, but a first letter
            // "M" would read as the minus of a turned code's x.
            static const QRegularExpression two(QStringLiteral("\\A[A-Za-z]{2}\\z"));
            if (!two.match(o.letters).hasMatch())
                fail(QStringLiteral("--letters takes two letters such as AB, not \"%1\"")
                         .arg(o.letters));
            if (o.letters.at(0) == QLatin1Char('M'))
                fail(QStringLiteral("--letters: the first letter cannot be M (it marks a negative x)"));
        } else if (t.name == QLatin1String("--rotate")) {
            rotateGiven = true;
            o.rotation.enabled = true;
            o.rotation.angleDegrees = toAngle(t.name, t.value);
        } else if (t.name == QLatin1String("--pivot")) {
            pivotText = t.value;
        } else if (t.name == QLatin1String("--center") || t.name == QLatin1String("--centre")) {
            centreGiven = true;
            pointPair(t.name, t.value, o.centreX, o.centreY);
        } else if (t.name == QLatin1String("--distance")) {
            distanceGiven = true;
            o.distance = toInt(t.name, t.value, QStringLiteral("D"));
        } else if (t.name == QLatin1String("--angle")) {
            angleGiven = true;
            o.angle = toAngle(t.name, t.value);
        } else if (t.name == QLatin1String("--from")) {
            fromGiven = true;
            pointPair(t.name, t.value, o.line.startX, o.line.startY);
        } else if (t.name == QLatin1String("--to")) {
            toGiven = true;
            pointPair(t.name, t.value, o.line.endX, o.line.endY);
        } else if (t.name == QLatin1String("--kind")) {
            kind = t.value;
            if (kind != QLatin1String("ground") && kind != QLatin1String("rack"))
                fail(QStringLiteral("--kind takes ground or rack, not \"%1\"").arg(kind));
        } else if (t.name == QLatin1String("--style")) {
            styleFile = t.value;
        } else if (t.name == QLatin1String("--set")) {
            sets << t.value;
        } else if (t.name == QLatin1String("--print-style")) {
            o.printStyle = true;
        } else if (t.name == QLatin1String("--out")) {
            outGiven = true;
            o.outDir = t.value;
            if (o.outDir.isEmpty())
                fail(QStringLiteral("--out needs a directory"));
        } else if (t.name == QLatin1String("--png")) {
            o.png = true;
        } else if (t.name == QLatin1String("--svg")) {
            o.svg = true;
        } else if (t.name == QLatin1String("--pdf")) {
            o.pdfFile = fileInOut(t);
        } else if (t.name == QLatin1String("--bleed")) {
            bleedGiven = true;
            o.bleedMm = toNumber(t, t.value, 0, true, OutputRequest::maxBleedMm,
                                 QStringLiteral("%1 takes a bleed in mm from 0 to ")
                                     + QString::number(OutputRequest::maxBleedMm)
                                     + QStringLiteral(", not \"%2\""));
        } else if (t.name == QLatin1String("--vector")) {
            o.vector = true;
        } else if (t.name == QLatin1String("--sheets")) {
            o.sheetsFile = fileInOut(t);
        } else if (t.name == QLatin1String("--zpl")) {
            o.zplFile = fileInOut(t);
        } else if (t.name == QLatin1String("--plan")) {
            o.planFile = fileInOut(t);
        } else if (t.name == QLatin1String("--lif")) {
            o.lifFile = fileInOut(t);
        } else if (t.name == QLatin1String("--lif-map-id")) {
            o.lifDetailGiven = true;
            o.lifMapId = t.value;
            if (o.lifMapId.isEmpty())
                fail(QStringLiteral("--lif-map-id needs an id"));
        } else if (t.name == QLatin1String("--lif-vehicle-type")) {
            o.lifDetailGiven = true;
            o.lifVehicleType = t.value;
            if (o.lifVehicleType.isEmpty())
                fail(QStringLiteral("--lif-vehicle-type needs an id"));
        } else if (t.name == QLatin1String("--lif-edges")) {
            o.lifDetailGiven = true;
            if (t.value == QLatin1String("grid"))
                o.lifGridEdges = true;
            else if (t.value != QLatin1String("none"))
                fail(QStringLiteral("--lif-edges takes none or grid, not \"%1\"").arg(t.value));
        } else if (t.name == QLatin1String("--printer-dpi")) {
            o.labelGiven = true;
            bool ok = false;
            o.label.dpi = t.value.toInt(&ok);
            if (!ok || !LabelGrid::isSupportedDpi(o.label.dpi))
                fail(QStringLiteral("--printer-dpi takes 203, 300 or 600, not \"%1\"").arg(t.value));
        } else if (t.name == QLatin1String("--label-size")) {
            o.labelGiven = true;
            if (!LabelGrid::parseSize(t.value, &o.label.widthMm, &o.label.heightMm))
                fail(QStringLiteral("--label-size takes WxH in mm, each from 60 (the marker) to "
                                    "1000, not \"%1\"").arg(t.value));
        } else if (t.name == QLatin1String("--map")) {
            mapGiven = true;
            map = t;
        } else if (t.name == QLatin1String("--expect")) {
            expectGiven = true;
            o.expectValues = t.value;
            if (o.expectValues.isEmpty())
                fail(QStringLiteral("--expect needs a file name"));
        } else if (t.name == QLatin1String("--dpi")) {
            dpiGiven = true;
            o.check.dpi = toNumber(t, t.value, 0, false, 100000,
                                   QStringLiteral("%1 takes dots per inch above 0 and up to 100000, "
                                                  "not \"%2\""));
        } else if (t.name == QLatin1String("--max-megapixels")) {
            megapixelsGiven = true;
            bool ok = false;
            const qint64 n = t.value.toLongLong(&ok);
            if (!ok || n < 1 || n > 100000)
                fail(QStringLiteral("--max-megapixels takes a whole number of megapixels from 1 "
                                    "to 100000, not \"%1\"").arg(t.value));
            o.scanLimits.maxMegapixels = n;
        } else if (t.name == QLatin1String("--tolerance")) {
            toleranceGiven = true;
            QString pct = t.value.trimmed();
            if (pct.endsWith(QLatin1Char('%')))
                pct.chop(1);
            o.check.tolerancePercent = toNumber(t, pct, 0, true, 50,
                                                QStringLiteral("%1 takes a percentage from 0 to 50, "
                                                               "not \"%2\""));
        } else if (t.name == QLatin1String("--min-grade")) {
            gradeGiven = true;
            // The grades of ISO/IEC 15415: there is no E.
            static const QRegularExpression grade(QStringLiteral("\\A[A-DFa-df]\\z"));
            if (!grade.match(t.value).hasMatch())
                fail(QStringLiteral("--min-grade takes A, B, C, D or F, not \"%1\"").arg(t.value));
            o.check.minGrade = t.value.toUpper().at(0).toLatin1();
        } else if (t.name == QLatin1String("--report")) {
            reportGiven = true;
            o.reportFile = t.value;
            if (o.reportFile.isEmpty())
                fail(QStringLiteral("--report needs a file name"));
        } else if (t.name == QLatin1String("--partial")) {
            partialGiven = true;
            o.check.partial = true;
        } else if (t.name == QLatin1String("--annotate")) {
            annotateGiven = true;
            o.annotateDir = t.value;
            if (o.annotateDir.isEmpty())
                fail(QStringLiteral("--annotate needs a directory"));
        } else if (t.name == QLatin1String("--profile")) {
            o.profileFile = t.value;
            if (o.profileFile.isEmpty())
                fail(QStringLiteral("--profile needs a file name"));
        } else if (t.name == QLatin1String("--name")) {
            nameGiven = true;
            o.profileName = t.value.trimmed();
            if (o.profileName.isEmpty())
                fail(QStringLiteral("--name needs a printer name"));
        } else if (t.name == QLatin1String("--printer")) {
            o.printerFile = t.value;
            if (o.printerFile.isEmpty())
                fail(QStringLiteral("--printer needs a file name"));
        } else if (t.name == QLatin1String("--stamp")) {
            o.stamp = t.value;
            static const QRegularExpression stamp(
                QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}-\\d{6}\\z"));
            if (!stamp.match(o.stamp).hasMatch())
                fail(QStringLiteral("--stamp takes yyyy-MM-dd-hhmmss, not \"%1\"").arg(o.stamp));
        } else if (t.name == QLatin1String("--allow-duplicates")) {
            o.allowDuplicates = true;
        } else if (t.name == QLatin1String("--force")) {
            o.force = true;
        } else if (t.name == QLatin1String("--jobs")) {
            o.jobs = toInt(t.name, t.value, QStringLiteral("N"));
            if (o.jobs < 1 || o.jobs > 1024)
                fail(QStringLiteral("--jobs takes 1 to 1024 threads, not %1").arg(t.value));
        } else if (t.name == QLatin1String("--range")) {
            const QStringList parts = t.value.split(QLatin1Char(':'));
            bool ok1 = false, ok2 = false;
            if (parts.size() == 2) {
                o.rangeFirst = parts.at(0).toLongLong(&ok1);
                o.rangeCount = parts.at(1).toLongLong(&ok2);
            }
            if (!ok1 || !ok2 || o.rangeFirst < 0 || o.rangeCount < 1)
                fail(QStringLiteral("--range takes FIRST:COUNT (FIRST from 0, COUNT at least 1), "
                                    "not \"%1\"").arg(t.value));
            o.rangeGiven = true;
        } else if (t.name == QLatin1String("--quiet") || t.name == QLatin1String("-q")) {
            o.quiet = true;
        }
    }
    if (o.help || o.version)
        return o;
    const bool verify = o.mode == CliOptions::Mode::Verify;
    const bool calibrate = o.mode == CliOptions::Mode::Calibrate;
    if (mapGiven && verify) {
        o.expectMap = map.value;
        if (o.expectMap.isEmpty())
            fail(QStringLiteral("--map needs a file name"));
    } else if (mapGiven) {
        o.mapFile = fileInOut(map);
    }
    const bool styleGiven = !kind.isEmpty() || !styleFile.isEmpty() || !sets.isEmpty();

    // Style: the kind's defaults, the file over them, single fields last.
    CodeParam style;
    bool fileKind = false;
    if (!styleFile.isEmpty()) {
        QFile f(styleFile);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("--style: cannot read \"%1\": %2").arg(styleFile, f.errorString()));
        QString error;
        CodeParam read = CodeParam::groundDefaults();
        if (!CodeParamJson::fromJson(f.readAll(), read, &error))
            fail(QStringLiteral("--style \"%1\": %2").arg(styleFile, error));
        // The file's own code type decides the kind unless --kind says.
        if (kind.isEmpty()) {
            kind = read.codeType == 1 ? QStringLiteral("rack") : QStringLiteral("ground");
            fileKind = true;
        }
        style = kind == QLatin1String("rack") ? CodeParam::rackDefaults() : CodeParam::groundDefaults();
        f.seek(0);
        CodeParamJson::fromJson(f.readAll(), style, &error);
    } else {
        if (kind.isEmpty())
            kind = o.mode == CliOptions::Mode::Rack ? QStringLiteral("rack") : QStringLiteral("ground");
        style = kind == QLatin1String("rack") ? CodeParam::rackDefaults() : CodeParam::groundDefaults();
    }
    Q_UNUSED(fileKind)
    for (const QString &s : qAsConst(sets)) {
        const int eq = s.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(QStringLiteral("--set takes FIELD=VALUE, not \"%1\"").arg(s));
        QString error;
        if (!CodeParamJson::setField(style, s.left(eq), s.mid(eq + 1), &error))
            fail(QStringLiteral("--set: %1").arg(error));
    }
    QString error;
    if (!CodeParamJson::check(style, &error))
        fail((sets.isEmpty() && !styleFile.isEmpty() ? QStringLiteral("--style: ")
                                                     : QStringLiteral("--set: "))
             + error);
    o.style = style;
    o.rackKind = kind == QLatin1String("rack");
    if (o.printStyle)
        return o;

    // The mode and what it needs.
    const auto need = [&](bool present, const char *option) {
        if (!present)
            fail(QStringLiteral("%1 needs %2").arg(modeName(o.mode), QLatin1String(option)));
    };
    const auto refuse = [&](bool present, const char *option) {
        if (present)
            fail(QStringLiteral("%1 does not take %2").arg(modeName(o.mode), QLatin1String(option)));
    };
    // Reading scans back writes no markers.
    const auto refuseMakingOptions = [&] {
        refuse(outGiven, "--out");
        refuse(o.png, "--png");
        refuse(o.svg, "--svg");
        refuse(!o.pdfFile.isEmpty(), "--pdf");
        refuse(bleedGiven, "--bleed");
        refuse(o.vector, "--vector");
        refuse(!o.sheetsFile.isEmpty(), "--sheets");
        refuse(!o.zplFile.isEmpty(), "--zpl");
        refuse(!o.planFile.isEmpty(), "--plan");
        refuse(!o.lifFile.isEmpty(), "--lif");
        refuse(o.lifDetailGiven, "--lif-map-id, --lif-vehicle-type or --lif-edges");
        refuse(o.labelGiven, "--printer-dpi or --label-size");
        refuse(!o.stamp.isEmpty(), "--stamp");
        refuse(o.force, "--force");
        refuse(o.allowDuplicates, "--allow-duplicates");
        refuse(o.rangeGiven, "--range");
    };
    const bool lettered = o.mode == CliOptions::Mode::Grid || o.mode == CliOptions::Mode::Cross
        || o.mode == CliOptions::Mode::Oblique;
    switch (o.mode) {
    case CliOptions::Mode::None:
        fail(QStringLiteral("no mode given: values, csv, grid, rack, cross, oblique, verify or "
                            "calibrate (see --help)"));
    case CliOptions::Mode::Values:
        if (o.values.isEmpty())
            fail(QStringLiteral("values needs at least one value"));
        break;
    case CliOptions::Mode::Csv:
        need(!o.csvPath.isEmpty(), "a FILE");
        break;
    case CliOptions::Mode::Verify:
        if (o.images.isEmpty())
            fail(QStringLiteral("verify needs at least one IMAGE"));
        if (mapGiven && expectGiven)
            fail(QStringLiteral("verify takes --map FILE or --expect FILE, not both"));
        need(mapGiven || expectGiven, "--map FILE or --expect FILE");
        // A site map names each marker's symbol; a style beside it would be ignored.
        if (styleGiven && !expectGiven)
            fail(QStringLiteral("verify takes --kind, --style and --set only with --expect FILE"));
        refuseMakingOptions();
        break;
    case CliOptions::Mode::Calibrate:
        if (o.images.isEmpty())
            fail(QStringLiteral("calibrate needs at least one SCAN"));
        need(!o.profileFile.isEmpty(), "--profile FILE");
        // The sheet's own markers are measured, whatever their style.
        if (styleGiven)
            fail(QStringLiteral("calibrate does not take --kind, --style or --set"));
        refuse(mapGiven, "--map");
        refuse(expectGiven, "--expect");
        refuse(toleranceGiven, "--tolerance");
        refuse(gradeGiven, "--min-grade");
        refuse(reportGiven, "--report");
        refuse(annotateGiven, "--annotate");
        refuse(partialGiven, "--partial");
        refuseMakingOptions();
        break;
    case CliOptions::Mode::Grid:
        need(xGiven, "--x START:COUNT:STEP");
        need(yGiven, "--y START:COUNT:STEP");
        if (!pivotText.isEmpty() && !rotateGiven)
            fail(QStringLiteral("--pivot needs --rotate DEG"));
        if (pivotText.isEmpty() || pivotText == QLatin1String("start")) {
            o.rotation.pivot = RotationPivot::StartPoint;
        } else if (pivotText == QLatin1String("center") || pivotText == QLatin1String("centre")) {
            o.rotation.pivot = RotationPivot::CentrePoint;
        } else {
            int x = 0, y = 0;
            if (!pivotText.contains(QLatin1Char(',')))
                fail(QStringLiteral("--pivot takes start, center or X,Y, not \"%1\"").arg(pivotText));
            pointPair(QStringLiteral("--pivot"), pivotText, x, y);
            o.rotation.pivot = RotationPivot::CustomPoint;
            o.rotation.custom = CodePoint{x, y};
        }
        break;
    case CliOptions::Mode::Rack:
        need(xGiven, "--x START:COUNT:STEP");
        refuse(yGiven, "--y");
        break;
    case CliOptions::Mode::Cross:
        need(centreGiven, "--center X,Y");
        need(distanceGiven, "--distance D");
        break;
    case CliOptions::Mode::Oblique:
        need(fromGiven, "--from X,Y");
        need(toGiven, "--to X,Y");
        need(distanceGiven, "--distance D");
        o.line.distance = o.distance;
        break;
    }
    if (lettered)
        need(!o.letters.isEmpty(), "--letters L1L2");
    else
        refuse(!o.letters.isEmpty(), "--letters");
    if (o.mode != CliOptions::Mode::Grid) {
        refuse(rotateGiven, "--rotate");
        refuse(!pivotText.isEmpty(), "--pivot");
    }
    if (o.mode != CliOptions::Mode::Grid && o.mode != CliOptions::Mode::Rack)
        refuse(xGiven, "--x");
    if (o.mode != CliOptions::Mode::Grid)
        refuse(yGiven, "--y");
    if (o.mode != CliOptions::Mode::Cross) {
        refuse(centreGiven, "--center");
        refuse(angleGiven, "--angle");
    }
    if (o.mode != CliOptions::Mode::Oblique) {
        refuse(fromGiven, "--from");
        refuse(toGiven, "--to");
    }
    if (o.mode != CliOptions::Mode::Cross && o.mode != CliOptions::Mode::Oblique)
        refuse(distanceGiven, "--distance");
    if (!calibrate) {
        refuse(!o.profileFile.isEmpty(), "--profile");
        refuse(nameGiven, "--name");
    }
    if (verify || calibrate) {
        refuse(!o.printerFile.isEmpty(), "--printer");
        return o;
    }
    refuse(expectGiven, "--expect");
    refuse(dpiGiven, "--dpi");
    refuse(megapixelsGiven, "--max-megapixels");
    refuse(toleranceGiven, "--tolerance");
    refuse(gradeGiven, "--min-grade");
    refuse(reportGiven, "--report");
    refuse(annotateGiven, "--annotate");
    refuse(partialGiven, "--partial");
    if (!o.png && !o.svg && o.pdfFile.isEmpty() && o.sheetsFile.isEmpty() && o.mapFile.isEmpty()
        && o.zplFile.isEmpty() && o.planFile.isEmpty() && o.lifFile.isEmpty())
        fail(QStringLiteral("nothing to write: give --png, --svg, --pdf FILE, --sheets FILE, "
                            "--zpl FILE, --map FILE, --plan FILE or --lif FILE"));
    if (o.lifDetailGiven && o.lifFile.isEmpty())
        fail(QStringLiteral("--lif-map-id, --lif-vehicle-type and --lif-edges need --lif FILE"));
    // Edges follow the grid's own rows and columns; other modes have none.
    if (o.lifGridEdges && o.mode != CliOptions::Mode::Grid)
        fail(QStringLiteral("--lif-edges grid needs the grid mode"));
    if (o.labelGiven && o.zplFile.isEmpty())
        fail(QStringLiteral("--printer-dpi and --label-size need --zpl FILE"));
    if (!o.printerFile.isEmpty()) {
        QString error;
        if (!PrinterProfileFile::read(o.printerFile, &o.printer, &error))
            fail(QStringLiteral("--printer \"%1\": %2").arg(o.printerFile, error));
    }
    return o;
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
