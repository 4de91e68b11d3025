// SPDX-License-Identifier: Apache-2.0
// The print check reads scans of sheets made with a known truth back: what
// the printer did to scale, turn and ink, and which markers are wrong.
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "core/render/pagesymbol.h"
#include "core/verify/printcheck.h"
#include "core/verify/printcheckreport.h"
#include "core/verify/printjudgement.h"
#include "sheetset.h"
#include "core/output/printerprofile.h"
#include "core/output/sheetdrawing.h"
#include "core/output/sheetpdf.h"
#include "syntheticscan.h"

namespace {

ScanImage scanOf(const QImage &image, double dpi)
{
    ScanImage scan;
    scan.file = QStringLiteral("scan.png");
    scan.image = image;
    scan.dpiX = scan.dpiY = dpi;
    return scan;
}

// A module at 600 dpi: the style's 36 canvas px of 1334 on 60 mm.
double modulePx(const CodeParam &style, double dpi)
{
    return (style.moduleSize * 22 / (2 * style.encodeFormat + 10)) * 60.0 / 1334 / 25.4 * dpi;
}

} // namespace

class TestPrintCheck : public QObject
{
    Q_OBJECT

private slots:
    void sheetScansReadBackTheTruth_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("blur");
        QTest::addColumn<int>("noise");
        QTest::addColumn<int>("ground");   // backgroundColor
        QTest::addColumn<bool>("passes");

