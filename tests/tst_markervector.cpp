// SPDX-License-Identifier: Apache-2.0
// The vector marker covers the raster marker's pixels: modules exactly,
// circles and lines within a pixel, text where drawText puts it; and its PDF
// content and SVG file draw the same.
#include "testmain.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "core/symbol/capacity.h"
#include "markerdecoder.h"
#include "core/render/markerrenderer.h"
#include "core/vector/markervector.h"
#include "core/vector/markervectorwriters.h"
#include "core/verify/pdfrender.h"
#include "core/symbol/symbolencoder.h"

// Draws one marker by two routes, the renderer's raster image and the vector shapes painted into
// an image, and compares them byte by byte. A marker comes in two parts, a style that takes no
// code and a value that does, and the value is drawn over the style. The PDF and SVG tests run on
// the same rows as the raster comparison but measure against the painted vector image, so they
// rely on coversTheRasterMarker to tie that image to the raster. The pixel helpers index scan
// lines directly, so they need images of one byte a pixel; renderer output goes through
// greyAtThreshold first.
Q_DECLARE_METATYPE(CodeParam)
Q_DECLARE_METATYPE(MarkerCanvas)

namespace {

// The style goes first, since the value is drawn on top of it; without a value the result is the
// bare style, which callers subtract to find the caption's ink.
QImage rasterised(const MarkerStyleVector &style, const MarkerValueVector *value = nullptr)
{
    QImage image(style.canvas, QImage::Format_Grayscale8);
    // A fill that is neither 0 nor 255, so a pixel the shapes leave unpainted differs from both
    // black and white in the exact comparisons.
    image.fill(Qt::gray);
    QPainter painter(&image);
    paintMarkerVector(painter, style);
    if (value)
        paintMarkerVector(painter, *value);
    return image;
}

// Pixels differing from `other` (0 or 128 threshold alike), as their box.
QRect differenceBox(const QImage &a, const QImage &b, const QRect &within)
{
    // Starts null and grows by one pixel at a time: differences at 3,4 and 7,5 give 3,4 5x2. With
    // no difference it stays null, which boxesAgree refuses. `within` must lie inside both images,
    // as the scan lines are read without a bounds check.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if ((a.constScanLine(y)[x] >= 128) != (b.constScanLine(y)[x] >= 128))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Compares the bytes themselves, not their side of 128 as differenceBox does, so 200 against 255
// counts here. Antialiased input therefore has to be thresholded beforehand.
int differingPixels(const QImage &a, const QImage &b, const QRect &within)
{
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += a.constScanLine(y)[x] != b.constScanLine(y)[x];
    return count;
}

// Empty when every pixel where the two differ has, one pixel away at most,
// a pixel of the other image with its value: edges apart by a pixel at most.
QString edgesApart(const QImage &vector, const QImage &raster, const QVector<QRect> &skip)
{
    const QRect whole = raster.rect();
    // Looks through the 3x3 pixels around x,y, clipped at the image's border, for exactly the
    // value v. The bounds come from the raster, so both images must have the same size.
    const auto near = [&](const QImage &img, int x, int y, uchar v) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (whole.contains(x + dx, y + dy) && img.constScanLine(y + dy)[x + dx] == v)
                    return true;
        return false;
    };
    int count = 0;
    QPoint first;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const uchar v = vector.constScanLine(y)[x];
            const uchar r = raster.constScanLine(y)[x];
            // Equal pixels and those in a skipped box are passed over before the costlier
            // neighbour search.
            if (v == r || std::any_of(skip.begin(), skip.end(),
                                      [&](const QRect &s) { return s.contains(x, y); }))
                continue;
            // Both directions are needed: one alone would let a stray dot or a gap in just one of
            // the images through. Black ending at x=9 in one image and x=10 in the other passes;
            // ending at x=9 and x=11 fails, as pixel 10 is white in the first and has only black
            // around it in the second.
            if (!near(raster, x, y, v) || !near(vector, x, y, r)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    return count ? QStringLiteral("%1 pixels off by more than one, first at %2,%3")
                       .arg(count).arg(first.x()).arg(first.y())
                 : QString();
}

QRect glyphBox(const QVector<VectorShape> &shapes)
{
    QRectF box;
    // Each path is relative to its own `at`, so it is moved there before the boxes are joined. The
    // union stays in fractions and is rounded outwards once at the end: 10.2 to 14.6 becomes 10 to
    // 15, so no partly covered pixel falls outside.
    for (const VectorShape &s : shapes)
        box |= s.path.boundingRect().translated(s.at);
    return box.toAlignedRect();
}

QString boxText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Each edge of `a` within `tolerance` of `b`'s.
bool boxesAgree(const QRect &a, const QRect &b, int tolerance)
{
    // Empty boxes are refused first; otherwise text missing from both drawings would count as
    // agreement.
    return !a.isEmpty() && !b.isEmpty() && std::abs(a.left() - b.left()) <= tolerance
        && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// Brings a renderer's antialiased or coloured output to the two values the exact comparisons
// expect: 127 becomes 0 and 128 becomes 255.
QImage greyAtThreshold(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = row[x] >= 128 ? 255 : 0;
    }
    return grey;
}

// Takes the parameters by value, so the caller's copy stays as it was and one base can serve many
// rows.
CodeParam with(CodeParam p, const std::function<void(CodeParam &)> &change)
{
    change(p);
    return p;
}

// A PDF of one page a point a canvas pixel: the style as a form, the value
// on it, both under the `cm` a sink puts in front (y up).
QByteArray onePagePdf(const QSize &canvas, const QByteArray &style, const QByteArray &value)
{
    const QByteArray box = "[0 0 " + QByteArray::number(canvas.width()) + ' '
        + QByteArray::number(canvas.height()) + ']';
    QByteArray pdf = "%PDF-1.4\n";
    QVector<int> offsets;
    // An object's number is its place in the order of calls, because the offset is appended before
    // the size is read. The references in the bodies, such as 4 0 R for the page content and 5 0 R
    // for the form, are written by hand and hold only while the five calls keep their order.
    const auto object = [&](const QByteArray &body) {
        // Taken before the object's header is written, as the xref table must point at the first
        // byte of "N 0 obj".
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // The matrix maps y to height - y, so with a height of 1334 canvas row 100 lands at 1234
    // points from the bottom. The value stands before the closing Q and so is flipped along with
    // the form; after the Q it would be upside down.
    const QByteArray page = "q 1 0 0 -1 0 " + QByteArray::number(canvas.height()) + " cm /S Do\n"
        + value + "Q\n";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Contents 4 0 R"
           " /Resources << /XObject << /S 5 0 R >> >> >>");
    object("<< /Length " + QByteArray::number(page.size()) + " >>\nstream\n" + page
           + "\nendstream");
    object("<< /Type /XObject /Subtype /Form /BBox " + box + " /Length "
           + QByteArray::number(style.size()) + " >>\nstream\n" + style + "\nendstream");
    const int xref = pdf.size();
    // Entry 0 is the head of the free list, so five objects make a table of six. Each entry must
    // be exactly 20 bytes long, hence the ten padded digits and the space before the line break.
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (int o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

int deflated(const QByteArray &content)
{
    // Of the 6, two bytes are the zlib header and four the Adler-32 checksum; what remains is the
    // length of the bare deflate data.
    return qCompress(content, 9).size() - 4 - 6;   // length prefix, zlib header and check
}

} // namespace

class TestMarkerVector : public QObject
{
    Q_OBJECT

private:
    // The rows shared by three tests through their _data slots. It is no slot itself, so Qt Test
    // does not run it as a test. The columns of CodeParam and MarkerCanvas need the metatype
    // declarations at the top.
    void styles()
    {
        QTest::addColumn<CodeParam>("param");
        QTest::addColumn<QString>("code");
        QTest::addColumn<MarkerCanvas>("canvas");
        const CodeParam ground = CodeParam::groundDefaults();
        const MarkerCanvas usual;
        QTest::newRow("ground defaults") << ground << QStringLiteral("1000AB2000") << usual;
        QTest::newRow("rack defaults") << CodeParam::rackDefaults() << QStringLiteral("004711") << usual;
        QTest::newRow("black ground")
            << with(ground, [](CodeParam &p) { p.backgroundColor = 1; }) << QStringLiteral("31415") << usual;
        QTest::newRow("white ground, no small circles")
            << with(ground, [](CodeParam &p) { p.useSmallCircle = false; }) << QStringLiteral("7") << usual;
        QTest::newRow("white ground, inner dots")
            << with(ground, [](CodeParam &p) { p.useInnerCircle = true; }) << QStringLiteral("42") << usual;
        QTest::newRow("black ground, inner dots, no axis labels")
            << with(ground, [](CodeParam &p) {
                   p.backgroundColor = 1;
                   p.useInnerCircle = true;
                   p.printAxis = false;
               })
            << QStringLiteral("2718") << usual;
        QTest::newRow("22x22 symbol")
            << with(ground, [](CodeParam &p) { p.encodeFormat = 6; p.moduleSize = 24; })
            << QStringLiteral("货架一号") << usual;
        QTest::newRow("10x10 symbol, long lines")
            << with(ground, [](CodeParam &p) { p.encodeFormat = 0; p.assistLineLength = 12; })
            << QStringLiteral("900") << usual;
        QTest::newRow("no assist lines, small caption")
            << with(ground, [](CodeParam &p) { p.assistLineLength = 0; p.textFontSize = 30; })
            << QStringLiteral("8080") << usual;
        // Unequal sides and a centre off the middle (480,400 where the middle is about 500,388),
        // so width taken for height, or the middle taken for the centre, would show.
        MarkerCanvas odd;
        odd.width = 1001;
        odd.height = 777;
        odd.centerX = 480;
        odd.centerY = 400;
        odd.pixelsPerMm = 17;
        QTest::newRow("odd canvas")
            << with(ground, [](CodeParam &p) { p.bigCircleDia = 40; p.smallCircleLocation = 17; })
            << QStringLiteral("31415926") << odd;
    }

private slots:
    void coversTheRasterMarker_data() { styles(); }
    // Three comparisons of falling strictness: the symbol byte for byte, circles and lines by
    // edgesApart, and the caption by the box of its ink. The axis labels are left out here and
    // have a test of their own.
    void coversTheRasterMarker()
    {
        QFETCH(CodeParam, param);
        QFETCH(QString, code);
        QFETCH(MarkerCanvas, canvas);
        const MarkerResult raster = renderMarker(code, param, canvas);
        QVERIFY(raster.ok());
        const MarkerStyleVector style = markerStyleVector(param, canvas);
        const MarkerValueVector value = markerValueVector(code, param, canvas);
        QVERIFY(!value.isNull());
        const QImage vector = rasterised(style, &value);

        // The symbol's place, every module edge where the PNG has it.
        const QRect place = value.symbol.place;
        QCOMPARE(place.size(), QSize(raster.symbolWidth, raster.symbolHeight));
        QCOMPARE(differingPixels(vector, raster.image, place), 0);

        // Circles and lines a pixel apart at most, text aside.
        const QVector<VectorShape> &shapes = style.shapes;
        QVector<VectorShape> axisGlyphs;
        // Glyphs are picked out of the style because edgesApart would judge them by single pixels,
        // while text is only held to its ink box.
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(axisGlyphs),
                     [](const VectorShape &s) { return s.glyph; });
        QVector<QRect> text;
        // The margin of 3 exceeds the 2 pixels boxesAgree allows, so raster text slightly beside
        // the vector outline still falls inside the skipped box.
        for (const VectorShape &g : axisGlyphs + value.caption)
            text.append(glyphBox({g}).adjusted(-3, -3, 3, 3));
        const QString edges = edgesApart(vector, raster.image, text);
        QVERIFY2(edges.isEmpty(), qPrintable(edges));

        // The caption's ink where the raster's is: the pixels it changes
        // over the style's own drawing.
        const MarkerBackdrop backdrop(param, canvas);
        const QRect captionBox = backdrop.captionArea();
        const QRect rasterInk = differenceBox(raster.image, backdrop.image(), captionBox);
        const QRect vectorInk = differenceBox(vector, rasterised(style), captionBox);
        QVERIFY2(boxesAgree(vectorInk, rasterInk, 2),
                 qPrintable(boxText(vectorInk) + " against " + boxText(rasterInk)));

        const DecodedMarker decoded = decodeMarker(vector);
        QVERIFY(decoded.found);
        QCOMPARE(decoded.bytes, code.toUtf8());
    }

    // "Y+" and "X+" in the ink boxes the raster's axis labels have.
    void axisLabelsWhereDrawTextPutsThem_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("white ground") << 0 << 46;
        QTest::newRow("black ground, smaller") << 1 << 30;
    }
    void axisLabelsWhereDrawTextPutsThem()
    {
        QFETCH(int, scheme);
        QFETCH(int, fontSize);
        CodeParam param = CodeParam::groundDefaults();
        param.backgroundColor = scheme;
        param.textFontSize = fontSize;
        // Differs from param in printAxis alone, so the difference between the two drawings is the
        // labels' ink and nothing else.
        CodeParam bare = param;
        bare.printAxis = false;
        const MarkerCanvas canvas;
        const QImage raster = MarkerBackdrop(param, canvas).image();
        const QImage rasterBare = MarkerBackdrop(bare, canvas).image();
        const QImage vector = rasterised(markerStyleVector(param));
        const QImage vectorBare = rasterised(markerStyleVector(bare));
        // For a canvas of 1334 square these are 667,0 667x333 and 1000,333 333x667. The first ends
        // at row 332 and the second starts at 333, so neither label's ink is counted in the
        // other's area.
        const QRect areas[2] = {QRect(canvas.width / 2, 0, canvas.width / 2, canvas.height / 4),
                                QRect(canvas.width * 3 / 4, canvas.height / 4, canvas.width / 4,
                                      canvas.height / 2)};
        for (const QRect &area : areas) {
            const QRect rasterInk = differenceBox(raster, rasterBare, area);
            const QRect vectorInk = differenceBox(vector, vectorBare, area);
            QVERIFY2(boxesAgree(vectorInk, rasterInk, 2),
                     qPrintable(boxText(vectorInk) + " against " + boxText(rasterInk)));
        }
    }

    // The modules image the renderer already has gives the shapes encoding does.
    void modulesGiveTheEncodedSymbol()
    {
        const CodeParam param = CodeParam::groundDefaults();
        const QString code = QStringLiteral("55501");
        // The ready modules image does not tell how large a module is drawn, so the pixels per
        // module are passed along with it; the encoding overload needs neither.
        const int k = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, 22);
        const SymbolModules modules = encodeModules(code.toUtf8(), param.encodeFormat);
        const MarkerValueVector given = markerValueVector(code, modules.image, k, param);
        const MarkerValueVector encoded = markerValueVector(code, param);
        QCOMPARE(given.symbol.modules, encoded.symbol.modules);
        QCOMPARE(given.symbol.place, encoded.symbol.place);
        QCOMPARE(pdfContent(given), pdfContent(encoded));
        // Merged: fewer rectangles than dark modules.
        int dark = 0;
        for (int y = 0; y < modules.image.height(); ++y)
            for (int x = 0; x < modules.image.width(); ++x)
                dark += modules.image.pixelColor(x, y).red() == 0;
        // Counted in modules, not pixels: three dark modules in a row merged into one 3x1
        // rectangle add 3 to the area but only 1 to the number of rectangles. A merge that
        // swallowed a light module would raise the area above the dark count.
        int area = 0;
        for (const QRect &m : given.symbol.modules)
            area += m.width() * m.height();
        QCOMPARE(area, dark);
        QVERIFY(given.symbol.modules.size() < dark);
    }

