// SPDX-License-Identifier: Apache-2.0
// The renderer keeps a marker only when its finished image reads back as the
// code: which symbol sizes and styles that lets through, and the reader itself.
#include "testmain.h"
#include "symbolsizerows.h"

#include <QPainter>

#include "core/symbol/capacity.h"
#include "markerdecoder.h"
#include "core/symbol/markerreadback.h"
#include "core/render/markerrenderer.h"
#include "core/symbol/symbolencoder.h"

namespace {

// A short value every size holds (10x10 takes three codewords).
QString shortValue(int encodeFormat)
{
    return symbolCapacityLimit(encodeFormat) >= 10 ? QStringLiteral("10AB20")
                                                   : QStringLiteral("12AB");
}

QImage composed(const QString &code, const CodeParam &param)
{
    const int ppm = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, 22);
    const EncodedSymbol symbol = encodeSymbol(code.toUtf8(), param.encodeFormat, ppm);
    return composeMarker(code, symbol.image, param, MarkerCanvas());
}

// The module size the renderer names as the largest that fits.
int fittingModuleSize(const CodeParam &param)
{
    CodeParam oversized = param;
    oversized.moduleSize = 1000;
    return checkMarkerFit(shortValue(param.encodeFormat), oversized, MarkerCanvas()).largestModuleSize;
}

} // namespace

