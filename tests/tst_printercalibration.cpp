// SPDX-License-Identifier: Apache-2.0
// A printer that scales its prints, simulated on a rasterised sheet: the
// command line calibrates to it from one scan, and sheets drawn for that
// printer then come out of it true to size.
#include "testmain.h"
#include "childprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int dpi = 300;

ChildOutcome cli(const QStringList &args, const QString &dir)
{
    return runToEnd(QStringLiteral(QIRA_CLI), args, dir);
}

// The sheet as `sheets` draws it, through a printer that scales by
// (scaleX, scaleY), scanned at `dpi`; the factors the image really got.
bool printAndScan(const QString &dir, const QString &pdf, double scaleX, double scaleY, const QString &scan,
                  double *trueX, double *trueY)
{
    if (runToEnd(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", pdf,
                                              "raster"},
                 dir)
            .status
        != 0)
        return false;
    const QImage raster(dir + QStringLiteral("/raster.png"));
    const QSize size(int(std::lround(raster.width() * scaleX)), int(std::lround(raster.height() * scaleY)));
    QImage printed = raster.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    const int dpm = int(std::lround(dpi / 0.0254));
    printed.setDotsPerMeterX(dpm);
    printed.setDotsPerMeterY(dpm);
    *trueX = double(size.width()) / raster.width();
    *trueY = double(size.height()) / raster.height();
    return printed.save(dir + QLatin1Char('/') + scan);
}

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

const QStringList grid{"grid", "--x", "0:4:1000", "--y", "0:3:1000", "--letters", "AB", "--quiet"};

} // namespace

class TestPrinterCalibration : public QObject
{
    Q_OBJECT

private slots:
    void calibratedSheetsPrintTrue_data()
    {
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("X only") << 0.98 << 1.0;
        QTest::newRow("Y only") << 1.0 << 1.01;
        QTest::newRow("both") << 0.98 << 1.01;
        QTest::newRow("none") << 1.0 << 1.0;
    }
    void calibratedSheetsPrintTrue()
    {
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        QCOMPARE(cli(grid + QStringList{"--sheets", "plain.pdf", "--out", dir}, dir).status, 0);
        double trueX = 0, trueY = 0;
        QVERIFY(printAndScan(dir, "plain.pdf", scaleX, scaleY, "plain-scan.png", &trueX, &trueY));

        const ChildOutcome calibrated = cli({"calibrate", "plain-scan.png", "--profile", "printer.json", "--name",
                                             "office"},
                                            dir);
        QVERIFY2(calibrated.status == 0, calibrated.out + calibrated.err);
        const QJsonObject profile = readJson(dir + QStringLiteral("/printer.json"));
        QCOMPARE(profile.value("name").toString(), QStringLiteral("office"));
        const double measuredX = profile.value("scale_x").toDouble(), measuredY = profile.value("scale_y").toDouble();
        QVERIFY2(std::abs(measuredX / trueX - 1) < 0.001 && std::abs(measuredY / trueY - 1) < 0.001,
                 qPrintable(QStringLiteral("%1 %2 against %3 %4").arg(measuredX).arg(measuredY).arg(trueX).arg(trueY)));

        // Drawn for that printer, printed by it: true to size.
        QCOMPARE(cli(grid + QStringList{"--sheets", "drawn.pdf", "--map", "map.csv", "--printer", "printer.json",
                                        "--out", dir},
                     dir)
                     .status,
                 0);
        QVERIFY(printAndScan(dir, "drawn.pdf", scaleX, scaleY, "drawn-scan.png", &trueX, &trueY));
        const ChildOutcome checked = cli({"verify", "drawn-scan.png", "--map", "map.csv", "--report", "check.json",
                                          "--quiet"},
                                         dir);
        const QJsonObject image = readJson(dir + QStringLiteral("/check.json"))
                                      .value("images").toArray().first().toObject();
        const double pageX = image.value("scale_x").toDouble(), pageY = image.value("scale_y").toDouble();
        QVERIFY2(std::abs(pageX - 1) <= 0.002 && std::abs(pageY - 1) <= 0.002,
                 qPrintable(QStringLiteral("%1 %2").arg(pageX).arg(pageY)));
        QVERIFY2(checked.status == 0, checked.out + checked.err);
    }
};

QIRA_TEST_MAIN(TestPrinterCalibration)
#include "tst_printercalibration.moc"
