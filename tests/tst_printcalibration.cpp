// SPDX-License-Identifier: Apache-2.0
// A printer's scale measured from scans of sheets it printed: simulated
// printers with a known scale, read back through the print check.
#include "testmain.h"

#include <QTemporaryDir>

#include "core/verify/printcalibration.h"
#include "core/verify/printcheck.h"
#include "syntheticscan.h"

namespace {

QStringList sheetValues(int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("%1AB%2").arg(i % 4 * 1000).arg(i / 4 * 1000);
    return values;
}

// The sheet as the print check sees it: no set, every marker measured.
ImageFindings scanned(const QStringList &values, const ScanTruth &truth, double statedDpi)
{
    ScanImage scan;
    scan.file = QStringLiteral("scan.png");
    scan.image = syntheticSheet(values, CodeParam::groundDefaults(), truth);
    scan.dpiX = scan.dpiY = statedDpi;
    return PrintCheck(ExpectedSet(), PrintCheckOptions()).checkImage(scan);
}

} // namespace

class TestPrintCalibration : public QObject
{
    Q_OBJECT

private slots:
    void simulatedPrintersAreMeasured_data()
    {
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("blank");
        QTest::addColumn<int>("count");

        QTest::newRow("true to size") << 1.0 << 1.0 << 0.0 << 0 << 12;
        QTest::newRow("X only 0.98") << 0.98 << 1.0 << 0.0 << 0 << 12;
        QTest::newRow("Y only 1.01") << 1.0 << 1.01 << 0.0 << 0 << 12;
        QTest::newRow("both") << 0.985 << 1.012 << 0.0 << 0 << 12;
        QTest::newRow("both, sheet turned 1.5 degrees") << 0.985 << 1.012 << 1.5 << 0 << 12;
        QTest::newRow("both, turned -3 degrees, cell 5 blank") << 1.015 << 0.99 << -3.0 << 5 << 12;
        QTest::newRow("four cells only") << 0.98 << 1.01 << 0.5 << 0 << 4;
    }
    void simulatedPrintersAreMeasured()
    {
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(double, rotation);
        QFETCH(int, blank);
        QFETCH(int, count);

        ScanTruth truth;
        truth.dpi = 600;
        truth.scaleX = scaleX;
        truth.scaleY = scaleY;
        truth.rotationDeg = rotation;
        truth.blankCell = blank;
        const ImageFindings image = scanned(sheetValues(count), truth, truth.dpi);
        QCOMPARE(image.markers.size(), count - (blank ? 1 : 0));

        const PrintCalibration c = PrintCalibrator::calibrate({image});
        QVERIFY2(c.valid, qPrintable(c.error));
        QCOMPARE(c.markers, image.markers.size());
        QCOMPARE(c.pages, 1);
        QVERIFY2(std::abs(c.scaleX / scaleX - 1) < 0.001, qPrintable(QString::number(c.scaleX, 'f', 5)));
        QVERIFY2(std::abs(c.scaleY / scaleY - 1) < 0.001, qPrintable(QString::number(c.scaleY, 'f', 5)));
        QVERIFY(c.rmsMm < 0.2);
    }

    void pagesArePooled()
    {
        // Two scans of one printer, the second of only five cells and turned 2 degrees.
        ScanTruth truth;
        truth.dpi = 600;
        truth.scaleX = 0.99;
        truth.scaleY = 1.005;
        const ImageFindings full = scanned(sheetValues(12), truth, truth.dpi);
        truth.rotationDeg = 2;
        const ImageFindings part = scanned(sheetValues(5), truth, truth.dpi);
        const PrintCalibration c = PrintCalibrator::calibrate({full, part});
        QVERIFY2(c.valid, qPrintable(c.error));
        QCOMPARE(c.pages, 2);
        QCOMPARE(c.markers, 17);
        QVERIFY(std::abs(c.scaleX / 0.99 - 1) < 0.001);
        QVERIFY(std::abs(c.scaleY / 1.005 - 1) < 0.001);
    }

    void scansThatMeasureNothingAreRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("blank");
        QTest::addColumn<double>("statedDpi");
        QTest::addColumn<QString>("reason");

        QTest::newRow("three markers") << 3 << 0 << 600.0 << QStringLiteral("只找到 3 个标记");
        QTest::newRow("four cells, one blank") << 4 << 2 << 600.0 << QStringLiteral("只找到 3 个标记");
        QTest::newRow("no resolution") << 12 << 0 << 0.0 << QStringLiteral("未注明分辨率");
        // Cells 1, 4, 7, 10: the sheet's left column, nothing across it.
        QTest::newRow("one column") << 0 << 0 << 600.0 << QStringLiteral("同一行或同一列");
    }
    void scansThatMeasureNothingAreRefused()
    {
        QFETCH(int, count);
        QFETCH(int, blank);
        QFETCH(double, statedDpi);
        QFETCH(QString, reason);

        ScanTruth truth;
        truth.dpi = 600;
        truth.scaleX = 0.99;
        truth.blankCell = blank;
        ImageFindings image;
        if (count > 0) {
            image = scanned(sheetValues(count), truth, statedDpi);
        } else {
            image = scanned(sheetValues(12), truth, statedDpi);
            QVector<MarkerFinding> column;
            for (const MarkerFinding &m : qAsConst(image.markers))
                if (m.centerMm.x() < image.width / truth.dpi * 25.4 / 3)
                    column << m;
            image.markers = column;
            QCOMPARE(image.markers.size(), 4);
        }
        const PrintCalibration c = PrintCalibrator::calibrate({image});
        QVERIFY(!c.valid);
        QVERIFY2(c.error.contains(reason), qPrintable(c.error));
    }

    void markersOffTheLatticeAreRefused()
    {
        ScanTruth truth;
        truth.dpi = 600;
        ImageFindings image = scanned(sheetValues(12), truth, truth.dpi);
        QCOMPARE(image.markers.size(), 12);
        // A label stuck between two cells is no marker of the sheet.
        image.markers[4].centerMm += QPointF(20, 0);
        const PrintCalibration c = PrintCalibrator::calibrate({image});
        QVERIFY(!c.valid);
        QVERIFY2(c.error.contains(QStringLiteral("65 mm")), qPrintable(c.error));
    }
};

QIRA_TEST_MAIN(TestPrintCalibration)
#include "tst_printcalibration.moc"
