// SPDX-License-Identifier: Apache-2.0
// The grey canvas with its backdrop drawn once per style gives exactly the
// pixels of the marker painted whole, for every kind of style.
#include "testmain.h"
#include "symbolsizerows.h"

#include <QThreadPool>

#include <cmath>
#include <functional>

#include "core/symbol/capacity.h"
#include "core/render/markerdrawer.h"
#include "core/png/markerpng.h"
#include "core/render/markerrenderer.h"
#include "referencemarker.h"
#include "core/stream/renderstream.h"
#include "core/symbol/symbolencoder.h"

// Draws markers by each route the tests reach (a one-off composition, a drawer kept between
// markers, a renderer with its PNG, and a stream on a thread pool) and compares the grey result
// with a separately painted reference. Both sides get their symbol from encodeSymbol, so a
// mismatch points to the composing rather than the encoding. The comparison comes back as text
// that is empty on equality, which lets a failing row print the place of the first wrong pixel.
// The metatype declarations let data rows carry whole styles and canvases.
Q_DECLARE_METATYPE(CodeParam)
Q_DECLARE_METATYPE(MarkerCanvas)

namespace {

// Empty when `grey` holds exactly the reference's pixels, else where not.
QString difference(const QImage &grey, const QImage &reference)
{
    // The loop below reads one byte per pixel, so another format must stop here. A null image ends
    // here too, reported as format 0.
    if (grey.format() != QImage::Format_Grayscale8)
        return QStringLiteral("format %1").arg(grey.format());
    // The loop runs over the reference's width and height but also indexes the grey rows with
    // them; a smaller grey image would be read past its end.
    if (grey.size() != reference.size())
        return QStringLiteral("size %1x%2").arg(grey.width()).arg(grey.height());
    // Kept in three channels and not turned to grey, so that a coloured pixel in the reference
    // counts as a difference: all three bytes must equal the one grey byte.
    const QImage ref = reference.convertToFormat(QImage::Format_RGB888);
    int count = 0;
    QPoint first;
    for (int y = 0; y < ref.height(); ++y) {
        const uchar *g = grey.constScanLine(y);
        const uchar *r = ref.constScanLine(y);
        for (int x = 0; x < ref.width(); ++x, r += 3) {
            if (r[0] != g[x] || r[1] != g[x] || r[2] != g[x]) {
                // The scan goes on after the first hit to get the full count, while the position
                // stays that of the topmost row's leftmost wrong pixel.
                if (count++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, first at %2,%3").arg(count).arg(first.x()).arg(first.y());
}

QImage reference(const QString &code, const CodeParam &param, const MarkerCanvas &canvas)
{
    // Must be worked out just as in composed(), or the two symbols would differ in size before any
    // drawing is compared.
    const int ppm = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, canvas.pixelsPerMm);
    return referenceMarker(code, encodeSymbol(code.toUtf8(), param.encodeFormat, ppm).image,
                           param, canvas);
}

QImage composed(const QString &code, const CodeParam &param, const MarkerCanvas &canvas)
{
    const int ppm = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, canvas.pixelsPerMm);
    return composeMarker(code, encodeSymbol(code.toUtf8(), param.encodeFormat, ppm).image, param,
                         canvas);
}

// The longest run of digits and letters the size holds whose caption shows whole.
QString longestFitting(const CodeParam &param)
{
    QString code;
    // Each round adds four characters and uses six of the limit: a limit of 12 gives two rounds,
    // "10QR11QR". The modulo keeps the number at two digits, 10 to 99, so every round adds the
    // same length.
    for (int i = 0; (i + 1) * 6 <= symbolCapacityLimit(param.encodeFormat); ++i)
        code += QStringLiteral("%1QR").arg(10 + i % 90);
    // Shortens from the end until the caption fits the default canvas, the one the reference is
    // painted on. It stops at one character without checking that one.
    while (code.size() > 1 && !checkMarkerFit(code, param, MarkerCanvas()).fits())
        code.chop(1);
    return code;
}

} // namespace

class TestMarkerPixels : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheWholeMarkersPixels_data()
    {
        QTest::addColumn<CodeParam>("param");
        QTest::addColumn<MarkerCanvas>("canvas");
        QTest::addColumn<QString>("code");
        const CodeParam ground = CodeParam::groundDefaults();
        const CodeParam rack = CodeParam::rackDefaults();
        const MarkerCanvas usual;
        // Takes the style by value, so a row's change never reaches the next row's starting style.
        const auto with = [](CodeParam p, const std::function<void(CodeParam &)> &change) {
            change(p);
            return p;
        };
        QTest::newRow("ground") << ground << usual << QStringLiteral("1000AB2000");
        QTest::newRow("rack") << rack << usual << QStringLiteral("0012003400");
        for (int scheme : {0, 1}) {
            const QByteArray s = scheme ? "black ground" : "white ground";
            // The scheme is set before the row's own change, and both act on a fresh copy of the
            // ground style.
            const auto styled = [&](const std::function<void(CodeParam &)> &change) {
                return with(ground, [&](CodeParam &p) {
                    p.backgroundColor = scheme;
                    change(p);
                });
            };
            QTest::addRow("%s, no small circles", s.constData())
                << styled([](CodeParam &p) { p.useSmallCircle = false; }) << usual << QStringLiteral("7");
            QTest::addRow("%s, inner dots", s.constData())
                << styled([](CodeParam &p) { p.useInnerCircle = true; }) << usual << QStringLiteral("42");
            QTest::addRow("%s, dots without circles", s.constData())
                << styled([](CodeParam &p) { p.useSmallCircle = false; p.useInnerCircle = true; })
                << usual << QStringLiteral("42");
            QTest::addRow("%s, no axis labels", s.constData())
                << styled([](CodeParam &p) { p.printAxis = false; }) << usual << QStringLiteral("123");
            QTest::addRow("%s, no assist lines", s.constData())
                << styled([](CodeParam &p) { p.assistLineLength = 0; }) << usual << QStringLiteral("999");
            QTest::addRow("%s, long lines through the caption", s.constData())
                << styled([](CodeParam &p) { p.assistLineLength = 30; }) << usual << QStringLiteral("8888888888");
            QTest::addRow("%s, circles into the caption box", s.constData())
                << styled([](CodeParam &p) { p.bigCircleDia = 60; p.smallCircleLocation = 27; p.smallCircleDia = 9; })
                << usual << QStringLiteral("5555");
            QTest::addRow("%s, big caption", s.constData())
                << styled([](CodeParam &p) { p.textFontSize = 40; }) << usual << QStringLiteral("ABCDEFGH");
            // The four characters are twelve bytes in UTF-8, and the symbol encodes those bytes
            // while the caption draws the characters.
            QTest::addRow("%s, Chinese caption", s.constData())
                << styled([](CodeParam &p) { p.encodeFormat = 6; p.moduleSize = 24; }) << usual
                << QStringLiteral("货架一号");
            QTest::addRow("%s, symbol over the whole canvas", s.constData())
                << styled([](CodeParam &p) { p.moduleSize = 120; }) << usual << QStringLiteral("12");
            QTest::addRow("%s, symbol wider than the canvas", s.constData())
                << styled([](CodeParam &p) { p.moduleSize = 200; p.encodeFormat = 24; }) << usual
                << QStringLiteral("12");
        }
        // The centre lies off the middle (500.5, 388.5), so drawing that assumes symmetry would
        // show. Grey rows of 1001 pixels are padded to 1004 bytes, which catches code that takes
        // rows as contiguous.
        MarkerCanvas odd;
        odd.width = 1001;
        odd.height = 777;
        odd.centerX = 480;
        odd.centerY = 400;
        odd.pixelsPerMm = 17;
        QTest::newRow("odd canvas") << ground << odd << QStringLiteral("31415926");
        MarkerCanvas narrow;
        narrow.width = 500;
        narrow.height = 60;
        narrow.centerX = 250;
        narrow.centerY = 30;
        QTest::newRow("canvas lower than the caption box") << ground << narrow << QStringLiteral("77");
    }
    void drawsTheWholeMarkersPixels()
    {
        QFETCH(CodeParam, param);
        QFETCH(MarkerCanvas, canvas);
        QFETCH(QString, code);
        const QImage expected = reference(code, param, canvas);
        QVERIFY(!expected.isNull());
        const QString diff = difference(composed(code, param, canvas), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // One canvas kept from marker to marker: nothing of the one before stays,
    // a longer caption before a shorter one, a symbol of another size before.
    void aKeptCanvasShowsOnlyTheLastMarker_data()
    {
        QTest::addColumn<int>("backgroundColor");
        QTest::newRow("white ground") << 0;
        QTest::newRow("black ground") << 1;
    }
    void aKeptCanvasShowsOnlyTheLastMarker()
    {
        QFETCH(int, backgroundColor);
        CodeParam param = CodeParam::groundDefaults();
        param.backgroundColor = backgroundColor;
        const MarkerCanvas canvas;
        MarkerDrawer drawer(std::make_shared<const MarkerBackdrop>(param, canvas));
        // reference() uses canvas.pixelsPerMm where 22 is written here; both must give the same
        // module size for the comparisons to match.
        const int ppm = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, 22);
        // The QVERIFY leaves only the lambda: a failed draw is recorded, and the test goes on to
        // its next check.
        const auto draw = [&](const QString &code, int format, int pixelsPerModule) {
            QVERIFY(drawer.draw(code, encodeSymbol(code.toUtf8(), format, pixelsPerModule).image));
        };
        draw(QStringLiteral("8888888888"), param.encodeFormat, ppm);
        draw(QStringLiteral("1"), param.encodeFormat, ppm);
        QVERIFY(drawer.backdropRowsHold());
        QString diff = difference(drawer.canvas(), reference(QStringLiteral("1"), param, canvas));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        // A bigger symbol, then the style's again: the bigger one's edge goes.
        draw(QStringLiteral("22"), param.encodeFormat + 4, ppm + 3);
        // The bigger symbol turns this false, and the next symbol of the style's own size must
        // turn it true again.
        QVERIFY(!drawer.backdropRowsHold());
        const QImage held = drawer.canvas();   // kept: the next draw must not write into it
        draw(QStringLiteral("33"), param.encodeFormat, ppm);
        QVERIFY(drawer.backdropRowsHold());
        diff = difference(drawer.canvas(), reference(QStringLiteral("33"), param, canvas));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Only the symbol takes the bigger format. The reference is still painted with the
        // unchanged style, because the drawer's backdrop was made from that one.
        CodeParam bigger = param;
        bigger.encodeFormat += 4;
        const QImage biggerExpected = referenceMarker(
            QStringLiteral("22"),
            encodeSymbol("22", bigger.encodeFormat, ppm + 3).image, param, canvas);
        // Compared only now, after "33" was drawn, so a draw that wrote into the shared pixels
        // would show here.
        diff = difference(held, biggerExpected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Every size in both schemes with the longest value that fits, drawn by
    // one renderer after another value and through the stream's PNG.
    void everySizeThroughRendererAndStream_data() { addSymbolSizeSchemeRows(); }
    void everySizeThroughRendererAndStream()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, backgroundColor);
        CodeParam param = styleOfRow(encodeFormat, backgroundColor);
        const QString code = longestFitting(param);
        const QImage expected = reference(code, param, MarkerCanvas());

        MarkerRenderer renderer(param);
        // Gives the renderer a marker to leave traces of; the result checked is the second one.
        QVERIFY(renderer.render(QStringLiteral("9")).ok());
        const MarkerResult result = renderer.render(code);
        QVERIFY2(result.ok(), qPrintable(QStringLiteral("status %1").arg(int(result.status))));
        QString diff = difference(result.image, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        const QByteArray png = renderer.png();
        // Data that fails to decode gives a null image, which difference() reports as a format
        // mismatch.
        diff = difference(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_Grayscale8), expected);
        QVERIFY2(diff.isEmpty(), qPrintable("libpng: " + diff));

        QThreadPool pool;
        pool.setMaxThreadCount(2);
        // Declared after the pool, so it is destroyed first, while the pool it was given still
        // exists.
        RenderStream stream(param, MarkerCanvas(), {0, &pool, ReadBackMode::On, std::nullopt, true});
        MarkerPlacement first;
        first.value = QStringLiteral("9");
        MarkerPlacement second;
        second.value = code;
        stream.push(first);
        stream.push(second);
        // Drops the "9". Results must come out in the order pushed, even with two threads at work,
        // so the next one taken has to be the long value.
        stream.takeFront();
        const RenderStream::Item item = stream.takeFront();
        QVERIFY(item.result.ok());
        // Checks the pixels decoded from the PNG bytes the stream hands out, not an image held in
        // memory.
        diff = difference(MarkerPng::decode(item.marker.png, QImage::Format_Grayscale8), expected);
        QVERIFY2(diff.isEmpty(), qPrintable("stream: " + diff));
    }
};

// The .moc include has to follow the class, since a Q_OBJECT class defined in a .cpp gets its
// meta-object code from there.
QIRA_TEST_MAIN(TestMarkerPixels)
#include "tst_markerpixels.moc"
