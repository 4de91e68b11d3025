// SPDX-License-Identifier: Apache-2.0
// The field faults the print check's benchmark photographs its sheets with:
// each cell lies where its polygon says, the light falls as far as asked,
// noise has its sigma, a scratched marker defeats a plain reader while the
// others still read.
#include "testmain.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

#include "fieldfaults.h"
#include "plainreader.h"
#include "core/output/sheetpdf.h"
#include "sheetset.h"

Q_DECLARE_METATYPE(FieldFaults)

namespace {

// The mean of the 5 x 5 px about `p`: noise does not hide where things are.
int greyAt(const QImage &image, const QPointF &p)
{
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = std::clamp(int(p.x()) + dx, 0, image.width() - 1);
            const int y = std::clamp(int(p.y()) + dy, 0, image.height() - 1);
            sum += image.constScanLine(y)[x];
        }
    return sum / 25;
}

// Greys on a 24 x 24 grid over a cell's marker square, taken through its
// polygon (a projective map of the square).
QVector<int> cellSamples(const QImage &image, const QPolygonF &cell)
{
    QTransform toImage;
    QVector<int> greys;
    if (!QTransform::squareToQuad(cell, toImage))
        return greys;
    for (int v = 0; v < 24; ++v)
        for (int u = 0; u < 24; ++u)
            greys << greyAt(image, toImage.map(QPointF((u + 0.5) / 24, (v + 0.5) / 24)));
    return greys;
}

// How closely the greys follow the print's: their correlation.
double agreement(const QVector<int> &field, const QVector<int> &print)
{
    const double n = field.size();
    double sf = 0, sp = 0, sff = 0, spp = 0, sfp = 0;
    for (int i = 0; i < field.size(); ++i) {
        sf += field[i];
        sp += print[i];
        sff += double(field[i]) * field[i];
        spp += double(print[i]) * print[i];
        sfp += double(field[i]) * print[i];
    }
    const double cov = sfp / n - sf / n * sp / n;
    const double vf = sff / n - (sf / n) * (sf / n), vp = spp / n - (sp / n) * (sp / n);
    return vf > 0 && vp > 0 ? cov / std::sqrt(vf * vp) : 0;
}

double polygonArea(const QPolygonF &p)
{
    double a = 0;
    for (int i = 0; i < p.size(); ++i)
        a += p[i].x() * p[(i + 1) % p.size()].y() - p[(i + 1) % p.size()].x() * p[i].y();
    return std::abs(a) / 2;
}

} // namespace

class TestFieldFaults : public QObject
{
    Q_OBJECT

private slots:
    void faultsDoWhatTheySay_data()
    {
        QTest::addColumn<int>("ground");        // backgroundColor
        QTest::addColumn<double>("rotation");   // ScanTruth's
        QTest::addColumn<int>("scratched");
        QTest::addColumn<FieldFaults>("faults");
        QTest::addColumn<QPointF>("darkPoint"); // where the light is lowest, share of the image; (-1, -1) none
        QTest::addColumn<bool>("plainReads");   // every cell but the scratched one reads plainly

        const QPointF none(-1, -1);
        FieldFaults f;
        QTest::newRow("clean") << 0 << 0.0 << 0 << f << none << true;
        QTest::newRow("cell 5 scratched") << 0 << 0.0 << 5 << f << none << true;
        QTest::newRow("cell 2 scratched, black ground") << 1 << 0.0 << 2 << f << none << true;
        f.light = FieldFaults::Light::Gradient;
        f.lightFloor = 0.4;
        QTest::newRow("gradient to 40 %") << 0 << 0.0 << 0 << f << QPointF(1, 0.02) << false;
        f.noiseSigma = 25;
        QTest::newRow("gradient to 40 %, noise 25") << 0 << 0.0 << 0 << f << QPointF(1, 0.02) << false;
        f = FieldFaults();
        f.light = FieldFaults::Light::Vignette;
        f.lightFloor = 0.4;
        QTest::newRow("vignette to 40 %") << 0 << 0.0 << 0 << f << QPointF(0, 0) << false;
        f.light = FieldFaults::Light::ShadowBand;
        QTest::newRow("shadow band at 40 %") << 0 << 0.0 << 0 << f << QPointF(0.45, 0.02) << false;
        f = FieldFaults();
        f.tiltDeg = 20;
        f.tiltAxisDeg = 45;
        f.statesResolution = false;
        QTest::newRow("tilted 20 deg about a diagonal, no resolution") << 0 << 0.0 << 0 << f << none << false;
        f = FieldFaults();
        f.tiltDeg = 10;
        QTest::newRow("tilted 10 deg about the vertical, turned 3 deg") << 1 << 3.0 << 0 << f << none << false;
        f = FieldFaults();
        f.motionBlurPx = 6;
        f.motionBlurDeg = 30;
        f.gaussianBlurPx = 1.5;
        QTest::newRow("motion blur 6 px at 30 deg, defocus 1.5") << 0 << 0.0 << 0 << f << none << false;
    }

