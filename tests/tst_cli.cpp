// SPDX-License-Identifier: Apache-2.0
// The command-line tool run as a child process: the values and files it
// makes, its style files, slices of a run, and how it fails.
#include "testmain.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "core/values/coderunsource.h"
#include "core/style/codeparamjson.h"
#include "csvreader.h"
#include "core/png/markerpng.h"
#include "childprocess.h"
#include "markerdecoder.h"
#include "pdfpages.h"
#include "core/output/setidentity.h"
#include "zplreader.h"

#include <cerrno>
#include <cstring>

namespace {

using Outcome = ChildOutcome;

// QIRA_CLI has to be a string literal set by the build, since QStringLiteral turns it into a
// string at compile time. Tests that need their own environment, working directory or two runs at
// once start a QProcess themselves instead.
Outcome runCli(const QStringList &args)
{
    return runToEnd(QStringLiteral(QIRA_CLI), args);
}


// Sorted by name, so that the lists of two directories can be compared directly. Files in
// subdirectories are not listed, nor are hidden ones.
QStringList pngFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// File names carry the run's stamp. Giving it with --stamp makes the names known beforehand, and
// makes two runs aim for the same names, which the tests of slices and of taken names depend on.
const QString stamp = QStringLiteral("2030-01-02-030405");

// Whether the text holds a CJK ideograph: the tool speaks English only.
bool isChinese(const QByteArray &text)
{
    // Works on UTF-16 units, so it sees the block from U+4E00 to U+9FFF; an ideograph outside the
    // basic plane arrives as two surrogates and is not noticed.
    for (const QChar c : QString::fromUtf8(text))
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The tool run with the file size limit of a nearly full disk.
Outcome runCliWithFileLimit(const QStringList &args, int kilobytes)
{
    // Each argument goes in single quotes, where the shell leaves everything alone but the quote
    // itself. That one is written by closing, adding an escaped quote and opening again: it's
    // becomes 'it'\''s'.
    QStringList quoted;
    for (const QString &a : args)
        quoted << QLatin1Char('\'') + QString(a).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
                + QLatin1Char('\'');
    // An ignored SIGXFSZ stays ignored across exec: writes past the limit fail.
    return runToEnd(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f %1; exec %2 %3")
                                                 .arg(kilobytes)
                                                 .arg(QStringLiteral(QIRA_CLI), quoted.join(QLatin1Char(' ')))});
}

} // namespace

// Lets a StepGrid travel in a QVariant, as the test table's columns need. It must stand at global
// scope, outside the unnamed namespaces, and before the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(StepGrid)

namespace {

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Value i of the streamed source is value i of the window's run functions.
    void sourceMatchesRunFunctions_data()
    {
        QTest::addColumn<StepGrid>("grid");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("pivot");

        // The pivot is given as the number of its RotationPivot value: 1 the start, 2 the centre,
        // 3 a given point. The last row sets an angle and a pivot but leaves the turn off, so both
        // sides must heed the flag and not the angle.
        QTest::newRow("plain") << StepGrid{1000, 3, 500, 2000, 4, -250} << false << 0.0 << 1;
        QTest::newRow("turned about start") << StepGrid{0, 4, 700, 0, 3, 700} << true << 30.0 << 1;
        QTest::newRow("turned about centre") << StepGrid{-900, 5, 300, 100, 2, 1000} << true << -47.5 << 2;
        QTest::newRow("turned about a point") << StepGrid{10, 2, 1, 20, 6, 3} << true << 200.0 << 3;
        QTest::newRow("turn off") << StepGrid{5, 2, 5, 5, 2, 5} << false << 90.0 << 2;
    }

    void sourceMatchesRunFunctions()
    {
        QFETCH(StepGrid, grid);
        QFETCH(bool, turned);
        QFETCH(double, angle);
        QFETCH(int, pivot);
        // The point is filled in for each row, also for those whose pivot is another, so a side
        // that used it wrongly would give other positions than its counterpart.
        const GridRotation rotation{turned, angle, RotationPivot(pivot), CodePoint{-333, 777}};
        const CodeRun run = groundGridRun(grid, QStringLiteral("A"), QStringLiteral("B"), rotation);
        const CodeRunSource source = CodeRunSource::groundGrid(grid, QStringLiteral("A"),
                                                               QStringLiteral("B"), rotation);
        // Compared before the loop, because the loop counts by the run's codes: markers the source
        // had beyond them would go unnoticed, and one it lacked would be asked for past its end.
        QCOMPARE(source.size(), qint64(run.codes.size()));
        for (int i = 0; i < run.codes.size(); ++i) {
            const MarkerPlacement p = source.at(i);
            QCOMPARE(p.value, run.codes.at(i));
            QCOMPARE(p.xMm, run.placements.at(i).xMm);
            QCOMPARE(p.yMm, run.placements.at(i).yMm);
            QCOMPARE(p.angleDeg, run.placements.at(i).angleDeg);
            QCOMPARE(p.mode, run.placements.at(i).mode);
        }

        // A rack row is made from three numbers and takes no rotation, so its value and x are what
        // is compared. The negative start brings values with a minus sign into the comparison.
        const CodeRun row = rackRowRun(-7, 9, 13);
        const CodeRunSource rack = CodeRunSource::rackRow(-7, 9, 13);
        QCOMPARE(rack.size(), qint64(row.codes.size()));
        for (int i = 0; i < row.codes.size(); ++i) {
            QCOMPARE(rack.at(i).value, row.codes.at(i));
            QCOMPARE(rack.at(i).xMm, row.placements.at(i).xMm);
        }
    }

