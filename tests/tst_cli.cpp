// The command-line tool run as a child process: the values and files it
// makes, its style files, slices of a run, and how it fails.
#include "testmain.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "coderunsource.h"
#include "codeparamjson.h"
#include "csvreader.h"
#include "markerpng.h"
#include "pdfpages.h"

namespace {

struct Outcome
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Outcome runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QIRA_CLI), args);
    Outcome o;
    if (!p.waitForFinished(300000))
        return o;
    o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = p.readAllStandardOutput();
    o.err = p.readAllStandardError();
    return o;
}


QStringList pngFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

const QString stamp = QStringLiteral("2030-01-02-030405");

} // namespace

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
        const GridRotation rotation{turned, angle, RotationPivot(pivot), CodePoint{-333, 777}};
        const CodeRun run = groundGridRun(grid, QStringLiteral("A"), QStringLiteral("B"), rotation);
        const CodeRunSource source = CodeRunSource::groundGrid(grid, QStringLiteral("A"),
                                                               QStringLiteral("B"), rotation);
        QCOMPARE(source.size(), qint64(run.codes.size()));
        for (int i = 0; i < run.codes.size(); ++i) {
            const MarkerPlacement p = source.at(i);
            QCOMPARE(p.value, run.codes.at(i));
            QCOMPARE(p.xMm, run.placements.at(i).xMm);
            QCOMPARE(p.yMm, run.placements.at(i).yMm);
            QCOMPARE(p.angleDeg, run.placements.at(i).angleDeg);
            QCOMPARE(p.mode, run.placements.at(i).mode);
        }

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
        CodeParam printed = CodeParam::groundDefaults();
        QString error;
        QVERIFY2(CodeParamJson::fromJson(first.out, printed, &error), qPrintable(error));
        CodeParam expected = CodeParam::rackDefaults();
        expected.moduleSize = 19;
        expected.useInnerCircle = true;
        QVERIFY(printed == expected);
        for (const QString &field : CodeParamJson::fieldNames())
            QVERIFY2(first.out.contains('"' + field.toLatin1() + '"'), qPrintable(field));

        const QString file = dir.filePath(QStringLiteral("style.json"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(first.out);
        f.close();
        const Outcome second = runCli({QStringLiteral("--style"), file, QStringLiteral("--print-style")});
        QCOMPARE(second.status, 0);
        QCOMPARE(second.out, first.out);

        // A file of some fields keeps the kind's defaults for the rest.
        const Outcome partial = runCli({QStringLiteral("--style"), dataFile("cli/partial_style.json"),
                                        QStringLiteral("--print-style")});
        CodeParam read = CodeParam::rackDefaults();
        QVERIFY(CodeParamJson::fromJson(partial.out, read, &error));
        CodeParam ground = CodeParam::groundDefaults();
        ground.moduleSize = 20;
        ground.printAxis = false;
        QVERIFY(read == ground);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("named");

        const QString out = QStringLiteral("--png");
        QTest::newRow("unknown option") << QStringList{"values", "1", "--frobnicate", out} << 2 << "--frobnicate";
        QTest::newRow("no mode") << QStringList{out} << 2 << "no mode";
        QTest::newRow("unknown mode") << QStringList{"spiral", out} << 2 << "spiral";
        QTest::newRow("no output") << QStringList{"values", "1"} << 2 << "--png";
        QTest::newRow("jobs zero") << QStringList{"values", "1", "--jobs", "0", out} << 2 << "--jobs";
        QTest::newRow("grid without y") << QStringList{"grid", "--x", "0:2:1", "--letters", "AB", out} << 2 << "--y";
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
        QTest::newRow("range past end") << QStringList{"rack", "--x", "0:3:1", "--range", "3:5", out} << 2 << "--range";
        QTest::newRow("range form") << QStringList{"rack", "--x", "0:3:1", "--range", "1", out} << 2 << "--range";
        QTest::newRow("csv unreadable") << QStringList{"csv", "/nonexistent/codes.csv", out} << 2 << "/nonexistent/codes.csv";
        QTest::newRow("csv control character") << QStringList{"csv", dataFile("csv/nul.csv"), out} << 1 << "line 2";
        QTest::newRow("refused value") << QStringList{"values", "7", QString(200, QLatin1Char('9')), "8", out} << 1 << "value 2";
    }

    // Usage errors name the option and write nothing; a refusal names the
    // value and the others are still written.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const Outcome o = runCli(args + QStringList{QStringLiteral("--out"), dir.path(),
                                                    QStringLiteral("--quiet")});
        QCOMPARE(o.status, status);
        QVERIFY2(o.err.contains(named.toUtf8()), o.err.constData());
        QVERIFY(o.out.isEmpty());
        if (QByteArray(QTest::currentDataTag()) == "refused value") {
            QCOMPARE(pngFiles(dir.path()).size(), 2);
            QVERIFY(o.err.contains("refused"));
        } else {
            QVERIFY(pngFiles(dir.path()).isEmpty());
        }
    }

    // Slices written one after the other make the whole run's files: the
    // same names and bytes, and PDF pages that join to the whole PDF.
    void rangeSlicesJoinToTheWhole()
    {
        const QStringList grid{QStringLiteral("grid"), QStringLiteral("--x"), QStringLiteral("100:3:1"),
                               QStringLiteral("--y"), QStringLiteral("200:4:1"),
                               QStringLiteral("--letters"), QStringLiteral("AB"),
                               QStringLiteral("--stamp"), stamp, QStringLiteral("--png"),
                               QStringLiteral("--quiet")};
        QTemporaryDir whole, sliced;
        const Outcome all = runCli(grid + QStringList{"--out", whole.path(), "--pdf", "all.pdf",
                                                      "--map", "map.csv", "--jobs", "3"});
        QCOMPARE(all.status, 0);
        QStringList slicePdfs;
        QList<QStringList> sliceRows;
        for (const char *range : {"0:5", "5:5", "10:5"}) {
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
            QCOMPARE(sliceRows.at(i).mid(0, 13), rows.at(i).mid(0, 13));
            QCOMPARE(rows.at(i).at(13), QString::number(i + 1));
        }

        const QString joined = sliced.filePath(QStringLiteral("joined.pdf"));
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
            QCOMPARE(wholePages.at(i).images.value(0), MarkerPng::imageData(readFile(png)));
        }
        QCOMPARE(QProcess::execute(QStringLiteral("qpdf"),
                                   {QStringLiteral("--check"), whole.filePath(QStringLiteral("all.pdf"))}),
                 0);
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
        QCOMPARE(pngFiles(dir.path()),
                 QStringList({QStringLiteral("D4711-W504-L504-%1-2.png").arg(stamp),
                              QStringLiteral("D4711-W504-L504-%1.png").arg(stamp)}));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("m-2.pdf"))));
        const QByteArray json = readFile(dir.filePath(QStringLiteral("m-2.json")));
        QVERIFY2(json.contains("\"png_file\":\"D4711-W504-L504-2030-01-02-030405-2.png\""),
                 json.constData());
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
    }
};

QIRA_TEST_MAIN(TestCli)
#include "tst_cli.moc"
