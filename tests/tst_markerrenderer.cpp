// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"
#include "symbolsizerows.h"

#include <QFontInfo>
#include <QPainter>
#include <QtConcurrent>
#include <QtMath>

#include <cmath>
#include <functional>

#include <dmtx.h>

#include "core/symbol/capacity.h"
#include "markerdecoder.h"
#include "core/render/markerrenderer.h"
#include "core/symbol/symbolencoder.h"

namespace {

bool isLight(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 127;
}

// Pixels of the marker's "ink" colour (what was drawn white before the colour
// scheme was applied) for the given scheme.
bool isInk(const QImage &image, int x, int y, int backgroundColor)
{
    return isLight(image, x, y) == (backgroundColor != 0);
}

// Fills a size with values ASCII encodation packs as tightly as the estimate
// assumes: a digit pair and two letters are three codewords for an estimate of 6.
QString valueFilling(int limit)
{
    QString code;
    for (int i = 0; (i + 1) * 6 <= limit; ++i)
        code += QStringLiteral("%1QR").arg(10 + i % 90);
    return code;
}

// Bounding box of the dark modules: inside the big circle everything else is ink.
QRect symbolBox(const QImage &image, int backgroundColor, int radius)
{
    QRect box;
    for (int y = 667 - radius; y <= 667 + radius; ++y) {
        for (int x = 667 - radius; x <= 667 + radius; ++x) {
            if ((x - 667) * (x - 667) + (y - 667) * (y - 667) > radius * radius)
                continue;
            if (!isInk(image, x, y, backgroundColor))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Length of the run of pixels equal to the first one, walking from (x, y) by (dx, dy).
int runLength(const QImage &image, int x, int y, int dx, int dy)
{
    const bool first = isLight(image, x, y);
    int n = 0;
    while (image.valid(x, y) && isLight(image, x, y) == first) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

bool anyInk(const QImage &image, const QRect &area, int backgroundColor)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image, x, y, backgroundColor))
                return true;
    return false;
}

} // namespace

class TestMarkerRenderer : public QObject
{
    Q_OBJECT
private slots:
    void decodesEverySize_data()
    {
        addSymbolSizeSchemeRows();
    }
    void decodesEverySize()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, backgroundColor);
        CodeParam param = styleOfRow(encodeFormat, backgroundColor);
        QVERIFY(param.moduleSize > 0);
        const QString code = valueFilling(symbolCapacityLimit(encodeFormat));
        QVERIFY(!code.isEmpty());

        // Composed without the renderer's checks: a full symbol's caption is
        // far too long to show, but the symbol itself must read.
        const int ppm = symbolPixelsPerModule(param.moduleSize, encodeFormat, 22);
        const EncodedSymbol symbol = encodeSymbol(code.toUtf8(), encodeFormat, ppm);
        QVERIFY(!symbol.isNull());
        const QImage image = composeMarker(code, symbol.image, param, MarkerCanvas());
        QCOMPARE(image.size(), QSize(1334, 1334));
        const QSize modules = symbolModules(encodeFormat);
        QCOMPARE(symbol.image.size(), modules * ppm);

