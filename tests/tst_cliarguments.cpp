// SPDX-License-Identifier: Apache-2.0
// The command-line tool's reading of its arguments, in process: what a line
// sets, which lines are refused and with what message, and that the
// documented lines and the window's commands read back.
#include "installedprograms.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "cli/cliarguments.h"
#include "cli/clioptiontable.h"
#include "cli/clitokens.h"
#include "core/command/clicommand.h"
#include "core/style/codeparamjson.h"

// Drives the command-line parser inside the test process through Qt Test: argument lists go into
// CliArguments::parse(), and what comes out is compared as options or as the exact error text.
// Most tests are pairs in which a _data slot fills a table and its namesake runs once per row. One
// group starts from literal argument lines; another goes the opposite way, letting CliCommand
// write a line from a RunRequest or a style and parsing it back. The metatype declaration lets a
// RunRequest travel through such a table. Test slots share no state, so a new row or test cannot
// upset another.
Q_DECLARE_METATYPE(RunRequest)

namespace {

// Spelled as words so that a failing row shows readable fields, as in "false|true|false|false" for
// the switches.
QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// One aspect of the options as text, for the table rows.
QString describe(const CliOptions &o, const QString &what)
{
    // The aspect names are tried first, and a name that matches none of them is taken as a style
    // field at the end. A new aspect must therefore not share its name with a style field that
    // rows look up.
    if (what == QLatin1String("values"))
        return o.values.join(QLatin1Char('|'));
    if (what == QLatin1String("csv"))
        return o.csvPath;
    // Same start:count:step form as the option takes, so "--x -5:3:1" is expected back as
    // "-5:3:1".
    if (what == QLatin1String("rack"))
        return QStringLiteral("%1:%2:%3").arg(o.rackStart).arg(o.rackCount).arg(o.rackStep);
    // Grid, letters and rotation go into one string, so a single row can prove that no option
    // overwrote a neighbour's field.
    if (what == QLatin1String("grid")) {
        const StepGrid &g = o.grid;
        // The pivot is printed as its enum number, so reordering RotationPivot breaks the grid
        // row. With --rotate=-90 and --pivot=1,-2 the tail reads "-90 3 1,-2": the angle, the enum
        // number, then the custom point.
        return QStringLiteral("%1:%2:%3 %4:%5:%6 %7 %8 %9 %10,%11")
            .arg(g.xStart).arg(g.xCount).arg(g.xStep).arg(g.yStart).arg(g.yCount).arg(g.yStep)
            .arg(o.letters).arg(o.rotation.angleDegrees).arg(int(o.rotation.pivot))
            .arg(o.rotation.custom.x).arg(o.rotation.custom.y);
    }
    if (what == QLatin1String("cross"))
        return QStringLiteral("%1,%2 %3 %4").arg(o.centreX).arg(o.centreY).arg(o.distance).arg(o.angle);
    // Unset files stay as empty fields, so position tells which file is meant. "--sheets s.pdf"
    // alone gives ".|false|false||s.pdf|": the directory, two flags, no PDF, the sheets, and no
    // map after the last bar.
    if (what == QLatin1String("outputs"))
        return QStringList{o.outDir, flag(o.png), flag(o.svg), o.pdfFile, o.sheetsFile, o.mapFile}
            .join(QLatin1Char('|'));
    // rangeGiven is shown beside the numbers because first and count alone cannot tell a range
    // that was asked for from their initial values.
    if (what == QLatin1String("run"))
        return QStringLiteral("%1 %2 %3:%4 %5")
            .arg(o.stamp).arg(o.jobs).arg(o.rangeFirst).arg(o.rangeCount).arg(flag(o.rangeGiven));
    // Eight fields in a fixed order, with images joined by commas inside the first. The grade is
    // stored as a plain character, so it is wrapped twice to become text and not a number.
    if (what == QLatin1String("verify"))
        return QStringList{o.images.join(QLatin1Char(',')), o.expectMap, o.expectValues,
                           QString::number(o.check.dpi), QString::number(o.check.tolerancePercent),
                           QString(QLatin1Char(o.check.minGrade)), o.reportFile, o.annotateDir}
            .join(QLatin1Char('|'));
    if (what == QLatin1String("calibrate"))
        return QStringList{o.images.join(QLatin1Char(',')), o.profileFile, o.profileName,
                           QString::number(o.check.dpi)}
            .join(QLatin1Char('|'));
    // Width and height print without trailing zeros, so 60 mm reads "60" and 101.6 mm reads
    // "101.6". The separator is always a small x here, whatever the argument used.
    if (what == QLatin1String("labels"))
        return QStringLiteral("%1|%2|%3x%4|%5")
            .arg(o.zplFile).arg(o.label.dpi).arg(o.label.widthMm).arg(o.label.heightMm)
            .arg(flag(o.labelGiven));
    if (what == QLatin1String("drawing"))
        return QStringLiteral("%1|%2").arg(o.bleedMm).arg(flag(o.vector));
    // The order is help, quiet, force, version; rows must list their four words in that order.
    if (what == QLatin1String("switches"))
        return QStringList{flag(o.help), flag(o.quiet), flag(o.force), flag(o.version)}
            .join(QLatin1Char('|'));
    // Style fields come back in the text form of CodeParamJson, which uses names where a field has
    // them: codeType reads "rack", not a number.
    return CodeParamJson::fieldText(o.style, what);
}

// Splits at spaces only, with no quoting, and drops empty pieces. An argument that holds a space
// or is empty cannot be written this way; such a row needs its own QStringList. Where a line is
// spread over several literals, each one but the last must end in a space, or two arguments melt
// into one.
QStringList words(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which it calls first to
// fill the table for the slot of the same name. The pair need not stand together, but the names
// must match exactly, or the test runs without its rows.
class TestCliArguments : public QObject
{
    Q_OBJECT

private slots:
    // Each row names one aspect for describe() and its expected text. Only that aspect is
    // compared, so a row says nothing about the other options on its line.
    void accepted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");

        // A value that begins with a single dash is taken as the value of the option before it,
        // which is what makes negative numbers usable without the joined form.
        QTest::newRow("negative triple") << words("rack --x -5:3:1 --png") << "rack" << "-5:3:1";
        QTest::newRow("negative point and angle")
            << words("cross --center -5,-3 --distance 70 --angle -12.5 --letters AB --png")
            << "cross" << "-5,-3 70 -12.5";
        // Joined by = the same values are read as in the spaced form, negative steps, angles and
        // points included.
        QTest::newRow("every grid option joined")
            << words("grid --x=-5:3:1 --y=0:2:-1 --letters=AB --rotate=-90 --pivot=1,-2 --png")
            << "grid" << "-5:3:1 0:2:-1 AB -90 3 1,-2";
        // The joined form is the way to give a value that starts with two dashes. Written as
        // "--pdf --odd.pdf" it would be refused, since a separate argument of that shape is an
        // option and not a value.
        QTest::newRow("joined value starting with --")
            << words("values X1 --pdf=--odd.pdf") << "outputs" << ".|false|false|--odd.pdf||";
        QTest::newRow("joined outputs")
            << words("values X1 --out=--site --sheets=s.pdf --map=m.csv --svg")
            << "outputs" << "--site|false|true||s.pdf|m.csv";
        // The range is first:count, so 2:5 means five items from index 2, not the items 2 to 5.
        QTest::newRow("joined run options")
            << words("values X1 --png --stamp=2030-01-02-030405 --jobs=3 --range=2:5")
            << "run" << "2030-01-02-030405 3 2:5 true";
        // Only the first = parts option from value: "--set=moduleSize=20" is --set with
        // "moduleSize=20", which --set then splits again into field and number.
        QTest::newRow("joined set keeps its own =")
            << words("values X1 --png --set=moduleSize=20") << "moduleSize" << "20";
        // --kind lands in the style's codeType field, the same one that "--set codeType=rack"
        // reaches further down.
        QTest::newRow("joined kind") << words("values X1 --png --kind=rack") << "codeType" << "rack";
        QTest::newRow("symbol size by name") << words("values X1 --png --set encodeFormat=16x16")
                                             << "encodeFormat" << "16x16";
        // The number is a position in the list of sizes counted from 0: 10x10, 12x12, 14x14,
        // 16x16, 18x18, so 4 reads back as 18x18. Inserting a size in front would change what
        // existing numbers mean.
        QTest::newRow("symbol size by number") << words("values X1 --png --set encodeFormat=4")
                                               << "encodeFormat" << "18x18";
        QTest::newRow("a rectangle") << words("values X1 --png --set encodeFormat=8x32")
                                     << "encodeFormat" << "8x32";
        QTest::newRow("ground by name, any case") << words("values X1 --png --set backgroundColor=Black")
                                                  << "backgroundColor" << "black";
        QTest::newRow("kind by name") << words("values X1 --png --set codeType=rack") << "codeType" << "rack";
        // Options before the -- still count, here --png; after it even -q and -h are plain values.
        QTest::newRow("after -- all are values")
            << words("values --png -- --pdf x -q -h") << "values" << "--pdf|x|-q|-h";
        // An unknown single-dash word is a value, not an error, so "-5" can be a code. Only short
        // options the tool knows, such as -q and -h below, are lifted out.
        QTest::newRow("single dash is a value") << words("values -5 -x --png") << "values" << "-5|-x";
        QTest::newRow("csv file after --") << words("csv --png -- --codes.csv") << "csv" << "--codes.csv";
        QTest::newRow("-q") << words("values X1 -q --png") << "switches" << "false|true|false|false";
        // Help needs no mode and no output, so this line passes although it gives nothing to
        // write.
        QTest::newRow("-h") << words("-h") << "switches" << "true|false|false|false";
        QTest::newRow("--force") << words("values X1 --png --force") << "switches" << "false|false|true|false";
        // --sheets counts as an output by itself. The "nothing to write" check would otherwise
        // refuse this line, as it has no --png, --svg or --pdf.
        QTest::newRow("sheets alone is an output")
            << words("values X1 --sheets s.pdf") << "outputs" << ".|false|false||s.pdf|";
        // The check follows the path's steps: "a/../b.pdf" goes down one and up one and so ends
        // inside DIR. The stored text stays as typed and is not shortened, which the expected
        // string pins.
        QTest::newRow("relative path that stays inside")
            << words("values X1 --pdf a/../b.pdf --map ./m/../n.csv --sheets a/b/../s.pdf")
            << "outputs" << ".|false|false|a/../b.pdf|a/b/../s.pdf|./m/../n.csv";
        // Built from rootPath() so that it is absolute on Windows as well, where a leading slash
        // has no drive. The ".." in it does no harm, because the rule about staying inside DIR is
        // for relative paths.
        const QString absolute = QDir::rootPath() + QStringLiteral("tmp/../x.pdf");
        // A list of its own instead of words(), as the path is only known at run time. The marker
        // %1 stands twice in the expected text and one arg() call fills both.
        QTest::newRow("absolute path anywhere")
            << QStringList{"values", "X1", "--pdf", absolute, "--sheets=" + absolute}
            << "outputs" << QStringLiteral(".|false|false|%1|%1|").arg(absolute);
        // The ends of the range belong to it: 1000 passes here and 1 in the next row, while 0 is
        // refused in refused_data().
        QTest::newRow("style field at the top of the range")
            << words("values X1 --png --set textFontSize=1000") << "textFontSize" << "1000";
        QTest::newRow("style field at the bottom of the range")
            << words("values X1 --png --set assistLineLength=1") << "assistLineLength" << "1";
        // What a plain verify line yields: dpi 0 when none is given, 0.5 percent tolerance, lowest
        // grade C, and no report or annotation directory.
        QTest::newRow("verify's defaults")
            << words("verify s.png --map m.json") << "verify" << "s.png|m.json||0|0.5|C||";
        // A small b is stored as B, so later code can compare grades without minding the case.
        QTest::newRow("verify, every option")
            << words("verify s1.png s2.pdf --expect v.txt --dpi 600 --tolerance 0.8 --min-grade b "
                     "--report r.json --annotate out --quiet --jobs 2")
            << "verify" << "s1.png,s2.pdf||v.txt|600|0.8|B|r.json|out";
        // The tolerance may end in a percent sign, which is dropped: "1.5%" is stored as 1.5, not
        // 0.015. The dpi may have a fraction.
        QTest::newRow("verify, joined, a percent sign")
            << words("verify s.png --expect=v.txt --dpi=299.5 --tolerance=1.5% --min-grade=F")
            << "verify" << "s.png||v.txt|299.5|1.5|F||";
        // An input, not a file of --out DIR.
        QTest::newRow("verify's map anywhere")
            << words("verify s.png --map ../site/map.csv") << "verify" << "s.png|../site/map.csv||0|0.5|C||";
        // The mode word need not come first; an option and its value before it are read just the
        // same.
        QTest::newRow("verify's map before the mode")
            << words("--map ../m.csv verify s.png") << "verify" << "s.png|../m.csv||0|0.5|C||";
        QTest::newRow("verify's image after --")
            << words("verify --map m.csv -- --odd.png") << "verify" << "--odd.png|m.csv||0|0.5|C||";
        QTest::newRow("calibrate's defaults")
            << words("calibrate s.png --profile p.json") << "calibrate" << "s.png|p.json||0";
        // The profile may lie above the current directory, unlike --pdf or --map of the making
        // modes. The printer's name is free text.
        QTest::newRow("calibrate, every option")
            << words("calibrate s1.png s2.pdf --profile=../p.json --name Laser --dpi 600 --quiet")
            << "calibrate" << "s1.png,s2.pdf|../p.json|Laser|600";
        // Zero is a valid tolerance and must stay 0, not be taken for "not given" and replaced by
        // the default 0.5.
        QTest::newRow("verify's lowest tolerance") << words("verify s.png --map m.csv --tolerance 0")
                                                   << "verify" << "s.png|m.csv||0|0|C||";
        // Without label options the size is 60x60 mm at 203 dpi and labelGiven stays false, which
        // sets defaults apart from the same numbers typed by the user.
        QTest::newRow("labels' defaults") << words("values X1 --zpl l.zpl") << "labels"
                                          << "l.zpl|203|60x60|false";
        // A capital X separates the sides too, and fractions of a millimetre are kept.
        QTest::newRow("labels, every option")
            << words("values X1 --zpl=out/l.zpl --printer-dpi 600 --label-size 101.6X152.4")
            << "labels" << "out/l.zpl|600|101.6x152.4|true";
        QTest::newRow("labels at 300 dpi, joined")
            << words("rack --x 1:3:1 --zpl l.zpl --printer-dpi=300 --label-size=60x70")
            << "labels" << "l.zpl|300|60x70|true";
        // With --print-style the printer's resolution is accepted without --zpl. On a line that
        // makes markers the same option without --zpl is refused, as refused_data() shows.
        QTest::newRow("print style at a resolution")
            << words("--print-style --printer-dpi 300") << "labels" << "|300|60x60|true";
        QTest::newRow("drawn as images, no bleed") << words("values X1 --pdf m.pdf") << "drawing"
                                                   << "0|false";
        QTest::newRow("a bleed of whole mm") << words("values X1 --pdf m.pdf --bleed 3") << "drawing"
                                             << "3|false";
        QTest::newRow("a bleed of half a mm, joined")
            << words("values X1 --pdf m.pdf --bleed=0.5 --vector") << "drawing" << "0.5|true";
        QTest::newRow("a bleed of two decimals") << words("values X1 --pdf m.pdf --bleed 2.25") << "drawing"
                                                 << "2.25|false";
        // 5 mm is still allowed; 5.01 is the first step beyond it and is refused in the other
        // table.
        QTest::newRow("the largest bleed") << words("values X1 --pdf m.pdf --bleed 5") << "drawing"
                                           << "5|false";
        // Giving 0 reads the same as leaving the option out, so this aspect cannot tell the two
        // apart.
        QTest::newRow("no bleed said") << words("values X1 --pdf m.pdf --bleed 0") << "drawing" << "0|false";
        // Neither changes the other outputs; like --printer, they are not refused with them.
        QTest::newRow("vector SVG files") << words("values X1 --svg --vector") << "drawing" << "0|true";
        // A bleed does not demand --pdf: the line passes with the sheets alone, and the value is
        // stored all the same.
        QTest::newRow("a bleed with only the sheets")
            << words("values X1 --sheets s.pdf --bleed 3") << "drawing" << "3|false";
        // Verify takes style options only together with --expect. With --map in its place the same
        // options are refused.
        QTest::newRow("expected values in a style")
            << words("verify s.png --expect v.txt --kind rack --set moduleSize=18") << "moduleSize" << "18";
    }

    // Runs once per row. The check on ok comes first and ends the row with the parser's own
    // message, so the options of a failed parse are never compared.
    void accepted()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        const CliArguments::Result r = CliArguments::parse(args);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(describe(r.options, what), expected);
    }

