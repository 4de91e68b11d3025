// SPDX-License-Identifier: Apache-2.0
// The command-line tool's calibration, run as a child process on sheets a
// simulated printer scaled, and its printer profile used by a making mode.
#include "testmain.h"
#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "csvreader.h"
#include "core/output/printerprofilefile.h"
#include "scanfixtures.h"
#include "syntheticscan.h"

namespace {

// Judges the tool from outside, by exit status, printed text and the files it leaves behind.
// scanFile draws sheets whose true scale the test knows, so a measured profile is held against
// fixed numbers and not against another run. Profiles are written and read back with
// PrinterProfileFile, and a site map is parsed to see which printer it names. Tests that use
// relative file names pass their own directory as `dir`, where the tool then looks for them and
// writes.
ChildOutcome cli(const QStringList &args, const QString &dir = QString())
{
    return runToEnd(QStringLiteral(QIRA_CLI), args, dir);
}

// A scan of the sheet of `count` markers as a PNG, its resolution stated
// unless `statedDpi` is 0.
QString scanFile(const QString &path, int count, double scaleX, double scaleY, double statedDpi)
{
    // Four markers to a row, their values a thousand apart: marker 5 is 1000AB1000, and twelve
    // markers fill three rows.
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("%1AB%2").arg(i % 4 * 1000).arg(i / 4 * 1000);
    // The sheet is drawn at 600 dpi whatever `statedDpi` says, so a scan that states nothing still
    // measures correctly once 600 is given.
    ScanTruth truth;
    truth.dpi = 600;
    truth.scaleX = scaleX;
    truth.scaleY = scaleY;
    truth.rotationDeg = 0.7;
    const QImage image = syntheticSheet(values, CodeParam::groundDefaults(), truth);
    // PNG states resolution in whole dots per metre: 600 / 0.0254 is 23622.05, stored as 23622.
    const quint32 dotsPerMetre = quint32(std::lround(statedDpi / 0.0254));
    QFile f(path);
    const QByteArray png = pngWithPhys(image, dotsPerMetre, dotsPerMetre, statedDpi > 0 ? 1 : -1);
    // A file that can't be opened or fully written gives an empty path, which callers check before
    // they run the tool.
    return f.open(QIODevice::WriteOnly) && f.write(png) == png.size() ? path : QString();
}

} // namespace

