// SPDX-License-Identifier: Apache-2.0
// The print check's files: the JSON report (every key, nulls for what was
// not measured, rounding) and the annotated page (outlines in the verdict's
// colour, thick enough to see, labelled), and the annotated file's name.
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

#include "core/verify/printcheckreport.h"

namespace {

// A marker measured in every respect.
MarkerFinding measuredMarker()
{
    MarkerFinding m;
    m.value = QStringLiteral("货架A1");
    m.expected = true;
    m.setIndex = 0;
    m.symbolCorners = QPolygonF(
        QVector<QPointF>{QPointF(100, 100), QPointF(600, 100), QPointF(600, 600), QPointF(100, 600)});
    m.centerPx = QPointF(350.04, 349.96);
    m.centerMm = QPointF(14.8187654, -0.0001);
    m.angleDeg = 12.3456789;
    m.symbolSideMm = 21.01234;
    m.symbolHeightMm = 20.98765;
    m.moduleMm = 1.5009876;
    m.intendedModuleMm = 1.5;
    m.scaleX = 1.001234567;
    m.scaleY = 0.998765432;
    m.printGrowth = 0.12345;
    m.bitErrors = 3;
    m.modules = 196;
    m.grades.symbolContrast = 'A';
    m.grades.modulation = 'B';
    m.grades.axialNonUniformity = 'A';
    m.grades.gridNonUniformity = 'D';
    m.grades.unusedErrorCorrection = 'C';
    m.grades.fixedPatternDamage = 'F';
    m.grades.overall = 'F';
    m.grades.symbolContrastValue = 0.81234;
    m.grades.fixedPatternDamagedModules = 4;
    m.sheet = 2;
    m.cell = 11;
    m.passed = false;
    m.problems << QStringLiteral("grade F below C");
    return m;
}

PrintCheckReport handMadeReport(bool passed)
{
    PrintCheckReport r;
    r.passed = passed;
    r.problems << QStringLiteral("B2 missing");
    r.expected << QStringLiteral("货架A1") << QStringLiteral("B2");
    r.found << QStringLiteral("货架A1");
    r.missing << QStringLiteral("B2");
    r.unexpected << QStringLiteral("Z9");
    r.duplicates << QStringLiteral("货架A1");

    ImageFindings pdfPage;
    pdfPage.file = QStringLiteral("scans/sheets.pdf");
    pdfPage.page = 2;
    pdfPage.dpiX = pdfPage.dpiY = 600;
    pdfPage.width = 4960;
    pdfPage.height = 7016;
    pdfPage.scaleX = 1.0000049;
    pdfPage.scaleY = 0.99999;
    pdfPage.rotationDeg = -0.0002;
    pdfPage.markers << measuredMarker();

    // A file that states no resolution: nothing in millimetres.
    ImageFindings photo;
    photo.file = QStringLiteral("photo.jpg");
    photo.width = 800;
    photo.height = 600;
    MarkerFinding unmeasured;
    unmeasured.value = QStringLiteral("Z9");
    unmeasured.centerPx = QPointF(10, 20);
    photo.markers << unmeasured;
    photo.problems << QStringLiteral("no resolution");

    ImageFindings uneven;
    uneven.file = QStringLiteral("fax.tif");
    uneven.dpiX = 204;
    uneven.dpiY = 196;

    r.images << pdfPage << photo << uneven;
    return r;
}

// The value at a path such as "images/0/markers/0/grades/modulation";
// undefined when a step is missing.
QJsonValue at(const QJsonValue &root, const QString &path)
{
    QJsonValue v = root;
    for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        bool index = false;
        const int i = step.toInt(&index);
        if (index) {
            if (!v.isArray() || i >= v.toArray().size())
                return QJsonValue(QJsonValue::Undefined);
            v = v.toArray().at(i);
        } else {
            if (!v.isObject() || !v.toObject().contains(step))
                return QJsonValue(QJsonValue::Undefined);
            v = v.toObject().value(step);
        }
    }
    return v;
}