class TestMarkerReadBack : public QObject
{
    Q_OBJECT

private slots:
    // With the ground defaults (42 mm circle, 23 mm modules) the symbol and
    // its quiet zone leave the circle from 48x48 up.
    void groundDefaultsKeptExactlyWhenReadable_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<bool>("kept");
        for (const SymbolSizeEntry &entry : symbolSizeList()) {
            const bool square = entry.sizeNumber <= 23;
            QTest::newRow(qPrintable(entry.text))
                << entry.sizeNumber << (!square || entry.sizeNumber <= 12);
        }
    }
    void groundDefaultsKeptExactlyWhenReadable()
    {
        QFETCH(int, encodeFormat);
        QFETCH(bool, kept);
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = encodeFormat;
        const QString code = shortValue(encodeFormat);
        const MarkerResult result = renderMarker(code, param);
        if (kept) {
            QCOMPARE(int(result.status), int(MarkerStatus::Ok));
            QVERIFY(result.readBack);
            QVERIFY(result.fit.fits());
            QCOMPARE(decodeMarker(result.image).bytes, code.toUtf8());
            return;
        }
        QCOMPARE(int(result.status), int(MarkerStatus::Unreadable));
        QVERIFY(result.image.isNull());
        QVERIFY(result.fit.has(MarkerFit::SymbolOutsideCircle));
        // What the renderer refuses, ZXing cannot read either.
        QVERIFY(!decodeWithZxing(composed(code, param)).found);

        // The hint is honest and the largest: it is kept, one more is not.
        const int hint = result.fit.largestModuleSize;
        QVERIFY(hint > 0 && hint < param.moduleSize);
        param.moduleSize = hint;
        QCOMPARE(int(renderMarker(code, param).status), int(MarkerStatus::Ok));
        param.moduleSize = hint + 1;
        QVERIFY(checkMarkerFit(code, param, MarkerCanvas()).has(MarkerFit::SymbolOutsideCircle));
    }

    // No false refusal: the largest fitting module size is kept for every
    // size in both schemes, and the marker really reads.
    void fittingModuleSizeKeptInBothSchemes_data()
    {
        addSymbolSizeSchemeRows();
    }
    void fittingModuleSizeKeptInBothSchemes()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, backgroundColor);
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = encodeFormat;
        param.backgroundColor = backgroundColor;
        param.moduleSize = fittingModuleSize(param);
        QVERIFY(param.moduleSize > 0);
        const QString code = shortValue(encodeFormat);
        const MarkerResult result = renderMarker(code, param);
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        QVERIFY(result.readBack);
        QVERIFY(result.reader != MarkerReadBack::None);
        QCOMPARE(decodeMarker(result.image).bytes, code.toUtf8());
        // Read back or not, the pixels are those the composer draws.
        QVERIFY(result.image == composed(code, param));
    }

    void readerGivesExactBytes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("backgroundColor");
        QTest::newRow("Chinese, white ground") << QStringLiteral("中文码值") << 9 << 0;
        QTest::newRow("Chinese, black ground") << QStringLiteral("中文码值") << 9 << 1;
        QTest::newRow("Latin-1 letters") << QStringLiteral("Größe ä") << 5 << 1;
        QTest::newRow("grid code") << QStringLiteral("12000AB3000") << 2 << 0;
    }
    void readerGivesExactBytes()
    {
        QFETCH(QString, code);
        QFETCH(int, encodeFormat);
        QFETCH(int, backgroundColor);
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = encodeFormat;
        param.backgroundColor = backgroundColor;
        const QImage image = composed(code, param);
        const int ppm = symbolPixelsPerModule(param.moduleSize, encodeFormat, 22);
        const MarkerReadBack readBack = readBackMarker(image, ppm, backgroundColor == 0);
        QVERIFY(readBack.found);
        QCOMPARE(readBack.bytes, code.toUtf8());
        // A wrong polarity guess still reads, only later.
        QCOMPARE(readBackMarker(image, ppm, backgroundColor != 0).bytes, code.toUtf8());
    }

    // ZXing 1.4 gives up on 144x144 at 4 px per module; libdmtx reads it.
    void libdmtxIsTheSecondOpinion()
    {
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = 23;
        param.moduleSize = fittingModuleSize(param);
        QCOMPARE(symbolPixelsPerModule(param.moduleSize, 23, 22), 4);
        const MarkerResult result = renderMarker(QStringLiteral("10AB20"), param);
        QCOMPARE(int(result.status), int(MarkerStatus::Ok));
        QCOMPARE(int(result.reader), int(MarkerReadBack::Dmtx));
    }

    void damagedSymbolDoesNotRead()
    {
        const CodeParam param = CodeParam::groundDefaults();
        QImage image = composed(QStringLiteral("12"), param);
        QVERIFY(readBackMarker(image, 36, true).found);
        // Paint over the symbol's finder corner and half of its data.
        QPainter painter(&image);
        painter.fillRect(QRect(415, 415, 504, 300), Qt::black);
        painter.end();
        QVERIFY(!readBackMarker(image, 36, true).found);
        QVERIFY(!readBackMarker(QImage(), 36, true).found);
    }

    void reducedScaleKeepsThreePixelsPerModule_data()
    {
        QTest::addColumn<int>("pixelsPerModule");
        QTest::addColumn<int>("factor");
        QTest::newRow("ground defaults") << 36 << 12;
        QTest::newRow("44x44 defaults") << 14 << 4;
        QTest::newRow("just two") << 6 << 2;
        QTest::newRow("five stays full size") << 5 << 1;
        QTest::newRow("four stays full size") << 4 << 1;
    }
    void reducedScaleKeepsThreePixelsPerModule()
    {
        QFETCH(int, pixelsPerModule);
        QFETCH(int, factor);
        QCOMPARE(readBackFactor(pixelsPerModule), factor);
        QVERIFY(pixelsPerModule / readBackFactor(pixelsPerModule) >= 3 || factor == 1);
    }

    // The benchmark's switch decodes nothing and keeps the same pixels.
    void readBackOffKeepsPixels()
    {
        const CodeParam param = CodeParam::groundDefaults();
        const MarkerResult on = renderMarker(QStringLiteral("7AB7"), param);
        const MarkerResult off = renderMarker(QStringLiteral("7AB7"), param, MarkerCanvas(),
                                              ReadBackMode::Off);
        QVERIFY(on.readBack);
        QVERIFY(!off.readBack);
        QCOMPARE(int(off.status), int(MarkerStatus::Ok));
        QVERIFY(on.image == off.image);
    }
};

QIRA_TEST_MAIN(TestMarkerReadBack)
#include "tst_markerreadback.moc"