class TestCliCalibrate : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString scaled;   // X 0.98, Y 1.01

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        // Drawn once, as Qt Test runs this before the test functions.
        scaled = scanFile(tmp.filePath(QStringLiteral("scaled.png")), 12, 0.98, 1.01, 600);
        QVERIFY(!scaled.isEmpty());
    }

    void aScanBecomesAProfile()
    {
        const QString profile = tmp.filePath(QStringLiteral("office.json"));
        const ChildOutcome o = cli({"calibrate", scaled, "--profile", profile});
        QVERIFY2(o.status == 0, o.err.constData());
        QVERIFY2(o.out.contains("scale X 98.0"), o.out.constData());
        PrinterProfile p;
        QString error;
        QVERIFY2(PrinterProfileFile::read(profile, &p, &error), qPrintable(error));
        // No --name was given, so the name comes from the file name without its suffix.
        QCOMPARE(p.name, QStringLiteral("office"));
        // The tolerance is relative: for 0.98, roughly 0.97902 to 0.98098 passes.
        QVERIFY2(std::abs(p.scaleX / 0.98 - 1) < 0.001, qPrintable(QString::number(p.scaleX)));
        QVERIFY2(std::abs(p.scaleY / 1.01 - 1) < 0.001, qPrintable(QString::number(p.scaleY)));
        QCOMPARE(p.source, QStringLiteral("scaled.png"));
        QVERIFY(std::abs(QDateTime::fromString(p.measured, Qt::ISODate)
                             .secsTo(QDateTime::currentDateTime())) < 600);

        // Measured again, the same profile is updated; another printer's is not replaced.
        QVERIFY(cli({"calibrate", scaled, "--profile", profile, "--quiet"}).status == 0);
        const ChildOutcome other = cli({"calibrate", scaled, "--profile", profile, "--name", "Other"});
        QCOMPARE(other.status, 1);
        QVERIFY2(other.err.contains("not replaced"), other.err.constData());
        // Read from disk again, since the refused run must leave the first profile's name in
        // place.
        QVERIFY(PrinterProfileFile::read(profile, &p, &error));
        QCOMPARE(p.name, QStringLiteral("office"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");   // "SCAN" stands for a scan named in `scan`
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("statedDpi");
        // 2 is for a command line the tool won't act on, a scan that isn't there included; 1 is
        // for a scan that gives no profile.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("three markers") << QStringList{"calibrate", "SCAN", "--profile", "p.json"} << 3 << 600.0
                                       << 1 << QStringLiteral("Only 3 markers");
        QTest::newRow("no resolution") << QStringList{"calibrate", "SCAN", "--profile", "p.json"} << 12 << 0.0
                                       << 1 << QStringLiteral("no resolution");
        // The unstated scan of the row above passes once --dpi supplies what the file lacks. The
        // message is empty, which any output contains.
        QTest::newRow("resolution given") << QStringList{"calibrate", "SCAN", "--profile", "p.json", "--dpi", "600"}
                                          << 12 << 0.0 << 0 << QString();
        QTest::newRow("no profile") << QStringList{"calibrate", "SCAN"} << 12 << 600.0 << 2
                                    << QStringLiteral("--profile");
        // No argument is replaced in this row, so the message is the literal word SCAN in the
        // tool's own text.
        QTest::newRow("no scan") << QStringList{"calibrate", "--profile", "p.json"} << 12 << 600.0 << 2
                                 << QStringLiteral("SCAN");
        QTest::newRow("missing scan") << QStringList{"calibrate", "nowhere.png", "--profile", "p.json"} << 12
                                      << 600.0 << 2 << QStringLiteral("nowhere.png");
        QTest::newRow("a making option") << QStringList{"calibrate", "SCAN", "--profile", "p.json", "--png"} << 12
                                         << 600.0 << 2 << QStringLiteral("--png");
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, count);
        QFETCH(double, statedDpi);
        QFETCH(int, status);
        QFETCH(QString, message);

        QTemporaryDir dir;
        const QString scan = scanFile(dir.filePath(QStringLiteral("scan.png")), count, 1.0, 1.0, statedDpi);
        QVERIFY(!scan.isEmpty());
        args.replaceInStrings(QStringLiteral("SCAN"), scan);
        // Run in `dir`, so the relative p.json and nowhere.png are looked up there and no row sees
        // another's files.
        const ChildOutcome o = cli(args, dir.path());
        QVERIFY2(o.status == status, o.err.constData());
        QVERIFY2(QString::fromLocal8Bit(o.err).contains(message), o.err.constData());
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("p.json"))), status == 0);
    }

    void theProfileGoesIntoTheSiteMap()
    {
        const QString profile = tmp.filePath(QStringLiteral("laser.json"));
        PrinterProfile p;
        // The comma forces the CSV field to be quoted, so the check below also shows that the name
        // survives as one field.
        p.name = QStringLiteral("Laser, tray 2");
        p.scaleX = 0.99;
        p.scaleY = 1.01;
        p.measured = QStringLiteral("2026-12-21T10:00:00");
        p.source = QStringLiteral("scan.png");
        QString error;
        QVERIFY(PrinterProfileFile::write(profile, p, &error));
        const QString out = tmp.filePath(QStringLiteral("made"));
        for (const bool withPrinter : {true, false}) {
            QStringList args{"values", "4711", "4712", "--map", withPrinter ? "with.csv" : "without.csv", "--out",
                             out, "--quiet"};
            if (withPrinter)
                args << "--printer" << profile;
            const ChildOutcome o = cli(args);
            QVERIFY2(o.status == 0, o.err.constData());
            QFile f(out + (withPrinter ? "/with.csv" : "/without.csv"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QList<QStringList> records;
            // The first three bytes are dropped before decoding, so the reader starts at the
            // header row.
            QVERIFY(readRfc4180(QString::fromUtf8(f.readAll().mid(3)), &records));
            QCOMPARE(records.size(), 3);
            const int printer = records.at(0).indexOf(QStringLiteral("printer"));
            // A missing column (-1) fails here, and so does one in first place. Both maps have the
            // column; without --printer its fields are empty.
            QVERIFY(printer > 0);
            for (int r = 1; r < 3; ++r)
                QCOMPARE(records.at(r).at(printer), withPrinter ? p.name : QString());
        }
    }

    void unreadableProfilesAreBadUsage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << QByteArray("{\"name\": ") << QStringLiteral("damaged");
        QTest::newRow("absurd") << QByteArray("{\"name\": \"a\", \"scale_x\": 1.3, \"scale_y\": 1, \"measured\": "
                                              "\"2026-01-01T00:00:00\", \"source\": \"\"}")
                                << QStringLiteral("scale_x");
        // Empty content tells the test to write no file at all.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Cannot read");
    }
    void unreadableProfilesAreBadUsage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("printer.json"));
        if (!content.isEmpty()) {
            // The file closes at the end of this block, so its content is on disk before the tool
            // starts.
            QFile f(profile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const ChildOutcome o = cli({"values", "4711", "--sheets", "s.pdf", "--printer", profile, "--out", dir.path()});
        QCOMPARE(o.status, 2);
        QVERIFY2(QString::fromLocal8Bit(o.err).contains(message), o.err.constData());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("s.pdf"))));
    }
};

QIRA_TEST_MAIN(TestCliCalibrate)
#include "tst_clicalibrate.moc"
