// SPDX-License-Identifier: Apache-2.0
// The print check on what site engineers hand it: phone photos at a slant,
// dim and uneven light, blur and noise, low-resolution scans, a scratched
// marker. Each sheet is made with a known truth; the check must read every
// marker that ZXing alone reads around its cell, name the scratched one as
// unreadable and only an empty cell as missing.
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>

#include <cmath>

#include "fieldfaults.h"
#include "plainreader.h"
#include "core/verify/printcheck.h"
#include "core/verify/printcheckreport.h"
#include "sheetset.h"
#include "core/output/sheetpdf.h"

// The fault set travels as a test data column, which Qt Test keeps by meta type, so the type is
// declared here at global scope, ahead of the addColumn and QFETCH calls that name it.
Q_DECLARE_METATYPE(FieldFaults)

namespace {

// Shorthand for rows that vary only noise or light: faults(25) sets the noise and leaves even
// light with a floor of 1. Other faults are set on the returned struct by the row itself.
FieldFaults faults(double noise = 0, FieldFaults::Light light = FieldFaults::Light::Even, double floor = 1)
{
    FieldFaults f;
    f.noiseSigma = noise;
    f.light = light;
    f.lightFloor = floor;
    return f;
}

} // namespace

// Each row draws a sheet with fieldSheet, hands the picture to PrintCheck and compares findings
// and report with what was drawn. A second test follows one scratched marker into the JSON report.
class TestPrintCheckField : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots. They compare English report text, so the
    // translator must be installed before a report is made, and a failed load here stops the whole
    // run.
    void initTestCase()
    {
        QVERIFY(english.load(QStringLiteral(QIRA_QM_FILE)));
        QCoreApplication::installTranslator(&english);
    }

    void fieldFaults_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<FieldFaults>("field");
        QTest::addColumn<int>("scratched");     // 1-based cell, 0 none
        QTest::addColumn<int>("blank");         // 1-based cell left white, 0 none
        QTest::addColumn<bool>("passes");

        using Light = FieldFaults::Light;
        QTest::newRow("noise sigma 25, 600 dpi") << 600.0 << faults(25) << 0 << 0 << true;
        QTest::newRow("light falling to 40 %") << 300.0 << faults(0, Light::Gradient, 0.4) << 0 << 0 << true;
        QTest::newRow("vignette to 40 %") << 300.0 << faults(0, Light::Vignette, 0.4) << 0 << 0 << true;
        QTest::newRow("shadow band at 40 %") << 300.0 << faults(0, Light::ShadowBand, 0.4) << 0 << 0 << true;
        // faults() takes no blur, so the row adds it to a set that already has noise 10 and light
        // falling to 0.4.
        FieldFaults dim = faults(10, Light::Gradient, 0.4);
        dim.gaussianBlurPx = 1.5;
        QTest::newRow("light falling, blurred and noisy") << 300.0 << dim << 0 << 0 << true;
        FieldFaults phone;
        phone.tiltDeg = 20;
        phone.tiltAxisDeg = 45;
        // The sheet is still drawn at the row's 300 dpi; only the figures handed to the check
        // become 0.
        phone.statesResolution = false;
        QTest::newRow("phone, 20 degrees about a diagonal, no resolution") << 300.0 << phone << 0 << 0 << true;
        // Copied from the row above, so the withheld resolution carries over and only the angle
        // and the axis change.
        FieldFaults steep = phone;
        steep.tiltDeg = 25;
        steep.tiltAxisDeg = 0;
        QTest::newRow("phone, 25 degrees about the horizontal, no resolution") << 300.0 << steep << 0 << 0 << true;
        FieldFaults tilted;
        tilted.tiltDeg = 10;
        tilted.tiltAxisDeg = 90;
        QTest::newRow("10 degrees about the vertical") << 300.0 << tilted << 0 << 0 << true;
        FieldFaults shaken;
        shaken.motionBlurPx = 6;
        shaken.motionBlurDeg = 30;
        QTest::newRow("motion blur") << 300.0 << shaken << 0 << 0 << true;
        QTest::newRow("200 dpi scan") << 200.0 << faults() << 0 << 0 << true;
        QTest::newRow("a scratched marker") << 300.0 << faults() << 6 << 0 << false;
        // Cell 5 is left white and cell 6 scratched, so values[4] must be listed as missing and
        // values[5] as unreadable, with neither taken for the other.
        QTest::newRow("scratched beside a blank cell, noisy")
            << 300.0 << faults(12) << 6 << 5 << false;
    }
    void fieldFaults()
    {
        QFETCH(double, dpi);
        QFETCH(FieldFaults, field);
        QFETCH(int, scratched);
        QFETCH(int, blank);
        QFETCH(bool, passes);

        // The same style and values go into the drawn sheet and into the set the check expects; if
        // they differed, sound markers would count as unexpected.
        const CodeParam style = CodeParam::groundDefaults();
        const QStringList values = sheetValues();
        ScanTruth truth;
        truth.dpi = dpi;
        truth.scratchedCell = scratched;
        truth.blankCell = blank;
        const FieldScan scan = fieldSheet(values, style, truth, field);
        ScanImage image;
        image.file = QStringLiteral("photo.png");
        image.image = scan.image;
        image.dpiX = image.dpiY = field.statesResolution ? dpi : 0;
        const PrintCheck check(sheetSet(values, style), PrintCheckOptions());
        const ImageFindings findings = check.checkImage(image);
        const PrintCheckReport report = check.report({findings});
        // Problems and notes are searched together, so a message counts wherever the report puts
        // it; the text also explains a failed row.
        const QString said = report.problems.join('\n') + '\n' + report.notes.join('\n');

        // The yardstick: what a plain reader reads around each cell.
        for (int c = 0; c < values.size(); ++c) {
            const QString plain = plainRead(scan.image, scan.cells[c]);
            if (!plain.isEmpty())
                QVERIFY2(report.found.contains(plain), qPrintable(QStringLiteral("ZXing alone reads %1 (cell %2)\n%3")
                                                                      .arg(plain).arg(c + 1).arg(said)));
        }
        // Cells are 1-based in the truth and 0-based in values, hence c + 1. With 0 for none,
        // neither branch is taken and both lists stay empty.
        QStringList expectedMissing, expectedUnreadable;
        for (int c = 0; c < values.size(); ++c) {
            if (c + 1 == blank)
                expectedMissing << values[c];
            else if (c + 1 == scratched)
                expectedUnreadable << QStringLiteral("%1 (sheet 1 cell %2)").arg(values[c]).arg(c + 1);
        }
        // Holds whatever the plain reader managed: with cells 5 and 6 spoilt, exactly two values
        // fewer than the sheet carries must be found.
        QCOMPARE(report.found.size(), values.size() - (blank ? 1 : 0) - (scratched ? 1 : 0));
        QCOMPARE(report.missing, expectedMissing);
        QCOMPARE(report.unreadable, expectedUnreadable);
        QVERIFY(report.unexpected.isEmpty() && report.duplicates.isEmpty());
        QVERIFY2(report.passed == passes, qPrintable(said));
        // Every marker on the sheet has its cell; the scratched one its
        // expected value and an outline.
        for (const MarkerFinding &m : findings.markers) {
            QVERIFY2(m.sheet == 1 && m.cell > 0, qPrintable(m.value));
            // The order of these checks matters. On a sheet without a scratch, an unread marker
            // has a cell above 0 and so fails the comparison with 0, which leaves the test before
            // values[scratched - 1] could be indexed with -1.
            if (!m.read) {
                QCOMPARE(m.cell, scratched);
                QCOMPARE(m.expectedValue, values[scratched - 1]);
                QCOMPARE(m.symbolCorners.size(), 4);
                // The reported centre must lie inside the outline where that cell was drawn, in
                // pixels of the same picture.
                QVERIFY(scan.cells[scratched - 1].containsPoint(m.centerPx, Qt::OddEvenFill));
            }
        }
        // Without a resolution the scale stays unknown, and says so once.
        QCOMPARE(std::isnan(findings.scaleX), !field.statesResolution || findings.perspective);
        // A page seen in perspective counts like one without a resolution: its scale is unknown
        // too, and the remark must appear exactly once.
        QCOMPARE(said.count(QStringLiteral("absolute scale")), field.statesResolution && !findings.perspective ? 0 : 1);
        // Only a known scale can be compared, since NaN would fail both tests. The tolerance is
        // 0.2 %: 1.0015 passes, 1.003 does not.
        if (field.statesResolution && !findings.perspective)
            QVERIFY2(std::abs(findings.scaleX - 1) < 0.002 && std::abs(findings.scaleY - 1) < 0.002,
                     qPrintable(QStringLiteral("%1 %2").arg(findings.scaleX).arg(findings.scaleY)));
    }

    // The report of a scratched marker: its own entry, not a missing value.
    void unreadableInTheReport()
    {
        const CodeParam style = CodeParam::groundDefaults();
        const QStringList values = sheetValues();
        ScanTruth truth;
        truth.scratchedCell = 6;
        const FieldScan scan = fieldSheet(values, style, truth, FieldFaults());
        ScanImage image;
        image.file = QStringLiteral("scan.png");
        image.image = scan.image;
        // The resolution the sheet was drawn at, so the picture and its stated dpi agree.
        image.dpiX = image.dpiY = truth.dpi;
        const PrintCheck check(sheetSet(values, style), PrintCheckOptions());
        const PrintCheckReport report = check.report({check.checkImage(image)});
        QVERIFY2(report.problems.contains(QStringLiteral("unreadable (1): 1000AB2000 (sheet 1 cell 6)")),
                 qPrintable(report.problems.join('\n')));
        const QJsonObject json = QJsonDocument::fromJson(PrintCheckFiles::json(report)).object();
        QCOMPARE(json.value("missing").toArray().size(), 0);
        // Stays empty if every marker was read. Its "value" is then undefined rather than null, so
        // the isNull check below fails instead of passing by accident.
        QJsonObject unread;
        for (const QJsonValue &m : json.value("images").toArray().first().toObject().value("markers").toArray())
            if (!m.toObject().value("read").toBool())
                unread = m.toObject();
        QVERIFY(unread.value("value").isNull());
        QCOMPARE(unread.value("expected_value").toString(), QStringLiteral("1000AB2000"));
        QCOMPARE(unread.value("sheet").toInt(), 1);
        QCOMPARE(unread.value("cell").toInt(), 6);
        QCOMPARE(unread.value("center_px").toArray().size(), 2);
        QCOMPARE(unread.value("passed").toBool(), false);
    }

private:
    // Installing a translator does not hand over ownership, so it lives as a member for as long as
    // the tests run.
    QTranslator english;
};

// The Q_OBJECT class is declared in this source file, so its moc output has to be included after
// it.
QIRA_TEST_MAIN(TestPrintCheckField)
#include "tst_printcheckfield.moc"