    // The same bytes for the same marker whatever the thread's font engine
    // drew before: glyph outlines must not follow the raster's glyph loads.
    void sameBytesWhateverWasDrawnBefore()
    {
        const CodeParam param = CodeParam::groundDefaults();
        const QString code = QStringLiteral("1000AB2000");
        // Both reference outputs have to be taken before the renders below, and the same calls
        // repeated after them; the order is what the test is about.
        const QByteArray first = pdfContent(markerValueVector(code, param));
        const QByteArray firstSvg = svgDocument(markerStyleVector(param), markerValueVector(code, param));
        // The renders vary what the font engine loads: the same text, then other characters, then
        // the same kind of text at a smaller size.
        QVERIFY(renderMarker(code, param).ok());
        QVERIFY(renderMarker(QStringLiteral("货架一号"),
                             with(param, [](CodeParam &p) { p.encodeFormat = 6; p.moduleSize = 24; }))
                    .ok());
        QVERIFY(renderMarker(QStringLiteral("4711"),
                             with(param, [](CodeParam &p) { p.textFontSize = 30; })).ok());
        QCOMPARE(pdfContent(markerValueVector(code, param)), first);
        QCOMPARE(svgDocument(markerStyleVector(param), markerValueVector(code, param)), firstSvg);
    }