QJsonValue parsedReport(bool passed = false)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(PrintCheckFiles::json(handMadeReport(passed)), &error);
    return error.error == QJsonParseError::NoError ? QJsonValue(doc.object()) : QJsonValue();
}

QJsonValue null()
{
    return QJsonValue(QJsonValue::Null);
}

bool isColour(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) < 40 && std::abs(qGreen(pixel) - qGreen(colour)) < 40
        && std::abs(qBlue(pixel) - qBlue(colour)) < 40;
}

const QRgb green = qRgb(0, 170, 0);
const QRgb red = qRgb(220, 0, 0);
const QRgb paper = qRgb(200, 200, 200);

} // namespace

class TestPrintCheckReport : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyIsPresent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("report") << QString()
                                << QStringList{"verdict", "problems", "expected", "found", "missing",
                                               "unexpected", "duplicates", "indicative_note", "images"};
        const QStringList imageKeys{"file", "page", "dpi", "scale_x", "scale_y", "rotation_deg",
                                    "problems", "markers"};
        QTest::newRow("measured image") << "images/0" << imageKeys;
        QTest::newRow("image without resolution") << "images/1" << imageKeys;
        const QStringList markerKeys{"value", "center_mm", "center_px", "angle_deg", "symbol_side_mm",
                                     "module_mm", "scale_x", "scale_y", "print_growth", "bit_errors",
                                     "grades", "grade", "sheet", "cell", "passed", "problems"};
        QTest::newRow("measured marker") << "images/0/markers/0" << markerKeys;
        QTest::newRow("unmeasured marker") << "images/1/markers/0" << markerKeys;
        const QStringList gradeKeys{"symbol_contrast", "modulation", "axial_non_uniformity",
                                    "grid_non_uniformity", "unused_error_correction",
                                    "fixed_pattern_damage"};
        QTest::newRow("grades") << "images/0/markers/0/grades" << gradeKeys;
        QTest::newRow("no grades") << "images/1/markers/0/grades" << gradeKeys;
    }

    void everyKeyIsPresent()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        const QJsonValue object = at(parsedReport(), path);
        QVERIFY(object.isObject());
        for (const QString &key : keys)
            QVERIFY2(object.toObject().contains(key), qPrintable(path + QLatin1Char('/') + key));
    }

    void figures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("expected");

        const QString m = QStringLiteral("images/0/markers/0/");
        const QString u = QStringLiteral("images/1/markers/0/");
        QTest::newRow("value in UTF-8") << m + "value" << QJsonValue(QStringLiteral("货架A1"));
        QTest::newRow("mm to 3 places, no -0")
            << m + "center_mm" << QJsonValue(QJsonArray{14.819, 0.0});
        QTest::newRow("px to 1 place") << m + "center_px" << QJsonValue(QJsonArray{350.0, 350.0});
        QTest::newRow("degrees to 3 places") << m + "angle_deg" << QJsonValue(12.346);
        QTest::newRow("side") << m + "symbol_side_mm" << QJsonValue(21.012);
        QTest::newRow("module") << m + "module_mm" << QJsonValue(1.501);
        QTest::newRow("scale x to 5 places") << m + "scale_x" << QJsonValue(1.00123);
        QTest::newRow("scale y to 5 places") << m + "scale_y" << QJsonValue(0.99877);
        QTest::newRow("growth to 3 places") << m + "print_growth" << QJsonValue(0.123);
        QTest::newRow("bit errors") << m + "bit_errors" << QJsonValue(3);
        QTest::newRow("grade letter") << m + "grades/grid_non_uniformity" << QJsonValue("D");
        QTest::newRow("overall grade") << m + "grade" << QJsonValue("F");
        QTest::newRow("sheet") << m + "sheet" << QJsonValue(2);
        QTest::newRow("cell") << m + "cell" << QJsonValue(11);
        QTest::newRow("failed") << m + "passed" << QJsonValue(false);
        QTest::newRow("marker problems") << m + "problems" << QJsonValue(QJsonArray{"grade F below C"});

        QTest::newRow("unknown mm") << u + "center_mm" << null();
        QTest::newRow("pixels still known") << u + "center_px" << QJsonValue(QJsonArray{10.0, 20.0});
        QTest::newRow("unknown side") << u + "symbol_side_mm" << null();
        QTest::newRow("unknown module") << u + "module_mm" << null();
        QTest::newRow("unknown scale") << u + "scale_y" << null();
        QTest::newRow("unknown growth") << u + "print_growth" << null();
        QTest::newRow("uncounted bit errors") << u + "bit_errors" << null();
        QTest::newRow("ungraded") << u + "grades/symbol_contrast" << null();
        QTest::newRow("no overall grade") << u + "grade" << null();
        QTest::newRow("unknown sheet") << u + "sheet" << null();
        QTest::newRow("unknown cell") << u + "cell" << null();

        QTest::newRow("page of a PDF") << "images/0/page" << QJsonValue(2);
        QTest::newRow("no page for an image file") << "images/1/page" << null();
        QTest::newRow("one resolution") << "images/0/dpi" << QJsonValue(600);
        QTest::newRow("no resolution") << "images/1/dpi" << null();
        QTest::newRow("two resolutions") << "images/2/dpi" << QJsonValue(QJsonArray{204, 196});
        QTest::newRow("page scale") << "images/0/scale_x" << QJsonValue(1.0);
        QTest::newRow("page rotation, no -0") << "images/0/rotation_deg" << QJsonValue(0.0);
        QTest::newRow("unknown page scale") << "images/1/scale_x" << null();
        QTest::newRow("image problems") << "images/1/problems" << QJsonValue(QJsonArray{"no resolution"});
        QTest::newRow("file as given") << "images/0/file" << QJsonValue("scans/sheets.pdf");

        QTest::newRow("expected") << "expected" << QJsonValue(QJsonArray{QStringLiteral("货架A1"), "B2"});
        QTest::newRow("found") << "found" << QJsonValue(QJsonArray{QStringLiteral("货架A1")});
        QTest::newRow("missing") << "missing" << QJsonValue(QJsonArray{"B2"});
        QTest::newRow("unexpected") << "unexpected" << QJsonValue(QJsonArray{"Z9"});
        QTest::newRow("duplicates") << "duplicates" << QJsonValue(QJsonArray{QStringLiteral("货架A1")});
        QTest::newRow("problems") << "problems" << QJsonValue(QJsonArray{"B2 missing"});
    }

    void figures()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        const QJsonValue found = at(parsedReport(), path);
        QVERIFY2(found == expected, QJsonDocument(QJsonArray{found}).toJson(QJsonDocument::Compact).constData());
    }

    void verdict_data()
    {
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("pass") << true << "pass";
        QTest::newRow("fail") << false << "fail";
    }

    void verdict()
    {
        QFETCH(bool, passed);
        QFETCH(QString, verdict);
        const QJsonValue report = at(parsedReport(passed), QStringLiteral("verdict"));
        QCOMPARE(report.toString(), verdict);
    }

    void saysGradesAreIndicative()
    {
        QVERIFY(at(parsedReport(), QStringLiteral("indicative_note")).toString().size() > 10);
    }

    void isIndentedUtf8()
    {
        const QByteArray json = PrintCheckFiles::json(handMadeReport(true));
        QVERIFY(json.contains(QStringLiteral("\"货架A1\"").toUtf8()));
        QVERIFY(json.contains("\n    \"verdict\": \"pass\""));
    }

    // Each outline in its verdict's colour where the polygon runs, as thick
    // as the page asks for, with the scan left as it was inside it.
    void outline_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<int>("lineWidth");
        QTest::newRow("small page, passed") << 200 << true << 2;
        QTest::newRow("small page, failed") << 200 << false << 2;
        QTest::newRow("600 dpi sized, passed") << 3000 << true << 20;
        QTest::newRow("600 dpi sized, failed") << 3000 << false << 20;
    }

    void outline()
    {
        QFETCH(int, side);
        QFETCH(bool, passed);
        QFETCH(int, lineWidth);
        QImage scan(side, side, QImage::Format_Grayscale8);
        scan.fill(qGray(paper));
        // A square turned 30 degrees about the page's centre.
        const QPointF c(side / 2.0, side / 2.0);
        const double r = side * 0.3;
        ImageFindings findings;
        MarkerFinding m;
        m.value = QStringLiteral("A1");
        m.passed = passed;
        for (int k = 0; k < 4; ++k) {
            const double a = qDegreesToRadians(30.0 + 90.0 * k);
            m.symbolCorners << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        m.centerPx = c;
        findings.markers << m;

        const QImage out = PrintCheckFiles::annotated(scan, findings);
        QCOMPARE(out.size(), scan.size());
        QVERIFY(!out.isGrayscale());
        const QRgb colour = passed ? green : red;
        for (int k = 0; k < 4; ++k) {
            const QPointF a = m.symbolCorners.at(k), b = m.symbolCorners.at((k + 1) % 4);
            const QPointF mid = (a + b) / 2;
            const QPointF outward = (mid - c) / std::hypot(mid.x() - c.x(), mid.y() - c.y());
            const auto pixel = [&](double off) {
                const QPointF p = mid + outward * off;
                return out.pixel(int(p.x()), int(p.y()));
            };
            QVERIFY2(isColour(pixel(0), colour), qPrintable(QStringLiteral("edge %1").arg(k)));
            // Most of the width is solid colour; beyond it the scan shows.
            QVERIFY(isColour(pixel(lineWidth / 2.0 - 0.75), colour));
            QVERIFY(isColour(pixel(-(lineWidth / 2.0 - 0.75)), colour));
            QVERIFY(isColour(pixel(-(lineWidth + 3)), paper));
        }
        QVERIFY(isColour(out.pixel(int(c.x()), int(c.y())), paper));
    }

    // The label goes on a plate of the verdict's colour under the outline.
    void labelUnderTheOutline()
    {
        QImage scan(1400, 1400, QImage::Format_Grayscale8);
        scan.fill(qGray(paper));
        ImageFindings findings;
        MarkerFinding m;
        m.value = QStringLiteral("1000AB2000");
        m.grades.overall = 'B';
        m.scaleX = 1.0012;
        m.scaleY = 0.9987;
        m.passed = true;
        m.symbolCorners = QPolygonF(
            QVector<QPointF>{QPointF(200, 200), QPointF(700, 200), QPointF(700, 700), QPointF(200, 700)});
        findings.markers << m;
        const QImage out = PrintCheckFiles::annotated(scan, findings);
        int plate = 0, text = 0, above = 0;
        for (int y = 710; y < 800; ++y)
            for (int x = 180; x < 1400; ++x) {
                plate += isColour(out.pixel(x, y), green);
                text += isColour(out.pixel(x, y), qRgb(255, 255, 255));
            }
        for (int y = 0; y < 190; ++y)
            for (int x = 0; x < 1400; ++x)
                above += !isColour(out.pixel(x, y), paper);
        // A plate about a line of 20 px text high and some 300 px wide.
        QVERIFY2(plate > 15 * 300, qPrintable(QString::number(plate)));
        QVERIFY2(text > 50, qPrintable(QString::number(text)));
        QCOMPARE(above, 0);
    }

    void nullImageStaysNull()
    {
        QVERIFY(PrintCheckFiles::annotated(QImage(), ImageFindings()).isNull());
    }

    void annotatedName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("image file") << "scans/sheet1.png" << 0 << "sheet1-check.png";
        QTest::newRow("PDF page") << "a/b.scan.pdf" << 3 << "b.scan-p3-check.png";
        QTest::newRow("refused characters") << "we?ird*.tif" << 0 << "we_ird_-check.png";
        QTest::newRow("percent kept") << "100%1.pdf" << 2 << "100%1-p2-check.png";
        QTest::newRow("no name") << "" << 0 << "scan-check.png";
    }

    void annotatedName()
    {
        QFETCH(QString, file);
        QFETCH(int, page);
        QFETCH(QString, name);
        ImageFindings findings;
        findings.file = file;
        findings.page = page;
        QCOMPARE(PrintCheckFiles::annotatedName(findings), name);
    }
};

QIRA_TEST_MAIN(TestPrintCheckReport)
#include "tst_printcheckreport.moc"
