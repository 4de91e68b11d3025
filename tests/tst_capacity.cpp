// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"

#include "core/symbol/capacity.h"
#include "core/render/markerrenderer.h"

// Capacity estimate, size limits and pixels per module.
class TestCapacity : public QObject
{
    Q_OBJECT
private slots:
    void estimate_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("estimate");
        QTest::newRow("eight digits") << QStringLiteral("12345678") << 8;
        QTest::newRow("A1") << QStringLiteral("A1") << 3;
        QTest::newRow("one CJK char") << QStringLiteral("码") << 6;
        QTest::newRow("CJK range start") << QStringLiteral("\u4E00") << 6;
        QTest::newRow("CJK range end") << QStringLiteral("\u9FA5") << 6;
        QTest::newRow("just past CJK range") << QStringLiteral("\u9FA6") << 2;
        QTest::newRow("space") << QStringLiteral(" ") << 2;
        QTest::newRow("x") << QStringLiteral("x") << 2;
        QTest::newRow("grid code") << QStringLiteral("1000AB20") << 10;
        QTest::newRow("Arabic-Indic digit counts as digit") << QStringLiteral("\u0663") << 1;
        QTest::newRow("surrogate pair is two units") << QStringLiteral("\U0001F600") << 4;
        QTest::newRow("empty") << QString() << 0;
    }
    void estimate()
    {
        QFETCH(QString, code);
        QFETCH(int, estimate);
        QCOMPARE(capacityEstimate(code), estimate);
    }

    // The trace lists what the estimate counted above a digit, in order.
    void extras()
    {
        QVector<CapacityExtra> extras;
        QCOMPARE(capacityEstimate(QStringLiteral("1A码2 "), &extras), 1 + 2 + 6 + 1 + 2);
        QCOMPARE(extras.size(), 3);
        QCOMPARE(extras.at(0).character, QChar('A'));
        QVERIFY(!extras.at(0).cjk);
        QCOMPARE(extras.at(1).character, QChar(0x7801));
        QVERIFY(extras.at(1).cjk);
        QCOMPARE(extras.at(2).character, QChar(' '));
        QVERIFY(!extras.at(2).cjk);
    }

    void limit_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("limit");
        QTest::newRow("10x10") << 0 << 6;
        QTest::newRow("12x12") << 1 << 10;
        QTest::newRow("14x14") << 2 << 16;
        QTest::newRow("22x22") << 6 << 60;
        QTest::newRow("24x24") << 7 << 72;
        QTest::newRow("26x26") << 8 << 88;
        QTest::newRow("144x144") << 23 << 3116;
        QTest::newRow("8x18") << 24 << 10;
        QTest::newRow("12x36") << 27 << 44;
        QTest::newRow("16x48") << 29 << 98;
        QTest::newRow("unknown 30") << 30 << -1;
        QTest::newRow("unknown -2") << -2 << -1;
    }
    void limit()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, limit);
        QCOMPARE(symbolCapacityLimit(encodeFormat), limit);
    }

    // The refusal boundary as the renderer applies it: equal to the limit passes.
    void boundary_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        const int ok = int(MarkerStatus::Ok);
        const int over = int(MarkerStatus::OverCapacity);
        QTest::newRow("14x14 16 digits") << 2 << QString(16, QLatin1Char('7')) << ok;
        QTest::newRow("14x14 17 digits") << 2 << QString(17, QLatin1Char('7')) << over;
        // Passes the estimate and encodes; only its caption is too long to show.
        QTest::newRow("24x24 72 digits") << 7 << QString(72, QLatin1Char('3'))
                                         << int(MarkerStatus::CaptionNotWhole);
        QTest::newRow("24x24 73 digits") << 7 << QString(73, QLatin1Char('3')) << over;
        // The estimate lets one CJK char into 10x10, but its three UTF-8 bytes
        // take six codewords of the three there are.
        QTest::newRow("10x10 one CJK char passes, then fails to encode")
            << 0 << QStringLiteral("码") << int(MarkerStatus::EncodingFailed);
        QTest::newRow("16x16 one CJK char") << 3 << QStringLiteral("码") << ok;
        QTest::newRow("10x10 CJK char plus digit") << 0 << QStringLiteral("码1") << over;
        QTest::newRow("spaces are not empty") << 2 << QStringLiteral("   ") << ok;
    }
    void boundary()
    {
        QFETCH(int, encodeFormat);
        QFETCH(QString, code);
        QFETCH(int, status);
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = encodeFormat;
        const MarkerResult result = renderMarker(code, param);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.estimate, capacityEstimate(code));
    }

    void pixelsPerModule_data()
    {
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("pixels");
        QTest::newRow("ground defaults 14x14") << 23 << 2 << 36;
        QTest::newRow("rack defaults 10x10") << 23 << 0 << 50;
        QTest::newRow("48x48 divides by 36, not 48") << 23 << 13 << 14;
        QTest::newRow("8x18 divides by 58") << 23 << 24 << 8;
        QTest::newRow("144x144 at 1 mm is 0") << 1 << 23 << 0;
        QTest::newRow("1000 mm 10x10") << 1000 << 0 << 2200;
        QTest::newRow("unknown size") << 23 << 31 << 0;
    }
    void pixelsPerModule()
    {
        QFETCH(int, moduleSize);
        QFETCH(int, encodeFormat);
        QFETCH(int, pixels);
        QCOMPARE(symbolPixelsPerModule(moduleSize, encodeFormat, 22), pixels);
    }

    void modules()
    {
        QCOMPARE(symbolModules(0), QSize(10, 10));
        QCOMPARE(symbolModules(23), QSize(144, 144));
        QCOMPARE(symbolModules(24), QSize(18, 8));   // 8 rows x 18 columns
        QCOMPARE(symbolModules(29), QSize(48, 16));
        QVERIFY(!symbolModules(30).isValid());
    }
};

QIRA_TEST_MAIN(TestCapacity)
#include "tst_capacity.moc"