    void faultsDoWhatTheySay()
    {
        QFETCH(int, ground);
        QFETCH(double, rotation);
        QFETCH(int, scratched);
        QFETCH(FieldFaults, faults);
        QFETCH(QPointF, darkPoint);
        QFETCH(bool, plainReads);

        CodeParam style = CodeParam::groundDefaults();
        style.backgroundColor = ground;
        ScanTruth truth;
        truth.dpi = 300;
        truth.rotationDeg = rotation;
        truth.scratchedCell = scratched;
        const QStringList values = sheetValues();
        const FieldScan scan = fieldSheet(values, style, truth, faults);
        const QImage &image = scan.image;
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(scan.cells.size(), SheetPdf::perSheet);
        QCOMPARE(scan.dpi, 300.0);
        const int dpm = int(std::lround(300 / 0.0254));
        QCOMPARE(image.dotsPerMeterX() == dpm && image.dotsPerMeterY() == dpm, faults.statesResolution);

        // Each polygon holds the marker printed in its cell, wherever the
        // faults took it; seen in the light that fell on it (the light
        // multiplies, and does so on the image as it came out).
        const QImage print = syntheticSheet(values, style, truth);
        FieldFaults lightAlone;
        lightAlone.light = faults.light;
        lightAlone.lightFloor = faults.lightFloor;
        QImage white(image.size(), QImage::Format_Grayscale8);
        white.fill(255);
        const QImage light = applyFieldFaults(white, lightAlone);
        const QRectF inside(image.rect());
        double smallest = 1e300, largest = 0;
        for (int i = 0; i < scan.cells.size(); ++i) {
            const QPolygonF &cell = scan.cells[i];
            for (const QPointF &p : cell)
                QVERIFY2(inside.contains(p), qPrintable(QStringLiteral("cell %1 off the image").arg(i + 1)));
            QVector<int> seen = cellSamples(image, cell);
            const QVector<int> lit = cellSamples(light, cell);
            for (int k = 0; k < seen.size(); ++k)
                seen[k] = seen[k] * 255 / std::max(1, lit[k]);
            const double same = agreement(seen, cellSamples(print, syntheticCellPx(i + 1, truth)));
            QVERIFY2(same > 0.9, qPrintable(QStringLiteral("cell %1: correlation %2").arg(i + 1).arg(same)));
            smallest = std::min(smallest, polygonArea(cell));
            largest = std::max(largest, polygonArea(cell));
        }
        // Perspective: the cells nearer the camera are larger.
        if (faults.tiltDeg != 0)
            QVERIFY2(largest / smallest > 1.05, qPrintable(QString::number(largest / smallest)));
        else
            QVERIFY2(largest / smallest < 1.001, qPrintable(QString::number(largest / smallest)));

        if (darkPoint.x() >= 0) {
            // Paper where the light is lowest: at the floor, noise about it.
            const QPoint at(std::clamp(int(darkPoint.x() * image.width()), 10, image.width() - 11),
                            std::clamp(int(darkPoint.y() * image.height()), 10, image.height() - 11));
            QVector<int> greys;
            double sum = 0, sum2 = 0;
            for (int y = at.y() - 10; y <= at.y() + 10; ++y)
                for (int x = at.x() - 10; x <= at.x() + 10; ++x) {
                    const int g = image.constScanLine(y)[x];
                    greys << g;
                    sum += g;
                    sum2 += double(g) * g;
                }
            std::sort(greys.begin(), greys.end());
            const double median = greys[greys.size() / 2], n = greys.size();
            const double sigma = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
            QVERIFY2(std::abs(median - 255 * faults.lightFloor) <= 6, qPrintable(QString::number(median)));
            QVERIFY2(std::abs(sigma - faults.noiseSigma) <= 0.15 * faults.noiseSigma + 1,
                     qPrintable(QString::number(sigma)));
            // ... and full light elsewhere.
            uchar brightest = 0;
            for (int y = 0; y < image.height(); ++y)
                brightest = std::max(brightest, *std::max_element(image.constScanLine(y),
                                                                  image.constScanLine(y) + image.width()));
            QCOMPARE(brightest, uchar(255));
        }

        if (plainReads)
            for (int i = 0; i < scan.cells.size(); ++i)
                QCOMPARE(plainRead(image, scan.cells[i]), i + 1 == scratched ? QString() : values[i]);
    }
};

QIRA_TEST_MAIN(TestFieldFaults)
#include "tst_fieldfaults.moc"