        // ZXing-C++ 1.4 gives up on 144x144 at 4 px per module; libdmtx reads it.
        const DecodedMarker decoded = encodeFormat == 23 ? decodeMarker(image)
                                                         : decodeWithZxing(image);
        QVERIFY2(decoded.found, qPrintable(QStringLiteral("moduleSize %1, %2 px per module")
                                               .arg(param.moduleSize).arg(ppm)));
        QCOMPARE(decoded.bytes, code.toUtf8());
    }

    void decodesNonAscii_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("backgroundColor");
        QTest::newRow("Chinese, white ground") << QStringLiteral("中文码值") << 9 << 0;
        QTest::newRow("Chinese, black ground") << QStringLiteral("中文码值") << 9 << 1;
        QTest::newRow("mixed rack value") << QStringLiteral("库位A-12") << 6 << 0;
        QTest::newRow("Latin-1 letters") << QStringLiteral("Größe ä") << 5 << 1;
        QTest::newRow("quotes and comma") << QStringLiteral("a,\"b\"") << 2 << 0;
    }
    void decodesNonAscii()
    {
        QFETCH(QString, code);
        QFETCH(int, encodeFormat);
        QFETCH(int, backgroundColor);
        CodeParam param = styleOfRow(encodeFormat, backgroundColor);
        const MarkerResult result = renderMarker(code, param);
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        const DecodedMarker decoded = decodeWithZxing(result.image);
        QVERIFY(decoded.found);
        QCOMPARE(decoded.bytes, code.toUtf8());
        QCOMPARE(decodeWithDmtx(result.image).bytes, code.toUtf8());
    }

    void groundDefaultsGeometry()
    {
        const CodeParam param = CodeParam::groundDefaults();
        const MarkerResult result = renderMarker(QStringLiteral("12"), param);
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        const QImage &img = result.image;
        QCOMPARE(img.size(), QSize(1334, 1334));
        QCOMPARE(img.format(), QImage::Format_Grayscale8);
        QCOMPARE(result.pixelsPerModule, 36);
        QCOMPARE(result.symbolWidth, 504);
        QCOMPARE(result.symbolHeight, 504);
        QCOMPARE(result.name, QStringLiteral("D12-W504-L504"));
        QCOMPARE(result.estimate, 2);

        // White ground: background light, big circle dark, dark modules light.
        QVERIFY(isLight(img, 0, 0));
        QVERIFY(!isLight(img, 667, 667 - 300));
        QCOMPARE(symbolBox(img, 0, 440), QRect(415, 415, 504, 504));

        // Big circle radius 462, to the pixel rasterisation allows, on the
        // four axes from the symbol's edges outwards.
        QVERIFY(qAbs(919 + runLength(img, 919, 667, 1, 0) - 667 - 462) <= 1);
        QVERIFY(qAbs(667 - (414 - runLength(img, 414, 667, -1, 0)) - 462) <= 1);
        QVERIFY(qAbs(919 + runLength(img, 667, 919, 0, 1) - 667 - 462) <= 1);
        QVERIFY(qAbs(667 - (414 - runLength(img, 667, 414, 0, -1)) - 462) <= 1);

        // Small circles of radius 121, 462 px from the centre on both axes.
        for (const QPoint &c : {QPoint(205, 205), QPoint(205, 1129), QPoint(1129, 205),
                                QPoint(1129, 1129)}) {
            QVERIFY(!isLight(img, c.x(), c.y()));   // no inner dot
            QCOMPARE(runLength(img, c.x(), c.y(), 1, 0), 121);
            QCOMPARE(runLength(img, c.x(), c.y(), 0, -1), 121);
        }

        // Assist lines: 6 px wide, 132 px long plus the pen's square cap (3 px).
        QCOMPARE(runLength(img, 667, 0, 0, 1), 132 + 3);
        QCOMPARE(runLength(img, 0, 667, 1, 0), 132 + 3);
        QCOMPARE(runLength(img, 1333, 667, -1, 0), 132 + 3);
        QCOMPARE(runLength(img, 667, 1199, 0, 1) + 1199, 1334);   // reaches the bottom edge
        QVERIFY(isLight(img, 667, 1198));
        QCOMPARE(runLength(img, 661, 60, 1, 0), 3);       // light up to the line ...
        QCOMPARE(runLength(img, 664, 60, 1, 0), 6);       // ... which is 6 px wide

        // Axis labels beside the top and right lines.
        QVERIFY(anyInk(img, QRect(687, 10, 80, 62), 0));
        QVERIFY(anyInk(img, QRect(1244, 580, 90, 58), 0));
        // Caption at the bottom, centred.
        QVERIFY(anyInk(img, QRect(600, 1244, 60, 90), 0));
        QVERIFY(!anyInk(img, QRect(317, 1252, 250, 82), 0));
    }

    void rackDefaultsSymbol()
    {
        const MarkerResult result = renderMarker(QStringLiteral("100"), CodeParam::rackDefaults());
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        QCOMPARE(result.pixelsPerModule, 50);
        QCOMPARE(QSize(result.symbolWidth, result.symbolHeight), QSize(500, 500));
        QCOMPARE(symbolBox(result.image, 0, 440), QRect(417, 417, 500, 500));
        QCOMPARE(result.name, QStringLiteral("D100-W500-L500"));
        // Rack small circles are 12 mm: radius 132.
        QCOMPARE(runLength(result.image, 205, 205, 1, 0), 132);
    }

    void options_data()
    {
        QTest::addColumn<bool>("useSmallCircle");
        QTest::addColumn<bool>("useInnerCircle");
        QTest::addColumn<bool>("printAxis");
        QTest::addColumn<bool>("smallCircles");
        QTest::addColumn<bool>("innerDots");
        QTest::newRow("defaults") << true << false << true << true << false;
        QTest::newRow("inner dots") << true << true << true << true << true;
        QTest::newRow("inner without small: neither") << false << true << true << false << false;
        QTest::newRow("no axis labels") << true << false << false << true << false;
    }
    void options()
    {
        QFETCH(bool, useSmallCircle);
        QFETCH(bool, useInnerCircle);
        QFETCH(bool, printAxis);
        QFETCH(bool, smallCircles);
        QFETCH(bool, innerDots);
        CodeParam param = CodeParam::groundDefaults();
        param.useSmallCircle = useSmallCircle;
        param.useInnerCircle = useInnerCircle;
        param.printAxis = printAxis;
        param.backgroundColor = 1;
        const MarkerResult result = renderMarker(QStringLiteral("0AB0"), param);
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        const QImage &img = result.image;
        QVERIFY(!isLight(img, 0, 0));   // black ground
        for (const QPoint &c : {QPoint(205, 205), QPoint(205, 1129), QPoint(1129, 205),
                                QPoint(1129, 1129)}) {
            QCOMPARE(isInk(img, c.x() + 80, c.y(), 1), smallCircles);
            QCOMPARE(isInk(img, c.x(), c.y(), 1), smallCircles && !innerDots);
            // Radius (4 * 22) / 2 = 44; the default black pen outlines the
            // black dot, so it reaches one pixel further than the white discs.
            if (innerDots)
                QCOMPARE(runLength(img, c.x(), c.y(), 1, 0), 44 + 1);
        }
        QCOMPARE(anyInk(img, QRect(687, 10, 80, 62), 1), printAxis);
        QCOMPARE(anyInk(img, QRect(1244, 580, 90, 58), 1), printAxis);
        // The assist lines stay whatever printAxis says.
        QCOMPARE(runLength(img, 667, 0, 0, 1), 135);
    }

    void schemesAreInverse()
    {
        CodeParam param = CodeParam::groundDefaults();
        param.backgroundColor = 1;
        const QImage black = renderMarker(QStringLiteral("7AB7"), param).image;
        param.backgroundColor = 0;
        QImage white = renderMarker(QStringLiteral("7AB7"), param).image;
        QVERIFY(!white.isNull());
        QVERIFY(white != black);
        white.invertPixels();
        QCOMPARE(white, black);
    }

    void longCode()
    {
        const QString code = QStringLiteral("1234567890123456");
        const MarkerResult result = renderMarker(code, CodeParam::groundDefaults());
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        QCOMPARE(result.name, QStringLiteral("D12345678-W504-L504"));
        QCOMPARE(result.estimate, 16);
        QCOMPARE(decodeWithZxing(result.image).bytes, code.toUtf8());
        // Drawn whole across the caption box, nothing outside it.
        QVERIFY(anyInk(result.image, QRect(330, 1244, 60, 90), 0));
        QVERIFY(anyInk(result.image, QRect(940, 1244, 60, 90), 0));
        QVERIFY(!anyInk(result.image, QRect(0, 1252, 317, 82), 0));
        QVERIFY(!anyInk(result.image, QRect(1017, 1252, 317, 82), 0));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << "12" << "D12-W504-L504";
        QTest::newRow("eight kept") << "1000AB2000" << "D1000AB20-W504-L504";
        QTest::newRow("percent digits stay text") << "A%1%2" << "DA%1%2-W504-L504";
        QTest::newRow("CJK") << QStringLiteral("货架") << QStringLiteral("D货架-W504-L504");
    }

    void fileName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(markerFileName(code, 504, 504), name);
    }

    void captionFont()
    {
        QImage canvas(8, 8, QImage::Format_RGB888);
        canvas.setDotsPerMeterX(markerDotsPerMeter);
        canvas.setDotsPerMeterY(markerDotsPerMeter);
        QPainter painter(&canvas);
        painter.setFont(markerCaptionFont(46));
        const QFontInfo info = painter.fontInfo();
#ifdef Q_OS_WIN
        QCOMPARE(info.family(), QStringLiteral("SimHei"));
#else
        QCOMPARE(info.family(), QStringLiteral("WenQuanYi Zen Hei"));
#endif
        QCOMPARE(info.pixelSize(), 61);   // 46 pt at 96 dpi
        QCOMPARE(info.weight(), 75);
        QCOMPARE(painter.font().letterSpacingType(), QFont::AbsoluteSpacing);
        QCOMPARE(painter.font().letterSpacing(), 5.0);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<int>("status");
        QTest::newRow("empty") << QString() << 2 << 23 << int(MarkerStatus::EmptyText);
        QTest::newRow("over capacity") << QStringLiteral("ABCDEFGHI") << 2 << 23
                                       << int(MarkerStatus::OverCapacity);
        QTest::newRow("1A1A fits the estimate, not 10x10") << QStringLiteral("1A1A") << 0 << 23
                                                           << int(MarkerStatus::EncodingFailed);
        QTest::newRow("0 px per module") << QStringLiteral("1") << 23 << 1
                                         << int(MarkerStatus::EncodingFailed);
        QTest::newRow("10x10 at 1000 mm") << QStringLiteral("1") << 0 << 1000
                                          << int(MarkerStatus::SymbolTooLarge);
        QTest::newRow("144x144 at 1000 mm") << QStringLiteral("1") << 23 << 1000
                                            << int(MarkerStatus::SymbolTooLarge);
        // 183 mm: 402 px per module, 4020 px, just over three canvas sides.
        QTest::newRow("10x10 at 183 mm") << QStringLiteral("1") << 0 << 183
                                         << int(MarkerStatus::SymbolTooLarge);
        QTest::newRow("unknown size") << QStringLiteral("1") << 31 << 23
                                      << int(MarkerStatus::EncodingFailed);
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(int, encodeFormat);
        QFETCH(int, moduleSize);
        QFETCH(int, status);
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = encodeFormat;
        param.moduleSize = moduleSize;
        const MarkerResult result = renderMarker(code, param);
        QCOMPARE(int(result.status), status);
        QVERIFY(result.image.isNull());
        QVERIFY(result.name.isEmpty());
        QCOMPARE(result.symbolWidth, 0);
    }

    // The check without pixels gives the verdict, name and layout findings
    // of the full render, for markers made and refused alike.
    void checkAgreesWithTheRender_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("moduleSize");
        QTest::newRow("made") << QStringLiteral("12AB34") << 23;
        QTest::newRow("outside the circle") << QStringLiteral("12AB34") << 40;
        QTest::newRow("over capacity") << QStringLiteral("ABCDEFGHI") << 23;
        QTest::newRow("empty") << QString() << 23;
    }
    void checkAgreesWithTheRender()
    {
        QFETCH(QString, code);
        QFETCH(int, moduleSize);
        CodeParam param = CodeParam::groundDefaults();
        param.moduleSize = moduleSize;
        MarkerRenderer renderer(param);
        const MarkerResult checked = renderer.check(code);
        QVERIFY(checked.image.isNull());
        QVERIFY(renderer.png().isEmpty());
        const MarkerResult drawn = MarkerRenderer(param).render(code);
        QCOMPARE(int(checked.status), int(drawn.status));
        QCOMPARE(checked.name, drawn.name);
        QCOMPARE(checked.fit.findings, drawn.fit.findings);
        QCOMPARE(checked.symbolWidth, drawn.symbolWidth);
    }

    // A symbol bigger than the canvas is drawn centred and cut off; the
    // renderer encodes it and then refuses it, as nothing can read it.
    void symbolLargerThanCanvas()
    {
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = 0;
        param.moduleSize = 182;   // 400 px per module, 4000 px: the largest accepted
        const MarkerResult result = renderMarker(QStringLiteral("1"), param);
        QCOMPARE(int(result.status), int(MarkerStatus::Unreadable));
        QVERIFY(result.fit.has(MarkerFit::SymbolOutsideCircle));
        QVERIFY(result.image.isNull());
        QCOMPARE(result.symbolWidth, 4000);
        QCOMPARE(maxSymbolSide(MarkerCanvas()), 4002);

        const EncodedSymbol symbol = encodeSymbol("1", 0, 400);
        const QImage image = composeMarker(QStringLiteral("1"), symbol.image, param, MarkerCanvas());
        QCOMPARE(image.size(), QSize(1334, 1334));
        // Symbol top-left at 667 - 2000; module edges fall at -1333 + 400k,
        // so the canvas shows columns 3..6 of modules cut at 267, 667, 1067.
        QVERIFY(isLight(image, 266, 700) != isLight(image, 268, 700)
                || isLight(image, 666, 700) != isLight(image, 668, 700)
                || isLight(image, 1066, 700) != isLight(image, 1068, 700));
    }

    // The encoder asks libdmtx for one pixel per module and enlarges the
    // modules itself; libdmtx drawing every pixel must give the same image.
    void symbolMatchesLibdmtxAtFullSize_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("pixelsPerModule");
        for (const SymbolSizeEntry &entry : symbolSizeList()) {
            for (int ppm : {1, 3, 36})
                QTest::addRow("%s, %d px", qPrintable(entry.text), ppm) << entry.sizeNumber << ppm;
        }
    }
    void symbolMatchesLibdmtxAtFullSize()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, pixelsPerModule);
        const QByteArray bytes = valueFilling(symbolCapacityLimit(encodeFormat)).toUtf8();
        const EncodedSymbol symbol = encodeSymbol(bytes, encodeFormat, pixelsPerModule);
        QVERIFY(!symbol.isNull());

        DmtxEncode *enc = dmtxEncodeCreate();
        dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
        dmtxEncodeSetProp(enc, DmtxPropModuleSize, pixelsPerModule);
        dmtxEncodeSetProp(enc, DmtxPropSizeRequest, encodeFormat);
        QCOMPARE(dmtxEncodeDataMatrix(enc, bytes.size(),
                                      reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()))),
                 DmtxPass);
        const int width = dmtxImageGetProp(enc->image, DmtxPropWidth);
        const int height = dmtxImageGetProp(enc->image, DmtxPropHeight);
        const int rowSize = dmtxImageGetProp(enc->image, DmtxPropRowSizeBytes);
        const QImage reference = QImage(enc->image->pxl, width, height, rowSize,
                                        QImage::Format_RGB888).copy();
        QCOMPARE(symbol.rowSizeBytes, rowSize);
        QCOMPARE(symbol.bytesPerPixel, dmtxImageGetProp(enc->image, DmtxPropBytesPerPixel));
        dmtxEncodeDestroy(&enc);
        QCOMPARE(symbol.image.size(), reference.size());
        QVERIFY(symbol.image == reference);
    }

    // Batches will render on a thread pool: same markers as one by one.
    void concurrentRenderingMatchesSerial()
    {
        QStringList codes;
        for (int i = 0; i < 16; ++i)
            codes << QStringLiteral("%1AB%2").arg(i * 1000).arg(i * 7);
        const CodeParam param = CodeParam::groundDefaults();
        const std::function<QImage(const QString &)> render = [param](const QString &code) {
            return renderMarker(code, param).image;
        };
        const QList<QImage> parallel = QtConcurrent::blockingMapped<QList<QImage>>(codes, render);
        QCOMPARE(parallel.size(), codes.size());
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(parallel.at(i), renderMarker(codes.at(i), param).image);
    }
};

QIRA_TEST_MAIN(TestMarkerRenderer)
#include "tst_markerrenderer.moc"
