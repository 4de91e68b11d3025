// SPDX-License-Identifier: Apache-2.0
// Labels for label printers: every label's graphic read back from the ZPL
// text alone (the tests' own Z64 reader), decoded, and its symbol held to
// whole printer dots.
#include <QThreadPool>
#include <QTest>

#include <cmath>

#include "core/style/codeparam.h"
#include "core/label/labelbackdrop.h"
#include "core/label/labelgrid.h"
#include "core/label/labelrenderer.h"
#include "markerdecoder.h"
#include "core/render/markerrefusal.h"
#include "core/stream/renderstream.h"
#include "core/symbol/symbolencoder.h"
#include "testmain.h"
#include "zplreader.h"

// Checks the ZPL text a label renderer produces by parsing it back and holding the picture inside
// to numbers worked out here from the style and the printer's dots per millimetre. The data-driven
// tests render one value through a backdrop and compare the page size, the graphic's position and,
// in the first of them, each dot of the symbol with a freshly encoded matrix. The last test sends
// a marker through the render stream instead, where a label can be refused although the plain
// marker is good. CodeParam is made a metatype because the test rows carry whole styles.
Q_DECLARE_METATYPE(CodeParam)

namespace {

// The style's module as the 60 mm page prints it (canvas pixels of 60/1334 mm),
// in printer dots, rounded: what every module must come out as.
int expectedDotsPerModule(const CodeParam &param, double dotsPerMm)
{
    // Integer division drops the fraction before the conversion to dots. Format 4 with size 20
    // gives 18 modules and 440 / 18 = 24 canvas pixels, which is 8.63 dots at 8 dots per mm, so 9.
    const int modules = 2 * param.encodeFormat + 10;   // the square sizes used here
    const int canvasPixels = param.moduleSize * 22 / modules;
    return int(std::lround(canvasPixels * 60.0 / 1334.0 * dotsPerMm));
}

// The style comes in by value, so one set of defaults can serve several rows unchanged.
CodeParam style(CodeParam p, int encodeFormat, int moduleSize, int background)
{
    p.encodeFormat = encodeFormat;
    p.moduleSize = moduleSize;
    p.backgroundColor = background;
    return p;
}

} // namespace

class TestZplLabels : public QObject
{
    Q_OBJECT

private slots:
    void labelsReadAtWholeDots_data();
    void labelsReadAtWholeDots();
    void labelSizes_data();
    void labelSizes();
    void quietZoneLostToRoundingIsRefused();
};

void TestZplLabels::labelsReadAtWholeDots_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("dotsPerMm");
    QTest::addColumn<CodeParam>("param");
    QTest::addColumn<QString>("value");
    const CodeParam ground = CodeParam::groundDefaults();
    const CodeParam rack = CodeParam::rackDefaults();
    // The dots per mm are stated, not derived from the dpi: 203 dpi counts as exactly 8, where 203
    // / 25.4 would give 7.99.
    const struct { int dpi; double perMm; } printers[] = {{203, 8.0}, {300, 11.811}, {600, 23.622}};
    for (const auto &pr : printers) {
        QTest::addRow("%d ground 14x14", pr.dpi) << pr.dpi << pr.perMm << ground
                                                 << QStringLiteral("X12Y34AB");
        QTest::addRow("%d rack 10x10", pr.dpi) << pr.dpi << pr.perMm << rack << QStringLiteral("1234");
        QTest::addRow("%d black ground 18x18", pr.dpi)
            << pr.dpi << pr.perMm << style(ground, 4, 20, 1) << QStringLiteral("X01500Y-00200CD");
        // The non-ASCII value makes the decoded bytes matter, since they must come back as the
        // same UTF-8.
        QTest::addRow("%d 22x22 small modules", pr.dpi)
            << pr.dpi << pr.perMm << style(ground, 6, 16, 0) << QStringLiteral("库位A-03-17");
    }
}

