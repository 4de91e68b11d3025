// The run coder writes streams any inflater reads, and its own reader takes
// nothing but what it wrote.
#include "testmain.h"

#include <zlib.h>

#include "greyruns.h"
#include "markerrenderer.h"

namespace {

// PNG rows as an inflater must give them back: filter byte 0, then the pixels.
QByteArray rows(const QImage &grey)
{
    QByteArray raw;
    for (int y = 0; y < grey.height(); ++y)
        raw.append('\0').append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    return raw;
}

QImage greyImage(int width, int height, const std::function<int(int, int)> &value)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(value(x, y));
    return image;
}

QByteArray zlibInflate(const QByteArray &stream, int expected)
{
    QByteArray out(expected + 16, '\0');
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                   reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size())) != Z_OK)
        return QByteArray();
    out.resize(int(size));
    return out;
}

} // namespace

class TestGreyRuns : public QObject
{
    Q_OBJECT

private slots:
    void streamsInflateToTheRows_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("marker") << renderMarker("1000AB2000", CodeParam::groundDefaults())
                                       .image.convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("all black, runs past 258") << greyImage(1000, 3, [](int, int) { return 0; });
        QTest::newRow("all white") << greyImage(600, 2, [](int, int) { return 255; });
        QTest::newRow("no run at all") << greyImage(257, 5, [](int x, int y) { return (x + y) & 255; });
        QTest::newRow("runs of 2, 3 and 4") << greyImage(90, 4, [](int x, int y) { return (x / (2 + y % 3)) * 40 & 255; });
        QTest::newRow("one pixel wide") << greyImage(1, 300, [](int, int y) { return y / 7; });
    }
    void streamsInflateToTheRows()
    {
        QFETCH(QImage, image);
        const QByteArray stream = GreyRuns::deflate(image);
        QVERIFY(!stream.isEmpty());
        const QByteArray raw = rows(image);
        QCOMPARE(zlibInflate(stream, raw.size()), raw);

        for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB888, QImage::Format_RGB32}) {
            QImage back(image.size(), format);
            back.fill(Qt::red);
            QVERIFY(GreyRuns::inflate(stream, back));
            QVERIFY(back.convertToFormat(QImage::Format_Grayscale8) == image);
        }
        // The same rows from an RGB888 image.
        QCOMPARE(GreyRuns::deflate(image.convertToFormat(QImage::Format_RGB888)), stream);
    }

    void othersAreLeftToTheGeneralReader()
    {
        const QImage image = greyImage(200, 20, [](int x, int y) { return x / 10 * 12 + y; });
        QImage back(image.size(), QImage::Format_Grayscale8);

        // Colour is not coded here at all.
        QImage colour = image.convertToFormat(QImage::Format_RGB888);
        colour.setPixel(5, 5, qRgb(1, 2, 3));
        QVERIFY(GreyRuns::deflate(colour).isEmpty());

        // zlib's own stream of the same rows.
        const QByteArray raw = rows(image);
        QByteArray zlibStream(int(compressBound(uLong(raw.size()))), '\0');
        uLongf size = uLongf(zlibStream.size());
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(zlibStream.data()), &size,
                           reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), 9),
                 Z_OK);
        zlibStream.resize(int(size));
        QVERIFY(!GreyRuns::inflate(zlibStream, back));

        // Damaged, cut short, or for an image of another size.
        const QByteArray stream = GreyRuns::deflate(image);
        QByteArray damaged = stream;
        damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x10);
        QVERIFY(!GreyRuns::inflate(damaged, back));
        QVERIFY(!GreyRuns::inflate(stream.left(stream.size() - 3), back));
        QImage taller(200, 21, QImage::Format_Grayscale8);
        QVERIFY(!GreyRuns::inflate(stream, taller));
        QVERIFY(GreyRuns::inflate(stream, back));
    }
};

QIRA_TEST_MAIN(TestGreyRuns)
#include "tst_greyruns.moc"