        QTest::newRow("600 dpi, true to size") << 600.0 << 1.0 << 1.0 << 0.0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("300 dpi, black ground") << 300.0 << 1.0 << 1.0 << 0.0 << 0 << 0 << 0 << 1 << true;
        QTest::newRow("150 dpi") << 150.0 << 1.0 << 1.0 << 0.0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("X 0.6 % short") << 300.0 << 0.994 << 1.0 << 0.0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("Y 0.6 % long") << 300.0 << 1.0 << 1.006 << 0.0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("0.3 % within the tolerance") << 300.0 << 0.997 << 1.003 << 0.0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("fit to page, 4 % smaller") << 300.0 << 0.96 << 0.96 << 0.0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("turned 1 degree") << 300.0 << 1.0 << 1.0 << 1.0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("turned 37 degrees") << 300.0 << 1.0 << 1.0 << 37.0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("upside down") << 300.0 << 1.0 << 1.0 << 180.0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("blurred and noisy") << 300.0 << 1.0 << 1.0 << 0.0 << 0 << 2 << 12 << 0 << true;
        QTest::newRow("ink spread, 600 dpi") << 600.0 << 1.0 << 1.0 << 0.0 << 2 << 0 << 0 << 0 << true;
        QTest::newRow("ink spread, black ground") << 300.0 << 1.0 << 1.0 << 0.0 << 1 << 0 << 0 << 1 << true;
    }
    void sheetScansReadBackTheTruth()
    {
        QFETCH(double, dpi);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(double, rotation);
        QFETCH(int, spread);
        QFETCH(int, blur);
        QFETCH(int, noise);
        QFETCH(int, ground);
        QFETCH(bool, passes);

        CodeParam style = CodeParam::groundDefaults();
        style.backgroundColor = ground;
        const QStringList values = sheetValues();
        ScanTruth truth;
        truth.dpi = dpi;
        truth.scaleX = scaleX;
        truth.scaleY = scaleY;
        truth.rotationDeg = rotation;
        truth.inkSpreadPx = spread;
        truth.blurPx = blur;
        truth.noise = noise;
        const PrintCheck check(sheetSet(values, style), PrintCheckOptions());
        const ImageFindings image = check.checkImage(scanOf(syntheticSheet(values, style, truth), dpi));
        const PrintCheckReport report = check.report({image});

        QCOMPARE(image.markers.size(), 12);
        QVERIFY2(report.missing.isEmpty() && report.unexpected.isEmpty() && report.duplicates.isEmpty(),
                 qPrintable(report.problems.join('\n')));
        const double growth = 2.0 * spread / modulePx(style, dpi);
        for (const MarkerFinding &m : image.markers) {
            const QString what = QStringLiteral("%1: scale %2 %3, angle %4, growth %5 (truth %6)")
                                     .arg(m.value).arg(m.scaleX, 0, 'f', 5).arg(m.scaleY, 0, 'f', 5)
                                     .arg(m.angleDeg, 0, 'f', 3).arg(m.printGrowth, 0, 'f', 3).arg(growth, 0, 'f', 3);
            QVERIFY2(std::abs(m.scaleX - scaleX) < 0.001 && std::abs(m.scaleY - scaleY) < 0.001, qPrintable(what));
            QVERIFY2(std::abs(std::remainder(m.angleDeg - rotation, 360.0)) < 0.2, qPrintable(what));
            QVERIFY2(std::abs(m.printGrowth - growth) < 0.03, qPrintable(what));
            QCOMPARE(m.bitErrors, 0);
            QVERIFY(m.sheet == 1 && values.indexOf(m.value) + 1 == m.cell);
            QVERIFY2(m.grades.overall >= 'A' && m.grades.overall <= 'F', qPrintable(what));
        }
        // The page from the centres, whose pitch on the sheet is exact.
        QVERIFY2(std::abs(image.scaleX - scaleX) < 0.001 && std::abs(image.scaleY - scaleY) < 0.001,
                 qPrintable(QStringLiteral("%1 %2").arg(image.scaleX).arg(image.scaleY)));
        QVERIFY(std::abs(std::remainder(image.rotationDeg - rotation, 360.0)) < 0.2);
        QVERIFY2(report.passed == passes, qPrintable(report.problems.join('\n')));
    }

    // What is wrong with the set shows in its lists and fails the check.
    void setProblemsFail_data()
    {
        QTest::addColumn<int>("blank");
        QTest::addColumn<int>("foreign");
        QTest::addColumn<int>("repeat");   // a second scan of the same sheet
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("unexpected");
        QTest::addColumn<int>("duplicates");

        QTest::newRow("a cell blanked") << 5 << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("a marker of another set") << 0 << 8 << 0 << 1 << 1 << 0;
        QTest::newRow("the sheet scanned twice") << 0 << 0 << 1 << 0 << 0 << 12;
    }
    void setProblemsFail()
    {
        QFETCH(int, blank);
        QFETCH(int, foreign);
        QFETCH(int, repeat);
        QFETCH(int, missing);
        QFETCH(int, unexpected);
        QFETCH(int, duplicates);

        const CodeParam style = CodeParam::groundDefaults();
        const QStringList values = sheetValues();
        ScanTruth truth;
        truth.blankCell = blank;
        truth.foreignCell = foreign;
        truth.foreignValue = QStringLiteral("9000AB9000");
        const PrintCheck check(sheetSet(values, style), PrintCheckOptions());
        const ImageFindings image = check.checkImage(scanOf(syntheticSheet(values, style, truth), truth.dpi));
        QVector<ImageFindings> images{image};
        if (repeat)
            images << image;
        const PrintCheckReport report = check.report(images);
        QCOMPARE(report.missing.size(), missing);
        QCOMPARE(report.unexpected.size(), unexpected);
        QCOMPARE(report.duplicates.size(), duplicates);
        QVERIFY(!report.passed);
        if (foreign) {
            QCOMPARE(report.unexpected, QStringList{truth.foreignValue});
            QCOMPARE(report.missing, QStringList{values[foreign - 1]});
            // The stranger is named by the cell it is printed in.
            for (const MarkerFinding &m : image.markers)
                if (!m.expected)
                    QVERIFY(m.sheet == 1 && m.cell == foreign);
        }
        if (blank)
            QCOMPARE(report.missing, QStringList{values[blank - 1]});
    }

    // A sheet's footer code names its set and page; a sheet of another set
    // than the map's fails, one without a code is noted and still passes.
    void footerNamesTheSheet_data()
    {
        QTest::addColumn<QByteArray>("footer");    // as printed; empty: none
        QTest::addColumn<QStringList>("mapIds");   // the map's set_ids
        QTest::addColumn<bool>("foreignValues");   // every marker of another set
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QString>("setId");        // read
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("passes");

        const QStringList ids{"1a2b3c4d"};
        QTest::newRow("of the map's set") << QByteArray("QS1a2b3c4d/1") << ids << false << 300.0 << 0.0
                                          << "1a2b3c4d" << 1 << true;
        QTest::newRow("another set's sheet of the same values")
            << QByteArray("QS99999999/3") << ids << false << 300.0 << 0.0 << "99999999" << 3 << false;
        QTest::newRow("a map without set ids") << QByteArray("QS99999999/3") << QStringList() << false << 300.0
                                               << 0.0 << "99999999" << 3 << true;
        QTest::newRow("one of joined slices' maps")
            << QByteArray("QS1a2b3c4d/2") << QStringList{"00ff00ff", "1a2b3c4d"} << false << 300.0 << 0.0
            << "1a2b3c4d" << 2 << true;
        QTest::newRow("an older sheet without a code") << QByteArray() << ids << false << 300.0 << 0.0
                                                       << QString() << 0 << true;
        QTest::newRow("150 dpi, turned 37 degrees") << QByteArray("QS1a2b3c4d/1") << ids << false << 150.0
                                                    << 37.0 << "1a2b3c4d" << 1 << true;
        QTest::newRow("600 dpi, upside down") << QByteArray("QS1a2b3c4d/1") << ids << false << 600.0 << 180.0
                                              << "1a2b3c4d" << 1 << true;
        QTest::newRow("a sheet of other values, turned")
            << QByteArray("QS77777777/5") << ids << true << 300.0 << -3.0 << "77777777" << 5 << false;
    }
    void footerNamesTheSheet()
    {
        QFETCH(QByteArray, footer);
        QFETCH(QStringList, mapIds);
        QFETCH(bool, foreignValues);
        QFETCH(double, dpi);
        QFETCH(double, rotation);
        QFETCH(QString, setId);
        QFETCH(int, page);
        QFETCH(bool, passes);

        const CodeParam style = CodeParam::groundDefaults();
        const QStringList values = sheetValues();
        QStringList printed = values;
        if (foreignValues)
            for (QString &v : printed)
                v.replace("AB", "CD");
        ScanTruth truth;
        truth.dpi = dpi;
        truth.rotationDeg = rotation;
        truth.footerCode = footer;
        ExpectedSet set = sheetSet(values, style);
        set.setSetIds(mapIds);
        const PrintCheck check(set, PrintCheckOptions());
        const ImageFindings image = check.checkImage(scanOf(syntheticSheet(printed, style, truth), dpi));
        const PrintCheckReport report = check.report({image});
        QCOMPARE(image.markers.size(), 12);
        QVERIFY(image.sheet);
        QCOMPARE(image.setId, setId);
        QCOMPARE(image.setPage, page);
        QVERIFY2(report.passed == passes, qPrintable(report.problems.join('\n')));
        QCOMPARE(report.setIds, mapIds);
        // Another set's sheet says so, naming both sets.
        const bool otherSet = !setId.isEmpty() && !mapIds.isEmpty() && !mapIds.contains(setId);
        const QString said = image.problems.join('\n');
        QCOMPARE(said.contains(setId) && said.contains(mapIds.value(0)), otherSet);
        // A sheet without a code only gets a note.
        QCOMPARE(image.notes.size(), setId.isEmpty() ? 1 : 0);
        QCOMPARE(report.notes.size(), image.notes.size());

        const QJsonObject json = QJsonDocument::fromJson(PrintCheckFiles::json(report)).object();
        const QJsonObject first = json.value("images").toArray().first().toObject();
        QCOMPARE(first.value("sheet").toBool(), true);
        QCOMPARE(first.value("set_id").toString(), setId);
        QCOMPARE(first.value("set_id").isNull(), setId.isEmpty());
        QCOMPARE(first.value("set_page").toInt(), page);
        QCOMPARE(first.value("notes").toArray().size(), image.notes.size());
        QCOMPARE(json.value("set_ids").toArray().size(), mapIds.size());
        QCOMPARE(json.value("notes").toArray().size(), report.notes.size());
    }

    // A marker alone (a label, a photo): without a resolution the scale is
    // unknown and everything else is still measured.
    void singleMarkers_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<bool>("statesDpi");
        QTest::addColumn<double>("rotation");

        QTest::newRow("1200 dpi label") << 1200.0 << true << 0.0;
        QTest::newRow("photo, no resolution") << 400.0 << false << 12.0;
    }
    void singleMarkers()
    {
        QFETCH(double, dpi);
        QFETCH(bool, statesDpi);
        QFETCH(double, rotation);

        const CodeParam style = CodeParam::groundDefaults();
        const QString value = QStringLiteral("1000AB2000");
        ScanTruth truth;
        truth.dpi = dpi;
        truth.rotationDeg = rotation;
        const PrintCheck check(sheetSet({value}, style), PrintCheckOptions());
        const ImageFindings image =
            check.checkImage(scanOf(syntheticLabel(value, style, truth, 8), statesDpi ? dpi : 0));
        QCOMPARE(image.markers.size(), 1);
        const MarkerFinding &m = image.markers.first();
        QCOMPARE(m.value, value);
        QCOMPARE(m.bitErrors, 0);
        QVERIFY(std::abs(m.angleDeg - rotation) < 0.2);
        QCOMPARE(std::isnan(m.scaleX), !statesDpi);
        QCOMPARE(std::isnan(image.scaleX), !statesDpi);
        if (statesDpi)
            QVERIFY(std::abs(m.scaleX - 1) < 0.001 && std::abs(m.scaleY - 1) < 0.001);
        // Not on a sheet: no cell is made up, no footer code looked for.
        QCOMPARE(m.sheet, 0);
        QVERIFY(!image.sheet && image.notes.isEmpty());
        QVERIFY(check.report({image}).passed);
    }

    // A map that states the printed module is measured against it; one
    // that states only the style's side, against the page the style makes.
    void printedModuleOfTheMap_data()
    {
        QTest::addColumn<double>("statedFactor");   // the stated module over the page's; 0: none
        QTest::newRow("style's side only") << 0.0;
        QTest::newRow("printed module stated, 2 % larger") << 1.02;
    }
    void printedModuleOfTheMap()
    {
        QFETCH(double, statedFactor);
        const CodeParam style = CodeParam::groundDefaults();
        const QString value = QStringLiteral("1000AB2000");
        const PageSymbol page = pageSymbol(style.moduleSize, style.encodeFormat);
        ExpectedMarker expected{value, style.encodeFormat, style.moduleSize, 0, 0, page.moduleMm * statedFactor};
        ScanTruth truth;
        truth.dpi = 1200;
        const PrintCheck check(ExpectedSet({expected}), PrintCheckOptions());
        const ImageFindings image = check.checkImage(scanOf(syntheticLabel(value, style, truth, 8), 1200));
        QCOMPARE(image.markers.size(), 1);
        const MarkerFinding &m = image.markers.first();
        const double intended = statedFactor > 0 ? page.moduleMm * statedFactor : page.moduleMm;
        QVERIFY2(std::abs(m.intendedModuleMm - intended) < 1e-12, qPrintable(QString::number(m.intendedModuleMm)));
        const double scale = statedFactor > 0 ? 1 / statedFactor : 1.0;
        QVERIFY2(std::abs(m.scaleX - scale) < 0.001 && std::abs(m.scaleY - scale) < 0.001,
                 qPrintable(QStringLiteral("%1 %2").arg(m.scaleX).arg(m.scaleY)));
    }

    // A footer code that is printed but cannot be read (ink spread, a
    // smudge) is said to be unreadable, not taken for an older sheet's.
    void smudgedFooterCode()
    {
        const CodeParam style = CodeParam::groundDefaults();
        const QStringList values = sheetValues();
        ScanTruth truth;
        truth.footerCode = "QS1a2b3c4d/1";
        QImage sheet = syntheticSheet(values, style, truth);
        const double px = truth.dpi / 25.4;
        const QRectF code = SheetDrawing::setCodeRectMm(PrinterProfile());
        const QRect area(int(code.left() * px), int(code.top() * px), int(code.width() * px), int(code.height() * px));
        // Ink run together over most of the code.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if ((x - area.left()) < area.width() * 3 / 4)
                    sheet.scanLine(y)[x] = ((x / 3 + y / 3) % 2) ? 0 : 90;
        ExpectedSet set = sheetSet(values, style);
        set.setSetIds({"1a2b3c4d"});
        const PrintCheck check(set, PrintCheckOptions());
        const ImageFindings image = check.checkImage(scanOf(sheet, truth.dpi));
        QVERIFY(image.sheet);
        QVERIFY(image.setId.isEmpty());
        QCOMPARE(image.notes, QStringList{QCoreApplication::translate("Widget", "拼版页脚的套标识码无法读取")});
        QVERIFY(check.report({image}).passed);
    }

    // The verdict compares the figures as measured; a figure within 0.01 %
    // of the tolerance is printed with three decimals, so what is printed
    // never contradicts it.
    void toleranceEdge_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("printed");   // in the page's problem; empty when it passes

        QTest::newRow("-0.504 % fails") << 0.99496 << false << "-0.504";
        QTest::newRow("-0.499 % passes") << 0.99501 << true << QString();
        QTest::newRow("+0.5005 % fails, not printed as +0.500") << 1.005005 << false << "+0.5005";
        QTest::newRow("-0.7 % with two decimals") << 0.993 << false << "-0.70";
    }
    void toleranceEdge()
    {
        QFETCH(double, scale);
        QFETCH(bool, passes);
        QFETCH(QString, printed);
        ImageFindings image;
        image.file = QStringLiteral("scan.png");
        image.width = image.height = 100;
        image.dpiX = image.dpiY = 300;
        image.scaleX = scale;
        image.scaleY = 1;
        MarkerFinding m;
        m.value = QStringLiteral("0AB0");
        m.expected = true;
        m.setIndex = 0;
        m.bitErrors = 0;
        m.scaleX = scale;
        m.scaleY = 1;
        image.markers << m;
        PrintJudgement::judgeMarker(image.markers.first(), PrintCheckOptions());
        PrintJudgement::judgeImage(image, PrintCheckOptions(), false);
        QCOMPARE(image.markers.first().passed, passes);
        QCOMPARE(image.problems.isEmpty(), passes);
        if (!printed.isEmpty()) {
            QVERIFY2(image.problems.first().contains(printed + QStringLiteral(" %")), qPrintable(image.problems.first()));
            QVERIFY(image.markers.first().problems.first().contains(printed + QStringLiteral(" %")));
        }
    }

    // --partial: the markers on the images against the map, the set's
    // others counted apart; a blank cell of a sheet that is seen is still
    // missing.
    void partialCheck_data()
    {
        QTest::addColumn<bool>("label");   // one marker off a sheet, else sheet 1 of two
        QTest::addColumn<int>("blank");
        QTest::addColumn<int>("notSeen");
        QTest::addColumn<int>("missing");
        QTest::addColumn<bool>("passes");

        QTest::newRow("sheet 1 of 2") << false << 0 << 12 << 0 << true;
        QTest::newRow("sheet 1 of 2, a cell blank") << false << 5 << 12 << 1 << false;
        QTest::newRow("one label of 24") << true << 0 << 23 << 0 << true;
    }
    void partialCheck()
    {
        QFETCH(bool, label);
        QFETCH(int, blank);
        QFETCH(int, notSeen);
        QFETCH(int, missing);
        QFETCH(bool, passes);

        const CodeParam style = CodeParam::groundDefaults();
        QStringList values = sheetValues();
        for (int i = 0; i < 12; ++i)
            values << QStringLiteral("%1CD%2").arg(i).arg(i);
        ScanTruth truth;
        truth.blankCell = blank;
        PrintCheckOptions options;
        options.partial = true;
        const PrintCheck check(sheetSet(values, style), options);
        const QImage scan = label ? syntheticLabel(values.first(), style, truth, 8)
                                  : syntheticSheet(values.mid(0, 12), style, truth);
        const PrintCheckReport report = check.report({check.checkImage(scanOf(scan, truth.dpi))});
        QCOMPARE(report.notSeen, notSeen);
        QCOMPARE(report.missing.size(), missing);
        QVERIFY2(report.passed == passes, qPrintable(report.problems.join('\n')));
        // Said once, with the count.
        QCOMPARE(report.notes.filter(QString::number(notSeen)).size(), 1);
        // The same without --partial: every other marker is missing.
        const PrintCheck whole(sheetSet(values, style), PrintCheckOptions());
        const PrintCheckReport all = whole.report({whole.checkImage(scanOf(scan, truth.dpi))});
        QCOMPARE(all.notSeen, 0);
        QCOMPARE(all.missing.size(), notSeen + missing);
        QVERIFY(!all.passed);
    }

    void imageWithoutMarkersFails()
    {
        QImage blank(800, 1000, QImage::Format_Grayscale8);
        blank.fill(255);
        const PrintCheck check(sheetSet(sheetValues(), CodeParam::groundDefaults()), PrintCheckOptions());
        const ImageFindings image = check.checkImage(scanOf(blank, 300));
        QVERIFY(image.markers.isEmpty());
        QCOMPARE(image.problems.size(), 1);
        const PrintCheckReport report = check.report({image});
        QVERIFY(!report.passed);
        QCOMPARE(report.missing.size(), 12);
    }
};

QIRA_TEST_MAIN(TestPrintCheck)
#include "tst_printcheck.moc"