    // --print-style writes a file that --style reads back to the same style.
    void styleFileRoundTrip()
    {
        QTemporaryDir dir;
        const Outcome first = runCli({QStringLiteral("--kind"), QStringLiteral("rack"),
                                      QStringLiteral("--set"), QStringLiteral("moduleSize=19"),
                                      QStringLiteral("--set"), QStringLiteral("useInnerCircle=true"),
                                      QStringLiteral("--print-style")});
        QCOMPARE(first.status, 0);
        // Read into the defaults of the other kind on purpose: a field missing from the printed
        // file would keep its ground value and differ from the rack style expected below, wherever
        // the two kinds differ.
        CodeParam printed = CodeParam::groundDefaults();
        QString error;
        QVERIFY2(CodeParamJson::fromJson(first.out, printed, &error), qPrintable(error));
        CodeParam expected = CodeParam::rackDefaults();
        expected.moduleSize = 19;
        expected.useInnerCircle = true;
        QVERIFY(printed == expected);
        // Finds the fields the comparison above cannot miss: one left out of the file whose
        // default is the same for both kinds. The quotes keep a name from matching inside a longer
        // one.
        for (const QString &field : CodeParamJson::fieldNames())
            QVERIFY2(first.out.contains('"' + field.toLatin1() + '"'), qPrintable(field));

        const QString file = dir.filePath(QStringLiteral("style.json"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(first.out);
        f.close();
        // No --kind here, though the style is a rack one: the file holds every field, so the kind
        // whose defaults it is laid over makes no difference. The output must agree to the byte.
        const Outcome second = runCli({QStringLiteral("--style"), file, QStringLiteral("--print-style")});
        QCOMPARE(second.status, 0);
        QCOMPARE(second.out, first.out);

        // A file of some fields keeps the kind's defaults for the rest.
        const Outcome partial = runCli({QStringLiteral("--style"), dataFile("cli/partial_style.json"),
                                        QStringLiteral("--print-style")});
        // Starts from rack defaults for the same reason as above, while the expected style starts
        // from the ground defaults, which hold when no --kind is given. Only the side and the axis
        // come from the file.
        CodeParam read = CodeParam::rackDefaults();
        QVERIFY(CodeParamJson::fromJson(partial.out, read, &error));
        CodeParam ground = CodeParam::groundDefaults();
        ground.moduleSize = 20;
        ground.printAxis = false;
        QVERIFY(read == ground);
    }

    void failures_data()
    {
        // Each row gives the arguments, the exit status and a text the error output must contain.
        // Status 2 marks a command or input that cannot be taken as given; status 1 a run that was
        // understood, but whose markers were refused or not started.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("named");

        // Asks for PNG files, so that a row fails for the reason it is named after and not for
        // want of an output. The row "no output" leaves it out for just that.
        const QString out = QStringLiteral("--png");
        QTest::newRow("unknown option") << QStringList{"values", "1", "--frobnicate", out} << 2 << "--frobnicate";
        // The field's own name for the size, in a sentence that starts with a capital.
        QTest::newRow("symbol side too large")
            << QStringList{"values", "1000AB2000", "--set", "moduleSize=60", out} << 1
            << "refused: The symbol with its quiet zone of one module does not fit inside the big circle";
        QTest::newRow("largest symbol side")
            << QStringList{"values", "1000AB2000", "--set", "moduleSize=60", out} << 1
            << "the largest symbol side that fits is 26 mm";
        QTest::newRow("no mode") << QStringList{out} << 2 << "no mode";
        QTest::newRow("unknown mode") << QStringList{"spiral", out} << 2 << "spiral";
        QTest::newRow("no output") << QStringList{"values", "1"} << 2 << "--png";
        QTest::newRow("jobs zero") << QStringList{"values", "1", "--jobs", "0", out} << 2 << "--jobs";
        QTest::newRow("grid without y") << QStringList{"grid", "--x", "0:2:1", "--letters", "AB", out} << 2 << "--y";
        // START:COUNT:STEP needs all three parts; "0:2" has no step.
        QTest::newRow("bad triple") << QStringList{"grid", "--x", "0:2", "--y", "0:2:1", "--letters", "AB", out} << 2 << "--x";
        QTest::newRow("count zero") << QStringList{"rack", "--x", "0:0:1", out} << 2 << "COUNT";
        QTest::newRow("letters") << QStringList{"cross", "--center", "0,0", "--distance", "5", "--letters", "A", out} << 2 << "--letters";
        QTest::newRow("first letter M") << QStringList{"cross", "--center", "0,0", "--distance", "5", "--letters", "MB", out} << 2 << "--letters";
        QTest::newRow("pivot without rotate") << QStringList{"grid", "--x", "0:2:1", "--y", "0:2:1", "--letters", "AB", "--pivot", "center", out} << 2 << "--pivot";
        QTest::newRow("foreign option") << QStringList{"rack", "--x", "0:2:1", "--letters", "AB", out} << 2 << "--letters";
        QTest::newRow("kind") << QStringList{"values", "1", "--kind", "shelf", out} << 2 << "--kind";
        QTest::newRow("set unknown") << QStringList{"values", "1", "--set", "colour=3", out} << 2 << "colour";
        QTest::newRow("set range") << QStringList{"values", "1", "--set", "encodeFormat=27", out} << 2 << "encodeFormat";
        QTest::newRow("style type") << QStringList{"values", "1", "--style", dataFile("cli/bad_style.json"), out} << 2 << "moduleSize";
        QTest::newRow("style missing") << QStringList{"values", "1", "--style", "/nonexistent/s.json", out} << 2 << "--style";
        // A range is START:COUNT counted from 0. Three values have the positions 0 to 2, so a
        // start at 3 is already past the end. The next row starts inside its nine values, but ten
        // from position 5 would need fifteen.
        QTest::newRow("range past end") << QStringList{"rack", "--x", "0:3:1", "--range", "3:5", out} << 2 << "--range";
        QTest::newRow("range running past end") << QStringList{"rack", "--x", "0:9:1", "--range", "5:10", out} << 2 << "--range";
        // The word after --pdf is itself an option. It must be reported as a missing value and not
        // become the name of a PDF, which would also leave "e" standing as one more value.
        QTest::newRow("option taken for a value") << QStringList{"values", "X1", "--pdf", "--out", "e"} << 2 << "--pdf";
        QTest::newRow("pdf outside out") << QStringList{"values", "1", "--pdf", "../../x.pdf", out} << 2 << "--pdf";
        // Begins inside the output directory and climbs out of it: a/.. is back at the start and
        // the next .. is above it. Looking at the beginning of the path alone would not catch
        // this.
        QTest::newRow("sheets outside out") << QStringList{"values", "1", "--sheets", "a/../../x.pdf", out} << 2 << "--sheets";
        QTest::newRow("map outside out") << QStringList{"values", "1", "--map", "../m.csv", out} << 2 << "--map";
        QTest::newRow("two CSV maps") << QStringList{"values", "1", "--map", "a.csv", "--map", "b.csv", out} << 2
                                      << "--map: one CSV and one JSON site map at most, not \"a.csv\" and \"b.csv\"";
        QTest::newRow("verify against two maps")
            << QStringList{"verify", dataFile("cli/bad_style.json"), "--map", "a.csv", "--map", "b.json"} << 2
            << "--map: verify takes one site map";
        QTest::newRow("font size past the dialog's limit")
            << QStringList{"values", "1", "--set", "textFontSize=2147483647", out} << 2 << "1000";
        // The bleed is held to its range, whatever the text.
        const QStringList pdf{"values", "1", "--pdf", "m.pdf", "--bleed"};
        const QString bleedRule = QStringLiteral("--bleed takes a bleed in mm from 0 to 5, not");
        QTest::newRow("bleed past 5 mm") << pdf + QStringList{"6"} << 2 << bleedRule + " \"6\"";
        QTest::newRow("negative bleed") << pdf + QStringList{"-1"} << 2 << bleedRule + " \"-1\"";
        QTest::newRow("bleed no number") << pdf + QStringList{"abc"} << 2 << bleedRule + " \"abc\"";
        // Text like this can be parsed as a double, and a NaN is neither below 0 nor above 5. A
        // check that asks just those two questions would let it pass.
        QTest::newRow("bleed nan") << pdf + QStringList{"nan"} << 2 << bleedRule + " \"nan\"";
        QTest::newRow("bleed empty") << pdf + QStringList{""} << 2 << bleedRule + " \"\"";
        QTest::newRow("bleed without a value") << QStringList{"values", "1", "--pdf", "m.pdf", "--bleed", "--vector"}
                                               << 2 << "--bleed needs a value";
        QTest::newRow("csv without a value") << QStringList{"csv", dataFile("csv/empty.csv"), out} << 1 << "no value";
        // Only where the free space can be read (not in every chroot).
        const QStorageInfo volume(QDir::tempPath());
        // A billion by a billion is 10^18 markers, which still fits a signed 64-bit count (about
        // 9.2 x 10^18). The row can end in reasonable time only if the run is refused from its
        // count, before markers are made.
        if (volume.isValid() && volume.bytesAvailable() >= 0)
            QTest::newRow("more markers than the disk takes")
                << QStringList{"grid", "--x", "0:1000000000:1", "--y", "0:1000000000:1", "--letters", "AB", out}
                << 1 << "--force";
        QTest::newRow("range form") << QStringList{"rack", "--x", "0:3:1", "--range", "1", out} << 2 << "--range";
        QTest::newRow("csv unreadable") << QStringList{"csv", "/nonexistent/codes.csv", out} << 2
                                        << "/nonexistent/codes.csv\": Failed to open the CSV file! (No such file or directory)";
        QTest::newRow("csv control character") << QStringList{"csv", dataFile("csv/nul.csv"), out} << 1 << "Line 2";
        // Two hundred digits are far above the limit of 16 of the default 14x14 symbol. The values
        // on both sides of it are good, to show that the run goes on after a refusal.
        QTest::newRow("refused value") << QStringList{"values", "7", QString(200, QLatin1Char('9')), "8", out} << 1 << "value 2";
        // A step of 0 puts all ten x positions at 0, while y takes ten different values and runs
        // fastest. So "0AB0" returns every ten markers, at 1, 11, 21 and 31, and the six further
        // places are counted and not listed.
        QTest::newRow("grid of repeats")
            << QStringList{"grid", "--x", "0:10:0", "--y", "0:10:1000", "--letters", "AB", out}
            << 1 << "10 of the run's values repeat; nothing written (--allow-duplicates writes them anyway):\n"
                    "  \"0AB0\" at value 1, value 11, value 21, value 31 and 6 more\n";
        QTest::newRow("repeated csv lines")
            << QStringList{"csv", dataFile("csv/repeated.csv"), out}
            << 1 << "2 of the run's values repeat; nothing written (--allow-duplicates writes them anyway):\n"
                    "  \"A1\" at line 1, line 3, line 6\n  \"B2\" at line 2, line 5\n";
        QTest::newRow("repeated in the slice")
            << QStringList{"csv", dataFile("csv/repeated.csv"), "--range", "2:4", out} << 1
            << "1 of the run's values repeat; nothing written (--allow-duplicates writes them anyway):\n"
               "  \"A1\" at line 3, line 6\n";
        QTest::newRow("repeated values") << QStringList{"values", "7", "8", "7", out} << 1
                                         << "\"7\" at value 1, value 3\n";
    }

    // Usage errors name the option and write nothing; a refusal names the
    // value and the others are still written.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, named);
        QTemporaryDir dir;
        // Appended to every row, so a row's own arguments must end where another option may
        // follow. The rows about a missing value depend on it too: what follows their option is
        // known.
        const Outcome o = runCli(args + QStringList{QStringLiteral("--out"), dir.path(),
                                                    QStringLiteral("--quiet")});
        QCOMPARE(o.status, status);
        QVERIFY2(o.err.contains(named.toUtf8()), o.err.constData());
        QVERIFY(o.out.isEmpty());
        // The one row whose run writes markers: of its three values the long one is refused and
        // the other two become files. In all the other rows the directory must stay empty.
        if (QByteArray(QTest::currentDataTag()) == "refused value") {
            QCOMPARE(pngFiles(dir.path()).size(), 2);
            QVERIFY(o.err.contains("refused"));
        } else {
            QVERIFY(pngFiles(dir.path()).isEmpty());
        }
        // Nothing at all in the directory, nor in the one the option was given.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                 pngFiles(dir.path()).size());
        QVERIFY(!QFile::exists(QStringLiteral("--out")));
        QVERIFY(!isChinese(o.err));
    }

    // Qt's warnings reach the operator, marked as Qt's, unless --quiet; here
    // one Qt gives for a deprecated setting; never the runtime directory's.
    void qtWarningsAreShownUnlessQuiet_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("shown") << false;
        QTest::newRow("--quiet") << true;
    }