    // Messages are written out in full, so rewording an error in the parser means changing its row
    // here as well.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");

        // The next option is not swallowed as a file name. Without this rule the PDF would be
        // called "--out" and "e" would become another value.
        QTest::newRow("an option is no file") << words("values X1 --pdf --out e") << "--pdf needs a value";
        QTest::newRow("a flag is no file") << words("values X1 --map --png") << "--map needs a value";
        QTest::newRow("nothing after it") << words("values X1 --png --sheets") << "--sheets needs a value";
        // The -- marker is not a value either, even though a fitting triple follows it.
        QTest::newRow("-- is no value") << words("rack --x -- 1:2:3 --png") << "--x needs a value";
        QTest::newRow("set before an option") << words("values X1 --set --png") << "--set needs a value";
        QTest::newRow("out before an option") << words("values X1 --out --png") << "--out needs a value";
        QTest::newRow("flag with a value") << words("values X1 --png=yes") << "--png takes no value, not \"yes\"";
        // The message names the option alone, without the "=3" that was joined to it.
        QTest::newRow("unknown joined option")
            << words("values X1 --frob=3 --png") << "unknown option \"--frob\" (see --help)";
        // In a mode without free values an unknown single-dash word has nowhere to go. The same
        // "-x" is a valid code in values mode.
        QTest::newRow("single dash option is an argument")
            << words("rack -x 1:2:3 --png") << "rack: unexpected argument \"-x\"";
        QTest::newRow("pdf climbs out")
            << words("values X1 --pdf ../../x.pdf")
            << "--pdf: \"../../x.pdf\" is outside --out DIR; give a file inside it or an absolute path";
        // Counted step by step: into a, back to DIR, then one above it. Starting with a plain
        // folder name does not hide that.
        QTest::newRow("map climbs out through a folder")
            << words("values X1 --png --map a/../../x.csv")
            << "--map: \"a/../../x.csv\" is outside --out DIR; give a file inside it or an absolute path";
        QTest::newRow("sheets climbs out, joined")
            << words("values X1 --sheets=./../s.pdf")
            << "--sheets: \"./../s.pdf\" is outside --out DIR; give a file inside it or an absolute path";
        // "a/.." leads back to DIR itself, so it is inside but names no file; hence a message of
        // its own.
        QTest::newRow("pdf names DIR itself") << words("values X1 --pdf a/..") << "--pdf needs a file name, not \"a/..\"";
        // An empty joined value differs from a missing one: something was given after the =, so
        // the message asks for a file name, not for a value.
        QTest::newRow("empty joined file") << words("values X1 --sheets=") << "--sheets needs a file name";
        // 2147483647 is the largest 32-bit signed number. It still converts, so it is the range
        // check that has to stop it, and the message can repeat the number.
        QTest::newRow("caption past the dialog")
            << words("values X1 --png --set textFontSize=2147483647")
            << "--set: style field \"textFontSize\" must be from 1 to 1000, not 2147483647";
        QTest::newRow("line below the dialog")
            << words("values X1 --png --set assistLineLength=0")
            << "--set: style field \"assistLineLength\" must be from 1 to 1000, not 0";
        // --force alone makes no file. The message lists the outputs, so adding an output option
        // means extending it here.
        QTest::newRow("nothing to write")
            << words("values X1 --force")
            << "nothing to write: give --png, --svg, --pdf FILE, --sheets FILE, --zpl FILE, --map FILE, "
               "--plan FILE or --lif FILE";
        QTest::newRow("plan climbs out")
            << words("values X1 --plan ../p.svg")
            << "--plan: \"../p.svg\" is outside --out DIR; give a file inside it or an absolute path";
        QTest::newRow("LIF details without the layout")
            << words("values X1 --png --lif-map-id hall")
            << "--lif-map-id, --lif-vehicle-type and --lif-edges need --lif FILE";
        QTest::newRow("edges of no kind")
            << words("grid --x 0:2:1 --y 0:2:1 --letters AB --lif l.json --lif-edges mesh")
            << "--lif-edges takes none or grid, not \"mesh\"";
        // The limits of --distance depend on the mode: 70 to 500 for a cross, 0 to 100000 for an
        // oblique line further down. That is why the message says whose distance it means.
        QTest::newRow("cross distance below the window's")
            << words("cross --center 0,0 --distance -1 --letters AB --png")
            << "--distance takes a cross's distance in mm from 70 to 500, not -1";
        QTest::newRow("cross distance above the window's")
            << words("cross --center 0,0 --distance 501 --letters AB --png")
            << "--distance takes a cross's distance in mm from 70 to 500, not 501";
        // Two equal points give no direction, so the line is refused although each point and the
        // distance are acceptable alone.
        QTest::newRow("a line of one point")
            << words("oblique --from 0,0 --to 0,0 --distance 10 --letters AB --png")
            << "--from and --to are the same point: a line needs two";
        // 2000000000 still fits a 32-bit signed number, so this tests the coordinate limit and not
        // a failed conversion.
        QTest::newRow("a line past the window's end")
            << words("oblique --from 0,0 --to 2000000000,0 --distance 1 --letters AB --png")
            << "--to takes an x in mm from 0 to 16000000, not 2000000000";
        QTest::newRow("a negative line distance")
            << words("oblique --from 0,0 --to 100,0 --distance -1 --letters AB --png")
            << "--distance takes a line's distance in mm from 0 to 100000, not -1";
        // The word grid is a valid value for --lif-edges; it is the combination with another mode
        // that is refused.
        QTest::newRow("grid edges outside the grid mode")
            << words("cross --center 0,0 --distance 70 --letters AB --lif l.json --lif-edges grid")
            << "--lif-edges grid needs the grid mode";
        QTest::newRow("empty vehicle type")
            << words("values X1 --lif l.json --lif-vehicle-type=") << "--lif-vehicle-type needs an id";
        QTest::newRow("a resolution of no label printer")
            << words("values X1 --zpl l.zpl --printer-dpi 250")
            << "--printer-dpi takes 203, 300 or 600, not \"250\"";
        // The whole text must be the number. Reading the leading digits alone would turn "300dpi"
        // into a valid 300.
        QTest::newRow("a resolution that is no number")
            << words("values X1 --zpl l.zpl --printer-dpi 300dpi")
            << "--printer-dpi takes 203, 300 or 600, not \"300dpi\"";
        // One side below 60 mm is enough to refuse the label, however long the other is, since the
        // marker has to fit.
        QTest::newRow("a label smaller than the marker")
            << words("values X1 --zpl l.zpl --label-size 50x80")
            << "--label-size takes WxH in mm, each from 60 (the marker) to 1000, not \"50x80\"";
        QTest::newRow("a label of one side")
            << words("values X1 --zpl l.zpl --label-size 60")
            << "--label-size takes WxH in mm, each from 60 (the marker) to 1000, not \"60\"";
        QTest::newRow("a label past the printer's length")
            << words("values X1 --zpl l.zpl --label-size 60x1001")
            << "--label-size takes WxH in mm, each from 60 (the marker) to 1000, not \"60x1001\"";
        QTest::newRow("a negative label")
            << words("values X1 --zpl l.zpl --label-size=-60x60")
            << "--label-size takes WxH in mm, each from 60 (the marker) to 1000, not \"-60x60\"";
        // Both label options share one message, so giving either without --zpl names the pair.
        QTest::newRow("a resolution without labels")
            << words("values X1 --png --printer-dpi 300") << "--printer-dpi and --label-size need --zpl FILE";
        QTest::newRow("labels outside --out")
            << words("values X1 --zpl ../l.zpl")
            << "--zpl: \"../l.zpl\" is outside --out DIR; give a file inside it or an absolute path";
        QTest::newRow("verify writes nothing to repeat")
            << words("verify s.png --map m.csv --allow-duplicates") << "verify does not take --allow-duplicates";
        QTest::newRow("verify writes no labels")
            << words("verify s.png --map m.csv --zpl l.zpl") << "verify does not take --zpl";
        QTest::newRow("verify with a plan")
            << words("verify s.png --map m.csv --plan p.svg") << "verify does not take --plan";
        QTest::newRow("verify with a LIF layout")
            << words("verify s.png --map m.csv --lif l.json") << "verify does not take --lif";
        QTest::newRow("verify without a set")
            << words("verify s.png --dpi 600") << "verify needs --map FILE or --expect FILE";
        // Each of the two names the set to check against, so giving both leaves no way to choose;
        // giving neither is refused in the row before last.
        QTest::newRow("verify with two sets")
            << words("verify s.png --map m.csv --expect v.txt")
            << "verify takes --map FILE or --expect FILE, not both";
        QTest::newRow("verify without images")
            << words("verify --map m.csv --report r.json") << "verify needs at least one IMAGE";
        // The scale skips from D to F, so a check on the span A to F alone would let E through.
        QTest::newRow("grade E")
            << words("verify s.png --map m.csv --min-grade E") << "--min-grade takes A, B, C, D or F, not \"E\"";
        QTest::newRow("grade of two letters")
            << words("verify s.png --map m.csv --min-grade=AB") << "--min-grade takes A, B, C, D or F, not \"AB\"";
        QTest::newRow("grade as a number")
            << words("verify s.png --map m.csv --min-grade 3") << "--min-grade takes A, B, C, D or F, not \"3\"";
        QTest::newRow("negative tolerance")
            << words("verify s.png --map m.csv --tolerance=-1") << "--tolerance takes a percentage from 0 to 50, not \"-1\"";
        // The text is quoted as typed, percent sign included, though the sign is dropped before
        // the number is compared.
        QTest::newRow("tolerance past 50 %")
            << words("verify s.png --map m.csv --tolerance 50.5%")
            << "--tolerance takes a percentage from 0 to 50, not \"50.5%\"";
        // "nan" converts to a double without an error, and each ordered comparison with it is
        // false. A check that only asks whether the value is too small or too large would let it
        // pass.
        QTest::newRow("tolerance not a number")
            << words("verify s.png --map m.csv --tolerance nan") << "--tolerance takes a percentage from 0 to 50, not \"nan\"";
        QTest::newRow("dpi of zero")
            << words("verify s.png --map m.csv --dpi 0") << "--dpi takes dots per inch above 0 and up to 100000, not \"0\"";
        QTest::newRow("negative dpi")
            << words("verify s.png --map m.csv --dpi=-300")
            << "--dpi takes dots per inch above 0 and up to 100000, not \"-300\"";
        // "inf" converts as well, so the dpi needs an upper limit and not just a test for being
        // above 0.
        QTest::newRow("endless dpi")
            << words("verify s.png --map m.csv --dpi inf") << "--dpi takes dots per inch above 0 and up to 100000, not \"inf\"";
        QTest::newRow("dpi not a number")
            << words("verify s.png --map m.csv --dpi 600dpi")
            << "--dpi takes dots per inch above 0 and up to 100000, not \"600dpi\"";
        QTest::newRow("empty report name") << words("verify s.png --map m.csv --report=") << "--report needs a file name";
        QTest::newRow("verify makes no markers")
            << words("verify s.png --map m.csv --png") << "verify does not take --png";
        QTest::newRow("verify has no --out") << words("verify s.png --map m.csv --out d") << "verify does not take --out";
        // A site map given with --map excludes style options; they go with a plain list of values,
        // as the accepted row with --expect shows.
        QTest::newRow("style beside a site map")
            << words("verify s.png --map m.csv --set moduleSize=18")
            << "verify takes --kind, --style and --set only with --expect FILE";
        QTest::newRow("making modes check nothing")
            << words("values X1 --png --report r.json") << "values does not take --report";
        QTest::newRow("calibrate without a profile")
            << words("calibrate s.png --dpi 600") << "calibrate needs --profile FILE";
        QTest::newRow("calibrate without scans")
            << words("calibrate --profile p.json") << "calibrate needs at least one SCAN";
        QTest::newRow("calibrate makes no markers")
            << words("calibrate s.png --profile p.json --sheets s.pdf") << "calibrate does not take --sheets";
        QTest::newRow("calibrate checks against no set")
            << words("calibrate s.png --profile p.json --map m.csv") << "calibrate does not take --map";
        // A few options are refused under a shared name: --kind alone is given here, yet the
        // message lists it with --style and --set. The option table holds that wording in
        // refusedAs.
        QTest::newRow("calibrate takes no style")
            << words("calibrate s.png --profile p.json --kind rack")
            << "calibrate does not take --kind, --style or --set";
        QTest::newRow("calibrate draws for no printer")
            << words("calibrate s.png --profile p.json --printer q.json") << "calibrate does not take --printer";
        QTest::newRow("verify draws for no printer")
            << words("verify s.png --map m.csv --printer q.json") << "verify does not take --printer";
        QTest::newRow("making modes write no profile")
            << words("values X1 --png --profile p.json") << "values does not take --profile";
        QTest::newRow("empty printer name")
            << words("calibrate s.png --profile p.json --name=") << "--name needs a printer name";
        QTest::newRow("a bleed past 5 mm")
            << words("values X1 --pdf m.pdf --bleed 6") << "--bleed takes a bleed in mm from 0 to 5, not \"6\"";
        QTest::newRow("a bleed just past 5 mm")
            << words("values X1 --pdf m.pdf --bleed 5.01") << "--bleed takes a bleed in mm from 0 to 5, not \"5.01\"";
        QTest::newRow("a negative bleed")
            << words("values X1 --pdf m.pdf --bleed=-1") << "--bleed takes a bleed in mm from 0 to 5, not \"-1\"";
        QTest::newRow("a bleed that is no number")
            << words("values X1 --pdf m.pdf --bleed abc") << "--bleed takes a bleed in mm from 0 to 5, not \"abc\"";
        // Units are not read, not even the right one: the value is in millimetres by definition.
        QTest::newRow("a bleed in another unit")
            << words("values X1 --pdf m.pdf --bleed 3mm") << "--bleed takes a bleed in mm from 0 to 5, not \"3mm\"";
        QTest::newRow("a bleed of nan")
            << words("values X1 --pdf m.pdf --bleed nan") << "--bleed takes a bleed in mm from 0 to 5, not \"nan\"";
        QTest::newRow("an endless bleed")
            << words("values X1 --pdf m.pdf --bleed inf") << "--bleed takes a bleed in mm from 0 to 5, not \"inf\"";
        // Being a number, an empty value gets the range message with empty quotes, unlike the file
        // options, which ask for a file name.
        QTest::newRow("an empty bleed")
            << words("values X1 --pdf m.pdf --bleed=") << "--bleed takes a bleed in mm from 0 to 5, not \"\"";
        // --vector is not taken as the bleed's value, so the user hears about the missing number
        // and not about a bad one.
        QTest::newRow("a bleed without its value")
            << words("values X1 --pdf m.pdf --bleed --vector") << "--bleed needs a value";
        QTest::newRow("vector with a value") << words("values X1 --svg --vector=yes")
                                             << "--vector takes no value, not \"yes\"";
        QTest::newRow("verify draws no bleed")
            << words("verify s.png --map m.csv --bleed 3") << "verify does not take --bleed";
        QTest::newRow("calibrate draws no vectors")
            << words("calibrate s.png --profile p.json --vector") << "calibrate does not take --vector";
        QTest::newRow("making modes take no expected set")
            << words("grid --x 0:2:1 --y 0:2:1 --letters AB --png --expect v.txt") << "grid does not take --expect";
    }

    // Compares the complete message, so a line refused for the wrong reason fails too.
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliArguments::Result r = CliArguments::parse(args);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
    }

    // A style file is held to the same ranges, and the message blames the file.
    void styleFileRanges_data()
    {
        QTest::addColumn<QByteArray>("json");
        // An empty QString here marks a row whose file must be read without an error.
        QTest::addColumn<QString>("message");   // empty: accepted

        QTest::newRow("caption past the dialog")
            << QByteArray("{\"textFontSize\": 2147483647}")
            << "style field \"textFontSize\" must be from 1 to 1000, not 2147483647";
        QTest::newRow("module of zero")
            << QByteArray("{\"moduleSize\": 0}") << "style field \"moduleSize\" must be from 1 to 1000, not 0";
        // Both ends of the range in one file, spread over three fields, so a limit that is off by
        // one on either side shows.
        QTest::newRow("the dialog's ends")
            << QByteArray("{\"bigCircleDia\": 1000, \"smallCircleDia\": 1, \"innerCircleDia\": 1000}")
            << QString();
        // The message lists the offered sizes in the order of their numbers, squares first and
        // rectangles last, so adding a size changes this text.
        QTest::newRow("a size that is not offered")
            << QByteArray("{\"encodeFormat\": \"15x15\"}")
            << "style field \"encodeFormat\" takes 10x10, 12x12, 14x14, 16x16, 18x18, 20x20, 22x22, 24x24, "
               "26x26, 32x32, 36x36, 40x40, 44x44, 48x48, 52x52, 64x64, 72x72, 80x80, 88x88, 96x96, "
               "104x104, 120x120, 132x132, 144x144, 8x18, 8x32, 12x26, 16x36, 16x48 (or its number), "
               "not \"15x15\"";
        QTest::newRow("a ground that is not offered")
            << QByteArray("{\"backgroundColor\": \"grey\"}")
            << "style field \"backgroundColor\" takes white, black (or its number), not \"grey\"";
        // In a file the type matters: "20" in quotes is text and refused, while the command line's
        // "--set moduleSize=20" has only text to start from.
        QTest::newRow("a name for a size field") << QByteArray("{\"moduleSize\": \"20\"}")
                                                 << "style field \"moduleSize\" must be a whole number";
    }

    // Names in a style file mean the numbers of the record.
    void styleNamesAreTheRecordsNumbers()
    {
        // The record starts with ground defaults and the file overrides the three named fields;
        // codeType then has to be the rack's number.
        CodeParam p = CodeParam::groundDefaults();
        QString error;
        QVERIFY2(CodeParamJson::fromJson("{\"encodeFormat\": \"16x16\", \"codeType\": \"rack\", "
                                         "\"backgroundColor\": \"black\"}", p, &error),
                 qPrintable(error));
        // Counted from 0 in the list of sizes: 10x10 is 0, 12x12 is 1, 14x14 is 2, 16x16 is 3.
        QCOMPARE(p.encodeFormat, 3);
        QCOMPARE(p.codeType, 1);
        QCOMPARE(p.backgroundColor, 1);
        // Written back as names, read again as the same record.
        const QByteArray written = CodeParamJson::toJson(p);
        // The comma and line break belong to the expected text, so these checks also fix the
        // layout: one field to a line, and none of the three the last.
        QVERIFY2(written.contains("\"encodeFormat\": \"16x16\",\n"), written.constData());
        QVERIFY2(written.contains("\"codeType\": \"rack\",\n"), written.constData());
        QVERIFY2(written.contains("\"backgroundColor\": \"black\",\n"), written.constData());
        // A fresh record, so a field that differs from the defaults can only have come from the
        // written text. Reading into p again would prove nothing.
        CodeParam again = CodeParam::groundDefaults();
        QVERIFY(CodeParamJson::fromJson(written, again, &error));
        QVERIFY(again == p);
    }

    void styleFileRanges()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // The directory and the file vanish when this object goes out of scope, so parsing has to
        // happen within this function.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("style.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
        // Closing writes out the buffer. Without it the parser could open a file that is still
        // empty.
        f.close();
        const CliArguments::Result r = CliArguments::parse({"values", "X1", "--png", "--style=" + path});
        if (message.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.error));
            // The expected style is the same JSON laid over the ground defaults, because the line
            // has no --kind. Fields the file leaves out must keep those defaults.
            CodeParam expected = CodeParam::groundDefaults();
            QVERIFY(CodeParamJson::fromJson(json, expected, nullptr));
            QVERIFY(r.options.style == expected);
        } else {
            // The beginning and the end of the message are checked but not the middle, since what
            // stands between the option and the reason varies with the kind of error.
            QVERIFY(!r.ok);
            // Read errors name the file, range errors the option.
            QVERIFY2(r.error.startsWith(QStringLiteral("--style")) && r.error.endsWith(": " + message),
                     qPrintable(r.error));
        }
    }

    // Lines of the kind the help, the README and docs/cli.md show.
    void documentedLines_data()
    {
        // There is no column for a result: these lines only have to be accepted. What such options
        // set is checked by accepted().
        QTest::addColumn<QStringList>("args");
        QTest::newRow("values") << words("values 1000AB2000 1000AB3000 --png --out site");
        QTest::newRow("values rack") << words("values R-17 --kind rack --png --out site");
        QTest::newRow("csv") << words("csv codes.csv --svg --pdf codes.pdf --out site");
        QTest::newRow("grid") << words("grid --x 0:20:1000 --y 0:30:1000 --letters AB --rotate 15 "
                                       "--pivot center --png --pdf grid.pdf --map grid.csv --out site");
        QTest::newRow("rack") << words("rack --x 100:50:10 --png --out site");
        QTest::newRow("cross") << words("cross --center 5000,5000 --distance 300 --angle 30 "
                                        "--letters AB --pdf cross.pdf --out site");
        QTest::newRow("oblique") << words("oblique --from 0,0 --to 12000,5000 --distance 500 "
                                          "--letters AB --png --map line.json --out site");
        // No mode and no output file here: --print-style works from the style options alone.
        QTest::newRow("print style") << words("--kind ground --set moduleSize=20 --set printAxis=false --print-style");
        // A grid of 1000 by 1000 makes 1,000,000 positions. The range takes 10,000 of them from
        // index 30,000, which is slice 3 counted from 0, as the file names say. There is no --out,
        // so the names carry the folder themselves.
        QTest::newRow("slice") << words("grid --x 0:1000:1000 --y 0:1000:1000 --letters AB --range 30000:10000 "
                                        "--stamp 2030-01-01-000000 --png --pdf site/slice-3.pdf "
                                        "--map site/map-3.csv --quiet");
        QTest::newRow("sheets and force") << words("values 1 --sheets sheets.pdf --force --jobs 2");
        QTest::newRow("print shop") << words("csv codes.csv --pdf codes.pdf --bleed 3 --vector --out site");
        QTest::newRow("labels") << words("grid --x 0:20:1000 --y 0:30:1000 --letters AB --zpl labels.zpl "
                                         "--printer-dpi 300 --label-size 100x150 --out site");
        QTest::newRow("print style for labels") << words("--kind rack --printer-dpi 600 --print-style");
        QTest::newRow("verify a site map") << words("verify scans/sheet1.pdf scans/sheet2.pdf --map site/map.csv "
                                                    "--report check.json --annotate checked");
        QTest::newRow("verify values") << words("verify scan.png --expect values.txt --kind rack --dpi 600 "
                                                "--tolerance 1 --min-grade B --quiet");
        QTest::newRow("help") << words("--help");
        QTest::newRow("version") << words("--version");
    }

    void documentedLines()
    {
        QFETCH(QStringList, args);
        const CliArguments::Result r = CliArguments::parse(args);
        QVERIFY2(r.ok, qPrintable(r.error));
    }

    void helpNamesTheNewOptions()
    {
        // The expected pieces begin with a line break and two spaces, so a match has to start at
        // the beginning of a help line, and the column of the description is held as well.
        const QString help = CliArguments::helpText();
        QVERIFY(help.contains(QStringLiteral(
            "\n  --sheets FILE          A4 sheets of 3 x 4 markers at 60 mm with cut marks "
            "(FILE inside DIR unless absolute)\n")));
        QVERIFY(help.contains(QStringLiteral(
            "\n  --force                write even when the files may not fit the free space of DIR\n")));
        // Aligned with the options around them.
        QVERIFY(help.contains(QStringLiteral("\n  --pdf FILE             one PDF page")));
    }

    void helpDocumentsVerifyAndLabels_data()
    {
        // Each row is a piece of the help text. Some stop in the middle of a description, so the
        // rest of that line may be reworded freely, but not the option's spelling or the gap after
        // it.
        QTest::addColumn<QString>("line");
        QTest::newRow("mode") << "\n  verify IMAGE... (--map FILE | --expect FILE) [--dpi N] [--tolerance PCT]\n";
        QTest::newRow("--expect") << "\n  --expect FILE          one value per line";
        QTest::newRow("--dpi") << "\n  --dpi N                the scans' resolution";
        QTest::newRow("--tolerance") << "\n  --tolerance PCT        largest scale error";
        QTest::newRow("--min-grade") << "\n  --min-grade A-F        lowest overall grade";
        QTest::newRow("--report") << "\n  --report FILE.json     every finding as JSON\n";
        QTest::newRow("--annotate") << "\n  --annotate DIR         each page as PNG";
        QTest::newRow("exit status") << "\nverify: 0 the print passes, 1 it fails";
        QTest::newRow("--zpl") << "\n  --zpl FILE             labels for a label printer (ZPL)";
        QTest::newRow("--printer-dpi") << "\n  --printer-dpi N        the label printer's resolution: 203, 300 or 600";
        QTest::newRow("--label-size") << "\n  --label-size WxH       the label in mm";
        QTest::newRow("--bleed") << "\n  --bleed MM             a bleed of MM on each side of the --pdf pages";
        QTest::newRow("--vector") << "\n  --vector               the markers drawn as vectors";
    }

    void helpDocumentsVerifyAndLabels()
    {
        QFETCH(QString, line);
        QVERIFY2(CliArguments::helpText().contains(line), qPrintable(line));
    }

    // --help names the table's options and no other.
    void helpNamesExactlyTheTableOptions()
    {
        // Compared in both directions: an option added to the table without help fails, and so
        // does a help line whose option has left the table. Both lists are sorted because the help
        // may group options in another order.
        QStringList table;
        for (const CliOptionTable::Option &o : CliOptionTable::options())
            table << QLatin1String(o.name);
        QStringList help = helpOptions(CliArguments::helpText());
        std::sort(table.begin(), table.end());
        std::sort(help.begin(), help.end());
        QCOMPARE(help, table);
    }

    // What the window writes as its command line, each run kind with every
    // output it can ask for: the line reads back to that run, and every option
    // in it is the table's (by its own name) and taken by that mode.
    void windowCommandUsesTableOptions_data()
    {
        // This column type works only because RunRequest is declared as a metatype at the top.
        QTest::addColumn<RunRequest>("request");
        RunRequest values;
        values.mode = PlacementMode::GroundSingle;
        // The second value looks like an option on purpose. The command has to put it behind a --,
        // or reading the line back would switch PNG on and lose a value.
        values.values = QStringList{QStringLiteral("1234AB5678"), QStringLiteral("--png")};
        // The rack variants are copies with only the mode changed, so a difference between the two
        // rows can come from the kind alone.
        RunRequest rackValues = values;
        rackValues.mode = PlacementMode::RackSingle;
        RunRequest csv;
        csv.mode = PlacementMode::GroundCsv;
        csv.csvPath = QStringLiteral("a.csv");
        RunRequest rackCsv = csv;
        rackCsv.mode = PlacementMode::RackCsv;
        RunRequest grid;
        grid.mode = PlacementMode::GroundGrid;
        grid.grid = StepGrid{0, 3, 1000, 0, 2, 1000};
        // Rotation is switched on and given a custom pivot with a negative y, so the written line
        // needs its longest form, point included.
        grid.rotation.enabled = true;
        grid.rotation.angleDegrees = 15;
        grid.rotation.pivot = RotationPivot::CustomPoint;
        grid.rotation.custom = CodePoint{100, -200};
        grid.letters = QStringLiteral("AB");
        RunRequest rack;
        rack.mode = PlacementMode::RackRow;
        rack.rack = RackRow{1000, 4, 1};
        RunRequest cross;
        cross.mode = PlacementMode::Cross;
        cross.cross = CrossInputs{0, 0, 500, 30};
        cross.letters = QStringLiteral("AB");
        RunRequest oblique;
        oblique.mode = PlacementMode::Oblique;
        oblique.line.endX = 3000;
        oblique.line.endY = 1000;
        oblique.line.distance = 500;
        oblique.letters = QStringLiteral("AB");
        // Ground and rack runs can share one mode word, so the row name adds the kind; without it
        // two rows would have the same name.
        for (const RunRequest &r : {values, rackValues, csv, rackCsv, grid, rack, cross, oblique})
            QTest::addRow("%s %s", runKind(r.mode).cliMode, runKind(r.mode).rack ? "rack" : "ground") << r;
    }

    void windowCommandUsesTableOptions()
    {
        QFETCH(RunRequest, request);
        const QStringList modeArguments = CliCommand::runArguments(request);
        // The starting style must be the one for the run's kind, or a rack request would be
        // written with a ground style.
        CodeParam style = runKind(request.mode).rack ? CodeParam::rackDefaults() : CodeParam::groundDefaults();
        style.moduleSize = 30;
        const QString stamp = QStringLiteral("2031-05-06-070809");
        // withOptions() is used instead of appending, because whatever follows a -- is read as a
        // value. For the row whose value is "--png", options put at the end would be lost among
        // the codes.
        const QStringList args = CliCommand::withOptions(
            modeArguments,
            CliCommand::styleArguments(style)
                + CliCommand::outputArguments(QStringLiteral("site"), stamp, true, true, true, true,
                                              true, true, true, 2.5)
                + CliCommand::labelArguments(600, stamp));
        const CliArguments::Result r = CliArguments::parse(args);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The mode word alone does not tell ground from rack, so this also proves that the kind
        // survived the trip through the style options.
        QCOMPARE(r.options.placementMode(), request.mode);
        // The tool reads back the very run the window wrote.
        const RunRequest read = r.options.request();
        // The request that was read is written out again and the two lines are compared, which
        // covers what a command can express without comparing the structs field by field.
        QCOMPARE(CliCommand::runArguments(read), modeArguments);
        // Beyond the text, the codes the two requests produce are compared, so a line that looks
        // right but is read differently still fails.
        const CodeRunSource written = runSource(request), made = runSource(read);
        // Must come before the loop, which runs to the size of made and would otherwise read past
        // the end of a shorter written.
        QCOMPARE(made.size(), written.size());
        for (qint64 i = 0; i < made.size(); ++i)
            QCOMPARE(made.at(i).value, written.at(i).value);
        const CliOptions::Mode mode = r.options.mode;
        QCOMPARE(CliTokens::modeName(mode), QLatin1String(runKind(request.mode).cliMode));
        int options = 0;
        // Starts at 1 to skip the mode word and stops at --, since what follows are values, even
        // one spelled like "--png".
        for (int i = 1; i < args.size() && args.at(i) != QLatin1String("--"); ++i) {
            // Arguments without a dash that no option has claimed are the mode's own, such as the
            // CSV file or a code.
            if (!args.at(i).startsWith(QLatin1Char('-')))
                continue;
            const CliOptionTable::Option *o = CliOptionTable::find(args.at(i));
            QVERIFY2(o, qPrintable(args.at(i)));
            // Looking an option up is not enough: the command must also spell it exactly as the
            // table does.
            QCOMPARE(QString::fromLatin1(o->name), args.at(i));
            QVERIFY2(CliOptionTable::takes(*o, mode), qPrintable(args.at(i)));
            ++options;
            // An option with a value name takes the next argument, so that one is stepped over; a
            // value with a leading dash would otherwise be looked up as an option.
            if (o->valueName)
                ++i;
        }
        // Guards the loop itself. If it ended early, for instance because a -- came too soon, the
        // checks above would pass without having looked at anything.
        QVERIFY(options > 10);
    }

    // Each option a mode does not take is refused by name, whatever its place.
    void untakenOptionRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // Each line is complete and valid without the sample, so the only thing left to refuse is
        // the option that gets added.
        const QStringList modeLines[] = {
            words("values 1 --png"), words("grid --x 0:2:1 --y 0:2:1 --letters AB --png"),
            words("verify a.png --map m.csv"), words("calibrate a.png --profile p.json")};
        // Read in pairs, an option and then a value it would accept. A new sample needs both
        // halves, or the following pairs shift by one.
        const QStringList samples = words("--x 0:1:1 --rotate 3 --pdf a.pdf --expect e.txt "
                                          "--profile p.json --lif-edges none --label-size 60x60 "
                                          "--kind rack --printer p.json --max-megapixels 3");
        for (const QStringList &line : modeLines) {
            // The mode comes from parsing the line, so the table is asked about the same mode the
            // parser will see.
            const CliOptions::Mode mode = CliArguments::parse(line).options.mode;
            for (int i = 0; i + 1 < samples.size(); i += 2) {
                const CliOptionTable::Option *o = CliOptionTable::find(samples.at(i));
                // Which rows exist follows from the table: once a mode starts to take an option,
                // its row disappears here without an edit.
                if (CliOptionTable::takes(*o, mode))
                    continue;
                // Options refused as a group carry the group's wording in refusedAs; for the
                // others it is null and their own name is used.
                const QString refused = QLatin1String(o->refusedAs ? o->refusedAs : o->name);
                // The option goes right behind the mode, ahead of the arguments the mode needs:
                // "values --profile p.json 1 --png" must give "values does not take --profile".
                // Rows in refused_data() have it at the end of the line.
                QTest::addRow("%s %s", qPrintable(line.first()), o->name)
                    << QStringList{line.first(), samples.at(i), samples.at(i + 1)} + line.mid(1)
                    << QStringLiteral("%1 does not take %2").arg(CliTokens::modeName(mode), refused);
            }
        }
    }

    // The exact text matters: a complaint about the sample's value or about something missing
    // would mean the mode check came too late.
    void untakenOptionRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const CliArguments::Result r = CliArguments::parse(args);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
    }

    // The window's command, every save box ticked, reads back to what it asks for.
    void windowCommandReadsBack_data()
    {
        QTest::addColumn<int>("labelDpi");
        QTest::newRow("labels at 203 dpi") << 203;
        QTest::newRow("labels at 600 dpi") << 600;
    }
    void windowCommandReadsBack()
    {
        QFETCH(int, labelDpi);
        CodeParam style = CodeParam::rackDefaults();
        // Module size and line length sit at the two ends of the permitted range, 1000 and 1, so a
        // style the limits just allow must not be refused when its own command is read.
        style.moduleSize = 1000;
        style.assistLineLength = 1;
        // Here the parts are simply joined. That works because the one code does not start with a
        // dash, so no -- is needed in front of it and the options behind it are still read as
        // options.
        const QStringList args = CliCommand::valuesArguments({QStringLiteral("1234AB5678")})
            + CliCommand::styleArguments(style)
            + CliCommand::outputArguments(QStringLiteral("/tmp/site"), QStringLiteral("2031-05-06-070809"),
                                          true, true, true, true, true, false, true, 2.5)
            + CliCommand::labelArguments(labelDpi, QStringLiteral("2031-05-06-070809"));
        const CliArguments::Result r = CliArguments::parse(args);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.options.values, QStringList{QStringLiteral("1234AB5678")});
        // The whole record has to match. A rack style can only come back if the line states the
        // kind, as a values line otherwise starts from the ground defaults.
        QVERIFY(r.options.style == style);
        // The stamp is part of each file name, and the names are relative, so they land inside the
        // /tmp/site directory.
        QCOMPARE(describe(r.options, QStringLiteral("outputs")),
                 QStringLiteral("/tmp/site|true|true|m_2031-05-06-070809.pdf|sheets_2031-05-06-070809.pdf|"
                                "map_2031-05-06-070809.csv"));
        QCOMPARE(r.options.stamp, QStringLiteral("2031-05-06-070809"));
        QCOMPARE(describe(r.options, QStringLiteral("drawing")), QStringLiteral("2.5|true"));
        // labelArguments() builds the label file's name from the same stamp, so it sits beside the
        // other outputs of that run.
        QCOMPARE(r.options.zplFile, QStringLiteral("labels_2031-05-06-070809.zpl"));
        QCOMPARE(r.options.label.dpi, labelDpi);
    }
};

// The .moc file has to be included after the class, because Q_OBJECT is used in a .cpp file here.
// Without it the class's meta-object, through which Qt Test finds the slots, would be missing at
// link time.
QIRA_TEST_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
