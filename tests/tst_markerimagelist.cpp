// SPDX-License-Identifier: Apache-2.0
// The lean code image set and its PNG codec: every marker comes back with
// exactly the pixels it went in with, whoever reads it.
#include "testmain.h"

#include <QBuffer>
#include <QPainter>
#include <QtConcurrent>

#include "core/render/markerimagelist.h"
#include "core/png/markerpng.h"
#include "core/render/markerrenderer.h"

namespace {

QImage marker(const QString &code, const CodeParam &param = CodeParam::groundDefaults())
{
    return renderMarker(code, param).image;
}

// Red, green and blue differ everywhere, and every value occurs.
QImage colourful(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
    return image;
}

QImage greyRamp(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (x + 3 * y) & 255;
            image.setPixel(x, y, format == QImage::Format_Grayscale8 ? uint(v) : qRgb(v, v, v));
        }
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QByteArray qtPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestMarkerImageList : public QObject
{
    Q_OBJECT

private slots:
    void pngDecodesToTheSamePixels_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("grey");
        CodeParam black = CodeParam::groundDefaults();
        black.backgroundColor = 1;
        QTest::newRow("ground marker") << marker("1000AB2000") << true;
        QTest::newRow("black ground, long caption") << marker("12345678901234", black) << true;
        QTest::newRow("rack marker") << marker("3001", CodeParam::rackDefaults()) << true;
        QTest::newRow("colour") << colourful(301, 77) << false;
        QTest::newRow("grey ramp, odd width") << greyRamp(333, 7, QImage::Format_RGB888) << true;
        QTest::newRow("greyscale input") << greyRamp(40, 9, QImage::Format_Grayscale8) << true;
        QTest::newRow("RGB32 input") << colourful(20, 20).convertToFormat(QImage::Format_RGB32) << false;
        QTest::newRow("one pixel") << colourful(1, 1) << true;
    }
    void pngDecodesToTheSamePixels()
    {
        QFETCH(QImage, image);
        QFETCH(bool, grey);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QByteArray png = MarkerPng::encode(image);
        QVERIFY(!png.isEmpty());
        QCOMPARE(MarkerPng::isGreyscale(png), grey);

        // Any reader: Qt's own.
        const QImage read = QImage::fromData(png, "PNG");
        QCOMPARE(read.format(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        QVERIFY(samePixels(read, image));
        QCOMPARE(read.dotsPerMeterX(), 3780);

        // And ours, straight into each format it offers.
        QList<QImage::Format> formats{QImage::Format_RGB888, QImage::Format_RGB32};
        if (grey)
            formats << QImage::Format_Grayscale8;
        for (QImage::Format format : formats) {
            const QImage decoded = MarkerPng::decode(png, format);
            QCOMPARE(decoded.format(), format);
            QVERIFY(samePixels(decoded, image));
            QCOMPARE(decoded.dotsPerMeterY(), 3780);
        }
    }

    void pngRefusesWhatItCannotKeep()
    {
        QImage alpha(4, 4, QImage::Format_ARGB32);
        alpha.fill(qRgba(10, 20, 30, 40));
        QVERIFY(MarkerPng::encode(alpha).isEmpty());
        QVERIFY(MarkerPng::encode(QImage()).isEmpty());
        // A greyscale target for a colour PNG, a truncated PNG, another writer's
        // filters: null, so the caller uses the general reader.
        const QByteArray colour = MarkerPng::encode(colourful(8, 8));
        QVERIFY(MarkerPng::decode(colour, QImage::Format_Grayscale8).isNull());
        QVERIFY(MarkerPng::decode(colour.left(colour.size() / 2), QImage::Format_RGB888).isNull());
        QVERIFY(MarkerPng::decode(qtPng(colourful(64, 64)), QImage::Format_RGB888).isNull());
    }

    void setHandsOutTheMarkerItWasGiven()
    {
        const QImage m = marker("0AB0");
        MarkerImageList set;
        set.append(m);
        QCOMPARE(set.size(), 1);
        const QImage back = set.at(0);
        QCOMPARE(back.format(), QImage::Format_Grayscale8);
        QCOMPARE(back, m);
        QCOMPARE(back.dotsPerMeterX(), m.dotsPerMeterX());
        QCOMPARE(set.first(), m);
        QCOMPARE(set.last(), m);
        QVERIFY(samePixels(set.at(0, QImage::Format_RGB32), m));
        QVERIFY(set.isGreyscale(0));
        QCOMPARE(QImage::fromData(set.pngData(0), "PNG").convertToFormat(QImage::Format_Grayscale8), m);
        // Far below the 1.8 MB of the canvas.
        QVERIFY2(set.storedBytes() < 64 * 1024, qPrintable(QString::number(set.storedBytes())));
    }

    // Other opaque images keep their pixels (handed out as RGB888); a null
    // image stays null.
    void otherImagesKeepTheirPixels()
    {
        QImage standIn(40, 40, QImage::Format_RGB32);
        standIn.fill(Qt::red);
        MarkerImageList set;
        set << standIn << QImage();
        QCOMPARE(set.count(), 2);
        QCOMPARE(set.at(0).format(), QImage::Format_RGB888);
        QVERIFY(samePixels(set.at(0), standIn));
        QVERIFY(set.at(1).isNull());
        QVERIFY(set.pngData(1).isEmpty());
        QVERIFY(!set.isGreyscale(0));

        // An entry holding another writer's PNG still reads back right.
        const QImage colour = colourful(50, 30);
        set.append(MarkerImageList::Entry{qtPng(colour), false, nullptr});
        QVERIFY(samePixels(set.at(2), colour));
        QCOMPARE(set.at(2).format(), QImage::Format_RGB888);

        set.clear();
        QVERIFY(set.isEmpty());
    }

    void concurrentReadersSeeTheSameMarkers()
    {
        const QStringList codes{"0AB0", "1000AB0", "0AB1000", "99999AB99999"};
        MarkerImageList set;
        QList<QImage> expected;
        for (int i = 0; i < 24; ++i) {
            expected << marker(codes.at(i % codes.size()));
            set.append(expected.last());
        }
        QVector<int> indexes;
        for (int round = 0; round < 4; ++round)
            for (int i = 0; i < set.size(); ++i)
                indexes << i;
        const MarkerImageList snapshot = set;
        const std::function<bool(const int &)> check = [&](const int &i) {
            return snapshot.at(i) == expected.at(i)
                && samePixels(snapshot.at(i, QImage::Format_RGB32), expected.at(i));
        };
        const QVector<bool> same = QtConcurrent::blockingMapped<QVector<bool>>(indexes, check);
        QVERIFY(!same.contains(false));
    }
};

QIRA_TEST_MAIN(TestMarkerImageList)
#include "tst_markerimagelist.moc"