    void qtWarningsAreShownUnlessQuiet()
    {
        // The child is started here and not through runCli(), because its environment has to
        // differ from the test's own.
        QFETCH(bool, quiet);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No runtime directory, as on servers and in cron: nothing to say,
        // the tool uses none. A deprecated setting: Qt warns.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("QT_DEVICE_PIXEL_RATIO"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        // Printing a style is a short run that needs no output directory, and its result goes to
        // standard output, so whatever appears on the error output is a warning.
        QStringList args{"--kind", "rack", "--print-style"};
        if (quiet)
            args << "--quiet";
        p.start(QStringLiteral(QIRA_CLI), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(!err.contains("XDG_RUNTIME_DIR"), err.constData());
        // Quiet means an empty error output, not just one without this warning. Otherwise the
        // warning must come first, behind the tool's name and Qt's, so nothing may be printed
        // ahead of it.
        if (quiet)
            QVERIFY2(err.isEmpty(), err.constData());
        else
            QVERIFY2(err.startsWith("qira-dmcode-cli: Qt: Warning: QT_DEVICE_PIXEL_RATIO is deprecated"),
                     err.constData());
    }

    // A name the locale cannot read (here bytes that are no UTF-8) would be
    // written under another: refused with exit 2, its bytes named, nothing
    // written; the same for a CSV file under such a name.
    void unreadableNamesAreRefused_data()
    {
        // Written as shell text because a QString cannot carry the bytes: printf makes 0xFF and
        // 0xFE from the octal escapes, and neither byte occurs in valid UTF-8.
        QTest::addColumn<QString>("line");
        QTest::newRow("--out") << QStringLiteral("values A1 --png --out \"$(printf 'bad\\377\\376dir')\"");
        QTest::newRow("csv file") << QStringLiteral("csv \"$(printf 'codes\\377.csv')\" --png --out out");
    }
    void unreadableNamesAreRefused()
    {
        QFETCH(QString, line);
        QTemporaryDir dir;
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so the names are read as UTF-8 whatever
        // locale the test itself runs in. Under a single-byte encoding the same bytes could be
        // ordinary letters.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        // The argument after the script becomes $0, so the tool's path reaches the shell without
        // being quoted into the script. With exec the tool takes the shell's place, and the exit
        // code read below is its own.
        p.start(QStringLiteral("sh"), {"-c", QStringLiteral("exec \"$0\" ") + line, QStringLiteral(QIRA_CLI)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains("holds bytes the locale's encoding cannot read") && err.contains("\\xff"),
                 err.constData());
        // The working directory is the temporary one, so an output directory created under any
        // spelling of the relative name would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A full disk: every document that does not fit says so in the
    // system's words, none "Unknown error". On a small tmpfs of its own,
    // where the machine lets the test mount one.
    void fullDiskIsSaidForEveryDocument()
    {
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(mountPoint));
        // execute() returns the program's exit code, or a negative number when it could not be
        // started or crashed. Either way there is no small disk to fill, and the test is skipped,
        // not failed.
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=300k", "tmpfs", mountPoint}) != 0)
            QSKIP("needs a small tmpfs (root with the right to mount)");
        // 300 by 10 positions make 3000 markers, with four documents competing for 300 KiB.
        // --force is needed because the tool would otherwise refuse the run over the free space,
        // and no write would get as far as failing.
        const Outcome o = runCli({"grid", "--x", "0:300:1000", "--y", "0:10:1000", "--letters", "AB", "--zpl",
                                  "l.zpl", "--map", "m.json", "--sheets", "s.pdf", "--lif", "lif.json", "--out",
                                  mountPoint, "--force"});
        // Unmounted before anything is checked: a failed check returns from the function at once,
        // and the mount would stay behind inside a directory that QTemporaryDir is about to
        // remove.
        QProcess::execute(QStringLiteral("umount"), {mountPoint});
        const QStringList lines = QString::fromLocal8Bit(o.err).split(QLatin1Char('\n'));
        QStringList notWritten;
        for (const QString &line : lines)
            if (line.contains(QLatin1String("not written:")))
                notWritten << line;
        // At least two of the four documents must have failed, or the loop below would prove
        // little; with an empty list it would pass without looking at anything.
        QVERIFY2(notWritten.size() >= 2, o.err.constData());
        for (const QString &line : notWritten)
            QVERIFY2(line.endsWith(QLatin1String("No space left on device")), qPrintable(line));
        QVERIFY2(!o.err.contains("Unknown error"), o.err.constData());
    }

    // A line of sixteen million points is made point by point: a slice of
    // two costs what two markers cost, and they are the slice's points.
    void longLineSliceIsMadePointByPoint()
    {
        QTemporaryDir dir;
        // Positions 5 and 6 of a line that starts at 0 and goes on by 1 are the points x = 5 and x
        // = 6 at y = 0, hence "5AB0" and "6AB0" below. Building all sixteen million points first
        // would give the same rows, but at the cost of the whole line.
        const Outcome o = runCli({"oblique", "--from", "0,0", "--to", "16000000,0", "--distance", "1",
                                  "--letters", "AB", "--range", "5:2", "--map", "map.csv", "--out", dir.path(),
                                  "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        const QList<QStringList> rows = mapRows(dir.filePath("map.csv"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(0), QStringLiteral("5AB0"));
        QCOMPARE(rows.at(1).at(0), QStringLiteral("6AB0"));
    }

    // Repeats are written when asked for, and only the run's own slice counts.
    void repeatsAreWrittenWhenAllowed()
    {
        QTemporaryDir dir;
        // Three x positions with a step of 0 and two y positions make six markers of two different
        // values. Six map rows and six PNG files show that equal values do not overwrite each
        // other.
        const Outcome allowed = runCli({"grid", "--x", "0:3:0", "--y", "0:2:1000", "--letters", "AB", "--png",
                                        "--map", "map.csv", "--allow-duplicates", "--out", dir.path(), "--quiet"});
        QVERIFY2(allowed.status == 0, allowed.err.constData());
        QCOMPARE(mapRows(dir.filePath("map.csv")).size(), 6);
        QCOMPARE(pngFiles(dir.path()).size(), 6);
        QTemporaryDir slice;
        // The first two values of the same file are different from each other, so this slice
        // passes without --allow-duplicates although the file as a whole repeats.
        const Outcome unique = runCli({"csv", dataFile("csv/repeated.csv"), "--range", "0:2", "--png",
                                       "--out", slice.path(), "--quiet"});
        QVERIFY2(unique.status == 0, unique.err.constData());
        QCOMPARE(pngFiles(slice.path()).size(), 2);
    }

    // Slices written one after the other make the whole run's files: the
    // same names and bytes, and PDF pages that join to the whole PDF.
    void rangeSlicesJoinToTheWhole()
    {
        // 3 by 4 positions, twelve markers. The shared stamp is what allows the names of the two
        // directories to be compared.
        const QStringList grid{QStringLiteral("grid"), QStringLiteral("--x"), QStringLiteral("100:3:1"),
                               QStringLiteral("--y"), QStringLiteral("200:4:1"),
                               QStringLiteral("--letters"), QStringLiteral("AB"),
                               QStringLiteral("--stamp"), stamp, QStringLiteral("--png"),
                               QStringLiteral("--quiet")};
        QTemporaryDir whole, sliced;
        // Three jobs here and no --jobs for the slices, so the comparison also covers that the
        // number of workers changes neither the order nor the bytes.
        const Outcome all = runCli(grid + QStringList{"--out", whole.path(), "--pdf", "all.pdf",
                                                      "--map", "map.csv", "--jobs", "3"});
        QCOMPARE(all.status, 0);
        QStringList slicePdfs;
        QList<QStringList> sliceRows;
        // START:COUNT pieces that meet without gap or overlap: 0 to 4, 5 to 9, then 10 and 11.
        for (const char *range : {"0:5", "5:5", "10:2"}) {
            // Numbered by the PDFs collected so far, slice-0 to slice-2. Each slice has its own
            // name because a name already taken would be written with a suffix, and the path kept
            // below would point to the wrong file.
            const QString pdf = QStringLiteral("slice-%1.pdf").arg(slicePdfs.size());
            const Outcome part = runCli(grid + QStringList{"--out", sliced.path(), "--range",
                                                           QLatin1String(range), "--pdf", pdf,
                                                           "--map", pdf + QStringLiteral(".csv")});
            QCOMPARE(part.status, 0);
            slicePdfs << sliced.filePath(pdf);
            sliceRows += mapRows(sliced.filePath(pdf + QStringLiteral(".csv")));
        }

        const QStringList names = pngFiles(whole.path());
        QCOMPARE(names.size(), 12);
        QCOMPARE(pngFiles(sliced.path()), names);
        for (const QString &name : names)
            QCOMPARE(readFile(sliced.filePath(name)), readFile(whole.filePath(name)));

        // The map rows follow the run; only the page is counted per file.
        const QList<QStringList> rows = mapRows(whole.filePath(QStringLiteral("map.csv")));
        QCOMPARE(rows.size(), 12);
        QCOMPARE(sliceRows.size(), 12);
        for (int i = 0; i < rows.size(); ++i) {
            // The first 13 columns must agree. Column 13 is the PDF page, which starts again in
            // each file: the sixth marker is page 6 of the whole PDF but page 1 of the second
            // slice's.
            QCOMPARE(sliceRows.at(i).mid(0, 13), rows.at(i).mid(0, 13));
            QCOMPARE(rows.at(i).at(13), QString::number(i + 1));
        }

        const QString joined = sliced.filePath(QStringLiteral("joined.pdf"));
        // qpdf joins the pages of the listed files, in that order, into a new file; "--" ends the
        // list. It returns 0 only when it had neither errors nor warnings.
        QCOMPARE(QProcess::execute(QStringLiteral("qpdf"),
                                   QStringList{"--empty", "--pages"} + slicePdfs
                                       + QStringList{"--", joined}),
                 0);
        const QList<PdfPage> wholePages = readPdfPages(whole.filePath(QStringLiteral("all.pdf")));
        const QList<PdfPage> joinedPages = readPdfPages(joined);
        QCOMPARE(wholePages.size(), 12);
        QCOMPARE(joinedPages.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(joinedPages.at(i).images, wholePages.at(i).images);
            QCOMPARE(joinedPages.at(i).mediaBox, wholePages.at(i).mediaBox);
            // Page i holds marker i's PNG image data as it is.
            const QString png = whole.filePath(rows.at(i).at(11));
            // Column 11 names the marker's PNG file, whose image data must be found unchanged in
            // the page. value(0) gives an empty entry for a page without images, so that case
            // fails the comparison instead of reading past the list.
            QCOMPARE(wholePages.at(i).images.value(0), MarkerPng::imageData(readFile(png)));
        }
        QCOMPARE(QProcess::execute(QStringLiteral("qpdf"),
                                   {QStringLiteral("--check"), whole.filePath(QStringLiteral("all.pdf"))}),
                 0);
    }

    // The plan needs no map: --plan writes it and its overview beside it,
    // under its own name, in its own directory; a taken plan name moves on.
    void planIsWrittenWithoutMap()
    {
        QTemporaryDir dir;
        // The test does not create "plans": the tool has to make the directory the plan's name
        // asks for.
        const QStringList args{"grid", "--x", "0:3:1000", "--y", "0:2:1000", "--letters", "AB",
                               "--plan", "plans/site.svg", "--stamp", stamp, "--out", dir.path(), "--quiet"};
        const Outcome first = runCli(args);
        QVERIFY2(first.status == 0, first.err.constData());
        // Files are listed here, not directories, so "plans" itself does not count. No PNG, map or
        // other document may lie beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(dir.filePath("plans")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"site.png", "site.svg"}));
        const QByteArray svg = readFile(dir.filePath("plans/site.svg"));
        QVERIFY(svg.startsWith("<?xml"));
        QVERIFY(svg.contains("0AB0"));
        QVERIFY(readFile(dir.filePath("plans/site.png")).startsWith("\x89PNG"));
        // The same command again: the plan moves to site-2 and its overview has to follow with the
        // same number, so that the two stay a pair. Equal bytes show that the content does not
        // depend on the name.
        const Outcome second = runCli(args);
        QCOMPARE(second.status, 0);
        QVERIFY2(second.err.contains("site-2.svg"), second.err.constData());
        QCOMPARE(readFile(dir.filePath("plans/site-2.svg")), svg);
        QCOMPARE(readFile(dir.filePath("plans/site-2.png")), readFile(dir.filePath("plans/site.png")));
    }

    // Nothing is replaced: a second run with the same stamp numbers its
    // files on, and a taken PDF name gets a suffix.
    void takenNamesAreKept()
    {
        QTemporaryDir dir;
        const QStringList args{QStringLiteral("values"), QStringLiteral("4711"),
                               QStringLiteral("--stamp"), stamp, QStringLiteral("--png"),
                               QStringLiteral("--pdf"), QStringLiteral("m.pdf"),
                               QStringLiteral("--map"), QStringLiteral("m.json"),
                               QStringLiteral("--out"), dir.path(), QStringLiteral("--quiet")};
        QCOMPARE(runCli(args).status, 0);
        QCOMPARE(runCli(args).status, 0);
        // The numbered file is listed first, since '-' sorts before '.'. 504 matches the 14
        // modules of 36 pixels that the ground defaults give.
        QCOMPARE(pngFiles(dir.path()),
                 QStringList({QStringLiteral("D4711-W504-L504-%1-2.png").arg(stamp),
                              QStringLiteral("D4711-W504-L504-%1.png").arg(stamp)}));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("m-2.pdf"))));
        // The second run's map has to name the PNG that run really wrote, with its number. The
        // name first aimed for belongs to the earlier run's file.
        const QByteArray json = readFile(dir.filePath(QStringLiteral("m-2.json")));
        QVERIFY2(json.contains("\"png_file\": \"D4711-W504-L504-2030-01-02-030405-2.png\""),
                 json.constData());
        // No temporary file may remain after either run, even though the second had to change its
        // names.
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
    }

    // A name already taken in any way, a dangling symbolic link included,
    // makes the file take the next free name; nothing there is replaced.
    void takenNamesOfEveryKindAreKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("regular file") << "file";
        QTest::newRow("symbolic link to a file") << "link";
        QTest::newRow("dangling symbolic link") << "dangling";
    }
    void takenNamesOfEveryKindAreKept()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // The names the run below would choose if the directory were empty, one each for map, PDF
        // and marker.
        const QStringList taken{"map.csv", "m.pdf", "D4711-W504-L504-" + stamp + ".png"};
        // Its known content tells afterwards whether something was written through the link, which
        // would leave the link in place and change this file.
        QFile target(dir.filePath("target"));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("old");
        target.close();
        for (const QString &name : taken) {
            // For "dangling" the link points into a directory that does not exist. QFile::exists()
            // follows links and answers false for such a name, so a tool that asked no more than
            // that would take it for free.
            if (kind == "file")
                QVERIFY(QFile::copy(dir.filePath("target"), dir.filePath(name)));
            else
                QVERIFY(QFile::link(kind == "link" ? dir.filePath("target") : dir.filePath("nowhere/x"),
                                    dir.filePath(name)));
        }
        const Outcome o = runCli({"values", "4711", "--stamp", stamp, "--png", "--pdf", "m.pdf",
                                  "--map", "map.csv", "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        QVERIFY(QFile::exists(dir.filePath("map-2.csv")));
        QVERIFY(QFile::exists(dir.filePath("m-2.pdf")));
        QVERIFY(QFile::exists(dir.filePath("D4711-W504-L504-" + stamp + "-2.png")));
        QCOMPARE(readFile(dir.filePath("target")), QByteArray("old"));
        QVERIFY2(o.err.contains("exists"), o.err.constData());   // said once per document
    }

    // Two runs into one directory at once: both complete, each file whole
    // under a name of its own.
    void runsAtOnceBothComplete()
    {
        QTemporaryDir dir;
        const QStringList args{"grid", "--x", "0:4:1000", "--y", "0:5:1000", "--letters", "AB",
                               "--stamp", stamp, "--png", "--pdf", "m.pdf", "--map", "map.csv",
                               "--sheets", "s.pdf", "--out", dir.path(), "--quiet", "--jobs", "2"};
        // Both are started before either is waited for, so that they overlap. With the same stamp
        // and names they compete for every file.
        QProcess a, b;
        a.start(QStringLiteral(QIRA_CLI), args);
        b.start(QStringLiteral(QIRA_CLI), args);
        QVERIFY(a.waitForFinished(300000));
        QVERIFY(b.waitForFinished(300000));
        QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
        // Twenty markers from each run. If one run replaced a file of the other, there would be
        // fewer than 40.
        QCOMPARE(pngFiles(dir.path()).size(), 40);
        for (const char *name : {"m.pdf", "m-2.pdf", "s.pdf", "s-2.pdf"})
            QVERIFY2(QFile::exists(dir.filePath(QLatin1String(name))), name);
        // Which run gets which name is left to chance, so both are held to the same count. A map
        // shared by two writers would have other than 20 rows.
        QCOMPARE(mapRows(dir.filePath("map.csv")).size(), 20);
        QCOMPARE(mapRows(dir.filePath("map-2.csv")).size(), 20);
        QCOMPARE(readPdfPages(dir.filePath("m.pdf")).size(), 20);
        QCOMPARE(readPdfPages(dir.filePath("m-2.pdf")).size(), 20);
        // Hidden files are listed too, so that leftover lock or temporary files whose names begin
        // with a dot are found.
        QVERIFY(QDir(dir.path()).entryList({"*.tmp", "*.lock"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // A write that fails says so in English with the system's own reason,
    // and the run exits 1; the other files are still written.
    void writeFailuresNameTheSystemsReason()
    {
        QTemporaryDir dir;
        // bash counts this limit in units of 1024 bytes, so no file may grow past 21504 bytes. The
        // size lies between the two formats: each marker's PNG fits below it and each SVG does
        // not.
        const Outcome o = runCliWithFileLimit(
            {"values", "1", "2", "3", "--png", "--svg", "--out", dir.path(), "--quiet"}, 21);
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains(strerror(EFBIG)), o.err.constData());
        QVERIFY2(o.err.contains("not written"), o.err.constData());
        QVERIFY2(!isChinese(o.err), o.err.constData());
        // Paths as the system writes them, not as the name patterns join them.
        QVERIFY2(o.err.contains(QDir::toNativeSeparators(dir.path() + "/D1-W").toUtf8()), o.err.constData());
        QVERIFY2(!o.err.contains("//"), o.err.constData());
        // All three PNG files are there although the SVG beside each one failed, so a failed file
        // ends neither its marker nor the run.
        QCOMPARE(pngFiles(dir.path()).size(), 3);
        QVERIFY(QDir(dir.path()).entryList({"*.svg"}, QDir::Files).isEmpty());
        QVERIFY(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
        // Nothing at all can be written: refused before the start, with the reason.
        QTemporaryDir full;
        // With a limit of 0 not a single byte can be written. The status is then 2 and not the 1
        // of a run in which some files failed.
        const Outcome none = runCliWithFileLimit({"values", "1", "--png", "--out", full.path(), "--quiet"}, 0);
        QCOMPARE(none.status, 2);
        QVERIFY2(none.err.contains(strerror(EFBIG)), none.err.constData());
        QVERIFY(pngFiles(full.path()).isEmpty());
    }

    // Refusals speak the window's words, in English.
    void refusalsAreTheWindowsWordsInEnglish()
    {
        QTemporaryDir dir;
        const Outcome o = runCli({"values", "7", QString(200, QLatin1Char('9')), "--png",
                                  "--out", dir.path(), "--quiet"});
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains("value 2"), o.err.constData());
        QVERIFY2(o.err.contains("too long for the selected symbol size"), o.err.constData());
        // The closing count keeps apart a value refused before it had a file and a file that could
        // not be written. Here one of two values is refused and no write fails.
        QVERIFY2(o.err.contains("1 of 2 markers made, 1 value refused, 0 files not written"),
                 o.err.constData());
        QVERIFY(!isChinese(o.err));
    }

    // The labels of a run for a label printer: one per marker in run order,
    // each decoding to its value, sized for the printer and the label; a
    // value whose label would not read is refused and left out.
    void labelsAreWrittenForThePrinter_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ll");
        // 203 dpi counts as 8 dots to the mm, so 60 mm are 480 dots. At 300 dpi, 100 mm are 1181.1
        // and 150 mm 1771.7 dots, rounded to 1181 and 1772; at 600 dpi, 60 mm are 1417.3, rounded
        // to 1417.
        QTest::newRow("defaults: 203 dpi, 60 mm") << QStringList{} << 480 << 480;
        QTest::newRow("300 dpi on 100 x 150 mm")
            << QStringList{"--printer-dpi", "300", "--label-size", "100x150"} << 1181 << 1772;
        // Written with an equals sign, so that this form of giving a value is covered as well.
        QTest::newRow("600 dpi") << QStringList{"--printer-dpi=600"} << 1417 << 1417;
    }

    void labelsAreWrittenForThePrinter()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const Outcome o = runCli(QStringList{"rack", "--x", "1:6:1", "--zpl", "labels.zpl", "--map", "map.csv",
                                             "--stamp", stamp, "--out", dir.path(), "--quiet"}
                                 + options);
        QVERIFY2(o.status == 0, o.err.constData());
        // Labels need no marker files.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"labels.zpl", "map.csv"}));
        QFile file(dir.filePath("labels.zpl"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> labels = splitLabels(file.readAll());
        QCOMPARE(labels.size(), 6);
        // parseLabel() checks the form, the CRC and the inflated size before a dot is looked at,
        // so a label that gets to the decoder is already consistent in itself. The row starts at 1
        // with a step of 1, so label i must read i + 1.
        for (int i = 0; i < labels.size(); ++i) {
            const ParsedLabel label = parseLabel(labels.at(i));
            QVERIFY2(label.ok, qPrintable(label.error));
            QTEST(label.pw, "pw");
            QTEST(label.ll, "ll");
            QCOMPARE(QString::fromUtf8(decodeWithZxing(label.dots).bytes), QString::number(i + 1));
        }
        // Read back as labels, though no marker file was made.
        const QList<QStringList> rows = mapRows(dir.filePath("map.csv"));
        QCOMPARE(rows.size(), 6);
        for (const QStringList &row : rows)
            QCOMPARE(row.value(10), QStringLiteral("true"));
    }

    // At 8 dots to the mm, 10 dots are 1.25 mm, and the 22 modules of this size take 27.5 mm where
    // 27 were asked for. The finer grid of 300 dpi comes closer to the size asked for, so the same
    // style passes there.
    void labelThatWouldNotReadIsRefused()
    {
        QTemporaryDir dir;
        // At 203 dpi the modules grow to 10 dots and the quiet zone meets the corner circles.
        const Outcome o = runCli({"values", "1", "2", "--set", "encodeFormat=6", "--set", "moduleSize=27",
                                  "--set", "smallCircleLocation=19", "--zpl", "l.zpl", "--out", dir.path(),
                                  "--quiet"});
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains("value 1 \"1\" refused: on a 203 dpi label"), o.err.constData());
        // When no label is accepted the file must not exist at all, not even empty.
        QVERIFY(!QFile::exists(dir.filePath("l.zpl")));
        // The same at 300 dpi reads.
        const Outcome fine = runCli({"values", "1", "2", "--set", "encodeFormat=6", "--set", "moduleSize=27",
                                     "--set", "smallCircleLocation=19", "--zpl", "l.zpl", "--printer-dpi",
                                     "300", "--out", dir.path(), "--quiet"});
        QVERIFY2(fine.status == 0, fine.err.constData());
    }

    // --print-style says what the label printer makes of the style, beside
    // the style file and not in it.
    void printStyleShowsThePrintedSymbol_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("figures");
        // Ground defaults: 14 modules of 36 canvas pixels, 1.619 mm on the 60 mm page.
        QTest::newRow("203 dpi") << QStringList{"--printer-dpi", "203"}
                                 << "203 dpi label: symbol side 22.75 mm, module 1.625 mm (13 dots); on the "
                                    "60 mm page side 22.67 mm, module 1.619 mm; difference +0.08 mm (+0.4%)";
        QTest::newRow("300 dpi") << QStringList{"--printer-dpi", "300"}
                                 << "300 dpi label: symbol side 22.52 mm, module 1.609 mm (19 dots); on the "
                                    "60 mm page side 22.67 mm, module 1.619 mm; difference -0.15 mm (-0.6%)";
        // Asking for labels without naming a resolution uses 203 dpi. The row gives just the
        // beginning of the text, which is why the test compares with startsWith().
        QTest::newRow("--zpl alone: 203 dpi") << QStringList{"--zpl", "x.zpl"}
                                              << "203 dpi label: symbol side 22.75 mm";
        QTest::newRow("no label printer") << QStringList{} << QString();
    }

    void printStyleShowsThePrintedSymbol()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, figures);
        const Outcome o = runCli(QStringList{"--kind", "ground", "--print-style"} + args);
        QCOMPARE(o.status, 0);
        CodeParam printed = CodeParam::rackDefaults();
        QString error;
        // Standard output has to parse as a style file by itself. If the printer figures were
        // mixed into it, this would fail; they belong on the error output, which is checked next.
        QVERIFY2(CodeParamJson::fromJson(o.out, printed, &error), qPrintable(error));
        if (figures.isEmpty())
            QVERIFY2(o.err.isEmpty(), o.err.constData());
        else
            QVERIFY2(QString::fromUtf8(o.err).startsWith(figures), o.err.constData());
    }