void TestZplLabels::labelsReadAtWholeDots()
{
    QFETCH(int, dpi);
    QFETCH(double, dotsPerMm);
    QFETCH(CodeParam, param);
    QFETCH(QString, value);
    LabelGrid grid;
    // Only the resolution is set; the size checks below therefore expect the default grid to be
    // the 60 mm marker itself, with its origin at 0,0.
    grid.dpi = dpi;
    LabelRenderer renderer(std::make_shared<const LabelBackdrop>(param, grid));
    const LabelResult made = renderer.render(value);
    QCOMPARE(int(made.status), int(LabelResult::Ok));

    const ParsedLabel label = parseLabel(made.zpl);
    QVERIFY2(label.ok, qPrintable(label.error));
    const int side = int(std::lround(60.0 * dotsPerMm));
    QCOMPARE(label.pw, side);
    QCOMPARE(label.ll, side);
    QCOMPARE(label.foX, 0);
    QCOMPARE(label.foY, 0);
    // Rows are padded to whole bytes: at 300 dpi the side is 709 dots, so a row takes 89 bytes.
    QCOMPARE(label.rowBytes, (side + 7) / 8);
    QCOMPARE(label.dots.height(), side);
    // Cropping to the side keeps any padding columns out of the comparison.
    const QImage marker = label.dots.copy(0, 0, side, side);

    const DecodedMarker decoded = decodeWithZxing(marker);
    QVERIFY(decoded.found);
    QCOMPARE(QString::fromUtf8(decoded.bytes), value);

    // Every module exactly k x k dots, in the place the symbol's size gives.
    const int k = expectedDotsPerModule(param, dotsPerMm);
    // Guards the divisions by k in the loop below.
    QVERIFY(k >= 1);
    const QImage matrix = encodeModules(value.toUtf8(), param.encodeFormat).image;
    QVERIFY(!matrix.isNull());
    const int w = matrix.width() * k;
    const int h = matrix.height() * k;
    // Both halves are rounded down separately, so the symbol's place is fixed to the dot. For 22
    // modules of 6 dots on a 480-dot side it starts at 240 - 66 = 174.
    const int left = side / 2 - w / 2;
    const int top = side / 2 - h / 2;
    // Dark modules print on the black-ground scheme; the white-ground one
    // shows the symbol light on its dark circle.
    const uchar darkModule = param.backgroundColor == 0 ? 255 : 0;
    const uchar light = 255 - darkModule;
    int wrong = 0;
    // The scan takes in a border one module wide around the symbol, which must be light
    // throughout.
    for (int y = top - k; y < top + h + k; ++y) {
        for (int x = left - k; x < left + w + k; ++x) {
            const int r = (y - top) / k, c = (x - left) / k;
            const bool inSymbol = y >= top && y < top + h && x >= left && x < left + w;
            // The inSymbol test must come first: in the border c and r can fall outside the
            // matrix, and division truncating towards zero would turn an offset of -1 into module
            // 0.
            const uchar want = inSymbol && matrix.pixel(c, r) == qRgb(0, 0, 0) ? darkModule : light;
            // Reads one byte per dot, so the parsed image has to be an 8-bit one holding 0 or 255.
            if (marker.constScanLine(y)[x] != want)
                ++wrong;
        }
    }
    QCOMPARE(wrong, 0);
}

void TestZplLabels::labelSizes_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("pw");
    QTest::addColumn<int>("ll");
    QTest::addColumn<int>("foX");
    QTest::addColumn<int>("foY");
    // The marker is centred with halves rounded down: 101.6 mm at 8 dots per mm is 813 dots, and
    // (813 - 480) / 2 gives 166.
    QTest::newRow("203 4x6 inch") << 203 << "101.6x152.4" << 813 << 1219 << 166 << 369;
    QTest::newRow("300 100x150") << 300 << "100x150" << 1181 << 1772 << 236 << 531;
    // A capital X must be accepted as the separator too. The label is exactly as high as the
    // marker, so foY is 0.
    QTest::newRow("600 70x60") << 600 << "70X60" << 1654 << 1417 << 118 << 0;
}

void TestZplLabels::labelSizes()
{
    QFETCH(int, dpi);
    QFETCH(QString, size);
    LabelGrid grid;
    grid.dpi = dpi;
    QVERIFY(LabelGrid::parseSize(size, &grid.widthMm, &grid.heightMm));
    LabelRenderer renderer(std::make_shared<const LabelBackdrop>(CodeParam::rackDefaults(), grid));
    const LabelResult made = renderer.render(QStringLiteral("77"));
    QVERIFY(made.ok());
    const ParsedLabel label = parseLabel(made.zpl);
    QVERIFY2(label.ok, qPrintable(label.error));
    QTEST(label.pw, "pw");
    QTEST(label.ll, "ll");
    QTEST(label.foX, "foX");
    QTEST(label.foY, "foY");
}

void TestZplLabels::quietZoneLostToRoundingIsRefused()
{
    // 22x22 modules of 27 canvas pixels (1.21 mm) near the corner circles:
    // the marker keeps its quiet zone, but at 203 dpi a module is 10 dots
    // (1.25 mm) and the symbol grows into the circles. At 300 dpi (14 dots,
    // 1.19 mm) it fits.
    CodeParam param = style(CodeParam::groundDefaults(), 6, 27, 0);
    param.smallCircleLocation = 19;
    const QString value = QStringLiteral("1234");
    // The control case: without a printer grid this style is accepted, so the refusal below comes
    // from rounding to dots.
    QVERIFY(renderMarker(value, param).ok());

    // Declared outside the loop so that it outlives both streams, which hold a pointer to it.
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    for (const int dpi : {203, 300}) {
        LabelGrid grid;
        grid.dpi = dpi;
        RenderStream stream(param, MarkerCanvas(), {0, &pool, ReadBackMode::On, grid, true});
        MarkerPlacement placement;
        placement.value = value;
        stream.push(placement);
        // Only one marker was pushed, so the front item is the one under test.
        RenderStream::Item item = stream.takeFront();
        if (dpi == 203) {
            // A refused label takes the marker with it: both outputs stay empty, and the reason
            // names the resolution. At 203 dpi the symbol is 220 dots or 27.5 mm wide, against
            // 26.7 mm on the canvas.
            QCOMPARE(int(item.result.status), int(MarkerStatus::LabelUnreadable));
            QVERIFY(item.result.labelQuietZone);
            QVERIFY(item.label.isEmpty());
            QVERIFY(item.marker.png.isEmpty());
            QVERIFY(MarkerRefusal::reason(item.result).contains(QLatin1String("203")));
        } else {
            QVERIFY(item.result.ok());
            QVERIFY(!item.marker.png.isEmpty());
            const ParsedLabel label = parseLabel(item.label);
            QVERIFY2(label.ok, qPrintable(label.error));
            QVERIFY(decodeWithZxing(label.dots).found);
        }
    }
}

QIRA_TEST_MAIN(TestZplLabels)
#include "tst_zpllabels.moc"
