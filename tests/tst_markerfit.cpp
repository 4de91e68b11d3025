// SPDX-License-Identifier: Apache-2.0
// Layout findings: what keeps a marker from reading or hides part of its
// caption, with the largest module and caption sizes that would fit.
#include "testmain.h"

#include "markerdecoder.h"
#include "core/render/markerfit.h"
#include "core/render/markerrenderer.h"
#include "core/symbol/symbolencoder.h"

Q_DECLARE_METATYPE(CodeParam)

namespace {

CodeParam captionUnderSymbol()
{
    CodeParam p = CodeParam::groundDefaults();
    p.encodeFormat = 0;
    p.bigCircleDia = 90;
    p.moduleSize = 50;
    p.useSmallCircle = false;
    p.assistLineLength = 0;
    p.printAxis = false;
    return p;
}

} // namespace

class TestMarkerFit : public QObject
{
    Q_OBJECT

private slots:
    void findings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<CodeParam>("param");
        QTest::addColumn<int>("findings");
        QTest::addColumn<int>("status");
        const int unreadable = int(MarkerStatus::Unreadable);
        const int captionNotWhole = int(MarkerStatus::CaptionNotWhole);
        const CodeParam ground = CodeParam::groundDefaults();

        QTest::newRow("ground defaults fit") << "12" << ground << 0 << int(MarkerStatus::Ok);
        QTest::newRow("rack defaults fit") << "100" << CodeParam::rackDefaults() << 0
                                           << int(MarkerStatus::Ok);

        CodeParam p = ground;
        p.moduleSize = 27;   // 14x14 at 42 px per module: 588 px, corners past the circle
        QTest::newRow("module size too large") << "12" << p << int(MarkerFit::SymbolOutsideCircle)
                                               << unreadable;
        p = ground;
        p.smallCircleLocation = 10;   // centres 220 px from the middle, radius 121
        QTest::newRow("small circles placed inward")
            << "12" << p << int(MarkerFit::SmallCircleInQuietZone) << unreadable;
        p.useSmallCircle = false;
        QTest::newRow("inward circles not drawn") << "12" << p << 0 << int(MarkerStatus::Ok);
        p = ground;
        p.assistLineLength = 18;   // 396 px from the edge: past the quiet zone's 379
        QTest::newRow("assist lines too long")
            << "12" << p << int(MarkerFit::AssistLineInQuietZone) << unreadable;

        // A 10x10 symbol of 1100 px in a circle larger than the canvas: it
        // reads, but its quiet zone reaches down over the caption (nothing
        // else is drawn near it).
        p = captionUnderSymbol();
        QTest::newRow("caption grown into the symbol")
            << "12" << p << int(MarkerFit::CaptionInQuietZone) << captionNotWhole;

        p = ground;
        p.textFontSize = 100;
        QTest::newRow("oversized caption")
            << "12000AB3000" << p << int(MarkerFit::CaptionCut | MarkerFit::AxisLabelCut)
            << captionNotWhole;
        p.printAxis = false;
        QTest::newRow("oversized caption without axes")
            << "12000AB3000" << p << int(MarkerFit::CaptionCut) << captionNotWhole;
        p = ground;
        p.encodeFormat = 7;
        QTest::newRow("value too long for the caption")
            << "123456789012345678901234" << p << int(MarkerFit::CaptionCut) << captionNotWhole;
        p = ground;
        p.textFontSize = 60;   // "X+" runs off the right edge, "+" cut to a "-"
        QTest::newRow("axis label cut") << "12" << p << int(MarkerFit::AxisLabelCut)
                                        << captionNotWhole;
        p.printAxis = false;
        QTest::newRow("no axis labels to cut") << "12" << p << 0 << int(MarkerStatus::Ok);
    }
    void findings()
    {
        QFETCH(QString, code);
        QFETCH(CodeParam, param);
        QFETCH(int, findings);
        QFETCH(int, status);
        const MarkerFit fit = checkMarkerFit(code, param, MarkerCanvas());
        QCOMPARE(fit.findings, findings);
        const MarkerResult result = renderMarker(code, param);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.fit.findings, findings);
        QCOMPARE(result.image.isNull(), findings != 0);

        // Each hint is the largest value that clears what it is about.
        if (findings & (MarkerFit::symbolFindings | MarkerFit::CaptionInQuietZone)) {
            QVERIFY(fit.largestModuleSize > 0 && fit.largestModuleSize < param.moduleSize);
            CodeParam smaller = param;
            smaller.moduleSize = fit.largestModuleSize;
            const int rest = checkMarkerFit(code, smaller, MarkerCanvas()).findings;
            QCOMPARE(rest & (MarkerFit::symbolFindings | MarkerFit::CaptionInQuietZone), 0);
            smaller.moduleSize = fit.largestModuleSize + 1;
            QVERIFY(checkMarkerFit(code, smaller, MarkerCanvas()).findings
                    & (MarkerFit::symbolFindings | MarkerFit::CaptionInQuietZone));
        } else {
            QCOMPARE(fit.largestModuleSize, 0);
        }
        if (findings & (MarkerFit::CaptionCut | MarkerFit::AxisLabelCut)) {
            QVERIFY(fit.largestCaptionSize > 0 && fit.largestCaptionSize < param.textFontSize);
            CodeParam smaller = param;
            smaller.textFontSize = fit.largestCaptionSize;
            QCOMPARE(checkMarkerFit(code, smaller, MarkerCanvas()).findings, 0);
            QCOMPARE(int(renderMarker(code, smaller).status), int(MarkerStatus::Ok));
            smaller.textFontSize = fit.largestCaptionSize + 1;
            QVERIFY(!checkMarkerFit(code, smaller, MarkerCanvas()).fits());
        }
    }

    // The refused caption really is hidden in part: under the symbol or in
    // the quiet zone, whose colour it is drawn in, while the symbol reads.
    void captionUnderQuietZoneReadsButHides()
    {
        const CodeParam param = captionUnderSymbol();
        const EncodedSymbol symbol = encodeSymbol("12", 0, 110);
        const QImage image = composeMarker(QStringLiteral("12"), symbol.image, param, MarkerCanvas());
        QCOMPARE(decodeMarker(image).bytes, QByteArray("12"));
        const QRect quiet = symbolQuietZone(MarkerCanvas(), 1100, 1100, 110);
        QVERIFY(quiet.bottom() >= 1244);   // the caption box starts at row 1244
    }

    // The dialog knows no value: it checks what does not depend on one.
    void withoutValue_data()
    {
        QTest::addColumn<int>("textFontSize");
        QTest::addColumn<bool>("printAxis");
        QTest::addColumn<int>("findings");
        QTest::newRow("defaults") << 46 << true << 0;
        QTest::newRow("axis label too large") << 60 << true << int(MarkerFit::AxisLabelCut);
        QTest::newRow("too tall for the box") << 90 << false << int(MarkerFit::CaptionCut);
    }
    void withoutValue()
    {
        QFETCH(int, textFontSize);
        QFETCH(bool, printAxis);
        QFETCH(int, findings);
        CodeParam param = CodeParam::groundDefaults();
        param.textFontSize = textFontSize;
        param.printAxis = printAxis;
        QCOMPARE(checkMarkerFit(QString(), param, MarkerCanvas()).findings, findings);
    }
};

QIRA_TEST_MAIN(TestMarkerFit)
#include "tst_markerfit.moc"