    // The run's set id, of its values (a --range slice's own) in its style:
    // in every row of the map, in the sheets' footer and in both PDFs'
    // keywords; repeats written anyway have one too.
    void setIdOfTheRunsValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("styleSets");   // FIELD=VALUE over the kind's defaults
        QTest::addColumn<bool>("rack");
        QTest::addColumn<int>("markers");
        QTest::newRow("values") << QStringList{"values", "0AB0", "0AB1000", "1000AB0"} << QStringList() << false
                                << 3;
        // The same three values as the row before with another side. The expected id is worked out
        // with that side, so an id taken from the default style would not match.
        QTest::newRow("a style field") << QStringList{"values", "0AB0", "0AB1000", "1000AB0", "--set",
                                                      "moduleSize=20"}
                                       << QStringList{"moduleSize=20"} << false << 3;
        QTest::newRow("a rack row") << QStringList{"rack", "--x", "1:3:1"} << QStringList() << true << 3;
        // Nine values in the grid, of which positions 4 to 6 are taken. An id of the whole grid
        // would be the wrong one here.
        QTest::newRow("a --range slice") << QStringList{"grid", "--x", "0:3:1000", "--y", "0:3:1000", "--letters",
                                                        "AB", "--range", "4:3"}
                                         << QStringList() << false << 3;
        QTest::newRow("repeats allowed") << QStringList{"values", "R1", "R1", "--kind", "rack", "--allow-duplicates"}
                                         << QStringList() << true << 2;
    }
    void setIdOfTheRunsValues()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, styleSets);
        QFETCH(bool, rack);
        QFETCH(int, markers);
        QTemporaryDir dir;
        const Outcome o = runCli(args + QStringList{"--pdf", "m.pdf", "--sheets", "s.pdf", "--map", "map.csv",
                                                    "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        CodeParam style = rack ? CodeParam::rackDefaults() : CodeParam::groundDefaults();
        // The style is built again from the kind's defaults and the row's own fields. Text before
        // the first '=' is the field's name and everything after it the value.
        for (const QString &set : styleSets)
            QVERIFY(CodeParamJson::setField(style, set.section('=', 0, 0), set.section('=', 1), nullptr));
        const QList<QStringList> rows = mapRows(dir.filePath("map.csv"));
        QCOMPARE(rows.size(), markers);
        // Taken from the map's first column and not worked out from the arguments, so the expected
        // id rests on the values the run wrote, in their order and with repeats.
        QStringList values;
        for (const QStringList &row : rows)
            values << row.first();
        const QString id = SetIdentity::of(values, style);
        for (const QStringList &row : rows)
            QCOMPARE(row.at(17), id);   // set_id
        // The pattern has a line break on both sides, so the keywords must be the set id and
        // nothing more.
        for (const char *pdf : {"m.pdf", "s.pdf"}) {
            const QString info = runProgram("pdfinfo", {dir.filePath(pdf)}).out;
            QVERIFY2(info.contains(QRegularExpression("\\nKeywords:\\s+set_id=" + id + "\\n")), qPrintable(info));
        }
        // "-" sends the extracted text to standard output, where the sheets' footer can be
        // searched.
        QVERIFY(runProgram("pdftotext", {dir.filePath("s.pdf"), "-"}).out.contains("Set " + id));
    }

    // A print shop's run: vector markers and a bleed are taken, and every
    // file asked for is written.
    void vectorMarkersWithABleedAreWritten()
    {
        QTemporaryDir dir;
        const Outcome o = runCli({"values", "1000AB2000", "1000AB3000", "--svg", "--pdf", "m.pdf",
                                  "--sheets", "sheets.pdf", "--bleed", "3", "--vector", "--stamp", stamp,
                                  "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        // Vector output together with a bleed must not bring any remark, so the error output is
        // empty and not merely free of errors.
        QVERIFY2(o.err.isEmpty(), o.err.constData());
        // Vectors everywhere: the SVG files paths, no PNG inside; the
        // PDFs no images; the 60 mm pages 3 mm larger on each side.
        const QStringList svgs = QDir(dir.path()).entryList({QStringLiteral("*.svg")}, QDir::Files);
        QCOMPARE(svgs.size(), 2);
        for (const QString &svg : svgs) {
            const QByteArray text = readFile(dir.filePath(svg));
            QVERIFY2(text.contains("<path") && !text.contains("<image") && !text.contains("base64"), qPrintable(svg));
        }
        // pdfimages prints two heading lines before its list, so exactly two line breaks mean that
        // the PDF holds no image.
        for (const char *name : {"m.pdf", "sheets.pdf"}) {
            const QString pdf = dir.filePath(QLatin1String(name));
            QVERIFY2(readFile(pdf).startsWith("%PDF-1.6"), name);
            QVERIFY2(runProgram("pdfimages", {"-list", pdf}).out.count('\n') == 2, name);   // the heading only
        }
        const QList<PdfPage> pages = readPdfPages(dir.filePath("m.pdf"));
        QCOMPARE(pages.size(), 2);
        // 60 mm and 3 mm on either side are 66 mm, and 66 / 25.4 x 72 = 187.087 points.
        QCOMPARE(pages.first().mediaBox, QByteArray("[ 0 0 187.087 187.087 ]"));
    }

    // The sheets of a run: one A4 page per twelve markers, the map naming
    // each marker's sheet and cell.
    void sheetsAreWrittenAndMapped()
    {
        QTemporaryDir dir;
        // Thirteen markers are one more than a sheet holds, the smallest run that needs a second
        // page.
        const Outcome o = runCli({"rack", "--x", "1:13:1", "--sheets", "sheets.pdf", "--map", "map.csv",
                                  "--stamp", stamp, "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        QCOMPARE(readPdfPages(dir.filePath("sheets.pdf")).size(), 2);
        const QList<QStringList> rows = mapRows(dir.filePath("map.csv"));
        QCOMPARE(rows.size(), 13);
        // Columns 14 and 15 are the sheet and the cell, both counted from 1. The thirteenth marker
        // opens sheet 2 in cell 1, and the twelfth still fills cell 12 of sheet 1.
        QCOMPARE(rows.at(12).mid(14, 2), (QStringList{"2", "1"}));
        QCOMPARE(rows.at(11).mid(14, 2), (QStringList{"1", "12"}));
    }
};

QIRA_TEST_MAIN(TestCli)
#include "tst_cli.moc"