    // A symbol larger than the canvas is cut where the raster cuts it.
    void cutSymbolMatchesTheComposedMarker()
    {
        CodeParam param = CodeParam::groundDefaults();
        param.moduleSize = 200;
        param.encodeFormat = 24;
        const QString code = QStringLiteral("12");
        const int k = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, 22);
        // The raster side is put together from a separately encoded symbol, at the same k pixels
        // per module as the vector side.
        const QImage raster = composeMarker(
            code, encodeSymbol(code.toUtf8(), param.encodeFormat, k).image, param, MarkerCanvas());
        const MarkerValueVector value = markerValueVector(code, param);
        // Without a cut symbol the comparisons below would say nothing about clipping.
        QVERIFY(value.symbol.cut());
        const QImage vector = rasterised(markerStyleVector(param), &value);
        // The place is already clipped to the canvas width, which also keeps differingPixels
        // inside both images.
        QCOMPARE(value.symbol.place.width(), 1334);
        QCOMPARE(differingPixels(vector, raster, value.symbol.place), 0);
        // The PDF operators for a rectangle used as clip path and then dropped unpainted: the
        // content clips itself and does not lean on the page's edge.
        QVERIFY(pdfContent(value).contains(" re W n "));
    }

    // Poppler draws the style as a form and the value over it as the
    // vector shapes paint: the symbol exactly, the marker readable.
    void pdfContentDrawsTheMarker_data() { styles(); }
    void pdfContentDrawsTheMarker()
    {
        QFETCH(CodeParam, param);
        QFETCH(QString, code);
        QFETCH(MarkerCanvas, canvas);
        const MarkerStyleVector style = markerStyleVector(param, canvas);
        const MarkerValueVector value = markerValueVector(code, param, canvas);
        const QByteArray styleContent = pdfContent(style);
        const QByteArray valueContent = pdfContent(value);
        for (const QByteArray &content : {styleContent, valueContent}) {
            // An unmatched q or Q would let one part's graphics state leak into whatever the page
            // draws next.
            QCOMPARE(content.count("q"), content.count("Q"));
            // Rules out RGB and CMYK colour, colour spaces, graphics state dictionaries, inline
            // images, strokes and text. Content without fonts or named states suits the form in
            // onePagePdf, which is written with no resources of its own.
            for (const char *op : {" rg", " RG", " k\n", " K", " cs", " gs", " BI", " S\n", "Tj"})
                QVERIFY2(!content.contains(op), op);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("marker.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(onePagePdf(style.canvas, styleContent, valueContent));
        // Closed before the renderer opens the path, so that buffered bytes are on disk.
        file.close();
        PdfRender pdf(path);
        // A PDF point is 1/72 inch, so at 72 dpi one canvas pixel becomes one image pixel and the
        // two drawings can be laid over each other.
        const PdfRender::Page page = pdf.render(0, 72, 72, false, 100);
        QVERIFY2(!page.image.isNull(), qPrintable(page.error));
        QCOMPARE(page.image.size(), style.canvas);
        const QImage drawn = greyAtThreshold(page.image);
        const QImage painted = rasterised(style, &value);
        // Only the symbol is compared exactly; for the circles and text around it, which Poppler
        // may smooth in its own way, it is enough that the marker still decodes.
        QCOMPARE(differingPixels(drawn, painted, value.symbol.place), 0);
        const DecodedMarker decoded = decodeMarker(drawn);
        QVERIFY(decoded.found);
        QCOMPARE(decoded.bytes, code.toUtf8());
    }

    void svgDrawsTheMarker_data() { styles(); }
    void svgDrawsTheMarker()
    {
        QFETCH(CodeParam, param);
        QFETCH(QString, code);
        QFETCH(MarkerCanvas, canvas);
        const MarkerStyleVector style = markerStyleVector(param, canvas);
        const MarkerValueVector value = markerValueVector(code, param, canvas);
        const QByteArray svg = svgDocument(style, value);
        // The usual canvas prints 60 mm square.
        if (canvas.width == 1334 && canvas.height == 1334)
            QVERIFY(svg.contains("width=\"60mm\" height=\"60mm\""));
        // User units equal canvas pixels, so rendering at the canvas size below is a scale of 1
        // and module edges stay on whole pixels.
        QVERIFY(svg.contains("viewBox=\"0 0 " + QByteArray::number(canvas.width) + ' '
                             + QByteArray::number(canvas.height) + '"'));
        // An embedded bitmap would pass the pixel comparison too, so it is ruled out here.
        QVERIFY(!svg.contains("<image"));
        const QImage painted = rasterised(style, &value);

        // Looked up after the checks on the text of the document, so those still run on a machine
        // without the tool.
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (rsvg.isEmpty())
            QSKIP("rsvg-convert is missing (Debian package librsvg2-bin)");
        QProcess convert;
        convert.start(rsvg, {QStringLiteral("-w"), QString::number(canvas.width),
                             QStringLiteral("-h"), QString::number(canvas.height),
                             QStringLiteral("-b"), QStringLiteral("gray")});
        QVERIFY(convert.waitForStarted());
        convert.write(svg);
        // The tool reads the SVG from standard input until it ends; with the channel left open it
        // would wait for more and the test would run into the timeout.
        convert.closeWriteChannel();
        QVERIFY(convert.waitForFinished(60000));
        QCOMPARE(convert.exitCode(), 0);
        const QImage drawn = greyAtThreshold(QImage::fromData(convert.readAllStandardOutput()));
        // Has to precede the pixel comparison: output that is no image gives a null QImage of size
        // 0x0, whose scan lines must not be read.
        QCOMPARE(drawn.size(), style.canvas);
        QCOMPARE(differingPixels(drawn, painted, value.symbol.place), 0);
        DecodedMarker decoded = decodeMarker(drawn);
        QVERIFY(decoded.found);
        QCOMPARE(decoded.bytes, code.toUtf8());

    }

    // A page's own drawing, deflated, at most a fifth of the PNG the raster
    // page carries; the style's drawing is shared by all pages.
    void valueContentIsSmall()
    {
        const CodeParam param = CodeParam::groundDefaults();
        const QString code = QStringLiteral("1000AB2000");
        MarkerRenderer renderer(param);
        QVERIFY(renderer.render(code).ok());
        const int pngBytes = renderer.png().size();
        const MarkerValueVector value = markerValueVector(code, param);
        const int valueBytes = deflated(pdfContent(value));
        // Measured for the message only; the limit below applies to the value part, which every
        // page carries anew.
        const int styleBytes = deflated(pdfContent(markerStyleVector(param)));
        // The sizes are cast to int because %d takes an int, while size() may return a wider type.
        qInfo("PNG %d bytes; value part %d bytes deflated (%d raw), style part %d bytes deflated"
              " (%d raw)", pngBytes, valueBytes, int(pdfContent(value).size()), styleBytes,
              int(pdfContent(markerStyleVector(param)).size()));
        // The division rounds down, so a PNG of 1004 bytes allows 200.
        QVERIFY2(valueBytes <= pngBytes / 5, qPrintable(QString::number(valueBytes)));
    }
};

QIRA_TEST_MAIN(TestMarkerVector)
#include "tst_markervector.moc"
