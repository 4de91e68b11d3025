// SPDX-License-Identifier: Apache-2.0
// The run coder writes streams any inflater reads, and its own reader takes
// nothing but what it wrote.
#include "testmain.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "core/png/fixedrows.h"
#include "core/png/greyruns.h"
#include "core/png/markerpng.h"
#include "core/render/markerrenderer.h"

namespace {

// PNG rows as an inflater must give them back: filter byte 0, then the pixels.
QByteArray rows(const QImage &grey)
{
    // Only width() bytes of a scan line are taken, because QImage pads its lines to a multiple of
    // four bytes. A 257 pixel wide image has 260 bytes a line in memory and gives 258 here, filter
    // byte included. An image so yields height * (width + 1) bytes, the figure the block checks
    // count with.
    QByteArray raw;
    for (int y = 0; y < grey.height(); ++y)
        raw.append('\0').append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    return raw;
}

QImage greyImage(int width, int height, const std::function<int(int, int)> &value)
{
    // The value is cut to its low eight bits on writing, so a formula that runs past 255 wraps
    // instead of saturating: 280 becomes 24.
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(value(x, y));
    return image;
}

// Lets zlib judge the stream instead of the coder's own reader. A stream zlib refuses comes back
// as an empty array, which cannot equal the rows of a real image, so callers need no separate
// error check.
QByteArray zlibInflate(const QByteArray &stream, int expected)
{
    // The 16 spare bytes let a stream that runs slightly long inflate in full, so the comparison
    // shows a wrong length. Without them zlib would fail for want of room.
    QByteArray out(expected + 16, '\0');
    // Goes in as the room available and comes out as the number of bytes produced.
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                   reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size())) != Z_OK)
        return QByteArray();
    out.resize(int(size));
    return out;
}

using Ranges = QVector<QPair<int, int>>;

// Where zlib's inflater finds the blocks of a stream to end, in bytes of
// output; the first entry is the start of the first block.
QVector<qint64> blockEnds(const QByteArray &stream, int expected)
{
    // For 40 rows of 600 pixels where rows 12 to 19 vary, the list should be 0, 7212, 12020 and
    // 24040, as a row gives 601 bytes.
    QByteArray out(expected + 16, '\0');
    // The zeroed structure also leaves the allocator pointers null, which makes zlib use its own.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    zs.avail_in = uInt(stream.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    QVector<qint64> ends;
    // With Z_BLOCK, inflate returns at block boundaries, and also right after the stream header,
    // which is where the leading 0 comes from. Input and output are handed over whole, so there is
    // nothing to refill, and a call that can make no progress returns an error that ends the loop.
    for (;;) {
        const int status = inflate(&zs, Z_BLOCK);
        // Bit 128 of data_type marks a stop at a block boundary. The end of the stream is counted
        // too, in case the last block is not reported by that bit.
        const bool boundary = (zs.data_type & 128) || status == Z_STREAM_END;
        // The end of the last block and the end of the stream share one output position, which
        // must be entered once. A block without output would go unlisted for the same reason.
        if (boundary && (ends.isEmpty() || ends.last() != qint64(zs.total_out)))
            ends.append(qint64(zs.total_out));
        if (status != Z_OK) {
            // A broken stream gives an empty list, which no caller expects, rather than the
            // boundaries found before the error.
            if (status != Z_STREAM_END)
                ends.clear();
            break;
        }
    }
    inflateEnd(&zs);
    return ends;
}

// Rows of every kind the coder meets: flat rows longer than one match, rows
// without a single run, stripes, and two halves.
QImage backdropImage(int height)
{
    // Row 1 steps by 37 from pixel to pixel, so no two neighbours are equal. The stripes are y % 7
    // + 1 pixels wide: 3 in row 2, 7 in row 6 and 1 in row 14.
    return greyImage(600, height, [](int x, int y) {
        switch (y % 4) {
        case 0: return y * 7 & 255;
        case 1: return (x * 37 + y) & 255;
        case 2: return x / (y % 7 + 1) % 2 * 255;
        default: return x < 300 ? 0 : 255;
        }
    });
}

// The backdrop with random runs in the given rows.
QImage painted(const QImage &backdrop, const Ranges &ranges, quint32 seed)
{
    // The seed fixes the picture, so a failure can be repeated. Painting goes to a deep copy and
    // leaves the caller's backdrop as it was.
    QRandomGenerator random(seed);
    QImage image = backdrop.copy();
    for (const auto &range : ranges) {
        // Ranges are half open and may reach outside the image: in 40 rows {-5, 3} paints rows 0
        // to 2, while {50, 60} and {10, 10} paint nothing.
        for (int y = std::max(range.first, 0); y < std::min(range.second, image.height()); ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < image.width();) {
                // Lengths run from 1 to 399, so some pass the longest deflate match of 258. The
                // minimum of 1 is what makes the loop end.
                const int n = std::min(image.width() - x, int(random.bounded(1, 400)));
                const int kind = int(random.bounded(3));
                std::memset(row + x, kind == 0 ? 0 : kind == 1 ? 255 : int(random.bounded(256)), size_t(n));
                x += n;
            }
        }
    }
    return image;
}

// Two markers of one style: the rows where they differ as ranges.
struct MarkerPair
{
    QImage backdrop;
    QImage image;
    // Half open row ranges in ascending order, never touching each other.
    Ranges differing;
};

// Both images must have the same size, as the rows are compared pairwise over the height and width
// of the second.
MarkerPair markerPair()
{
    MarkerPair pair;
    pair.backdrop = renderMarker("1000AB2000", CodeParam::groundDefaults()).image.convertToFormat(QImage::Format_Grayscale8);
    pair.image = renderMarker("7391XY0462", CodeParam::groundDefaults()).image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < pair.image.height(); ++y) {
        if (std::memcmp(pair.backdrop.constScanLine(y), pair.image.constScanLine(y), size_t(pair.image.width())) == 0)
            continue;
        // A row that follows directly on the last range extends it, so differing rows 5, 6 and 7
        // become {5, 6}, {5, 7} and then {5, 8}. An equal row in between makes the next one start
        // a new range.
        if (!pair.differing.isEmpty() && pair.differing.last().second == y)
            ++pair.differing.last().second;
        else
            pair.differing.append({y, y + 1});
    }
    return pair;
}

// Whether a stream of the image comes back right through every reader.
void verifyStream(const QByteArray &stream, const QImage &image, const GreyRuns::FixedRows &fixed)
{
    // A failed check leaves this helper only. The calling test is marked as failed but carries on
    // with its next statement.
    const QByteArray raw = rows(image);
    QCOMPARE(zlibInflate(stream, raw.size()), raw);
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB32}) {
        QImage back(image.size(), format);
        // Filled beforehand so that pixels the reader leaves alone do not pass for black or white
        // ones.
        back.fill(Qt::red);
        QVERIFY(GreyRuns::inflate(stream, back));
        QVERIFY(back.convertToFormat(QImage::Format_Grayscale8) == image);
    }
    // The PNG writer has to arrive at the very same bytes as the direct call to deflate, so its
    // image data is compared with the stream and not just its pixels.
    const QByteArray png = MarkerPng::encode(image, &fixed);
    QCOMPARE(MarkerPng::imageData(png), stream);
    QVERIFY(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_Grayscale8) == image);
    QVERIFY(MarkerPng::decode(png, QImage::Format_Grayscale8) == image);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot it is named after then runs once per row of it.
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
        // Neighbouring pixels always differ by one, modulo 256, and the row is one pixel longer
        // than the cycle.
        QTest::newRow("no run at all") << greyImage(257, 5, [](int x, int y) { return (x + y) & 255; });
        QTest::newRow("runs of 2, 3 and 4") << greyImage(90, 4, [](int x, int y) { return (x / (2 + y % 3)) * 40 & 255; });
        // A row is two bytes here, filter byte and pixel, shorter than deflate's smallest match of
        // 3. Seven rows in turn are alike.
        QTest::newRow("one pixel wide") << greyImage(1, 300, [](int, int y) { return y / 7; });
        // Rows repeating the one above, as a symbol's module rows do; a row of
        // 259 or 517 bytes ends in a repeat shorter than 258.
        QTest::newRow("module rows") << greyImage(300, 80, [](int x, int y) { return ((x / 12) ^ (y / 9)) & 1 ? 255 : 0; });
        // With the filter byte a row is 259 bytes, or 258 + 1. Deflate has no match of length 1,
        // so the odd byte cannot simply be a second match. The next entry does the same with 258 +
        // 258 + 1.
        QTest::newRow("repeats of 259 bytes") << greyImage(258, 6, [](int x, int y) { return y < 3 ? x : 255 - x; });
        QTest::newRow("repeats of 517 bytes") << greyImage(516, 4, [](int x, int) { return x % 7 * 30; });
        // Rows of exactly three bytes, the shortest repeat deflate can express.
        QTest::newRow("two pixels wide, repeats of 3") << greyImage(2, 9, [](int x, int y) { return y / 4 * 50 + x; });
    }
    void streamsInflateToTheRows()
    {
        QFETCH(QImage, image);
        const QByteArray stream = GreyRuns::deflate(image);
        QVERIFY(!stream.isEmpty());
        const QByteArray raw = rows(image);
        QCOMPARE(zlibInflate(stream, raw.size()), raw);

        // One stream must serve targets of one, three and four bytes a pixel.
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
        // Runs of ten pixels and a top value of 19 * 12 + 19 = 247, so nothing wraps.
        const QImage image = greyImage(200, 20, [](int x, int y) { return x / 10 * 12 + y; });
        QImage back(image.size(), QImage::Format_Grayscale8);

        // Colour is not coded here at all.
        QImage colour = image.convertToFormat(QImage::Format_RGB888);
        // A single coloured pixel is enough to have the whole image refused, which deflate reports
        // by an empty stream.
        colour.setPixel(5, 5, qRgb(1, 2, 3));
        QVERIFY(GreyRuns::deflate(colour).isEmpty());

        // zlib's own stream of the same rows.
        const QByteArray raw = rows(image);
        // compressBound gives room for the worst case, so compress2 cannot fail for lack of it.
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
        // A zlib stream ends in a four byte Adler-32 sum. Cutting three bytes leaves the pixels
        // complete and the sum torn, and that has to be refused as well.
        QVERIFY(!GreyRuns::inflate(stream.left(stream.size() - 3), back));
        // The stream holds 20 * 201 = 4020 bytes where 21 rows would take 4221.
        QImage taller(200, 21, QImage::Format_Grayscale8);
        QVERIFY(!GreyRuns::inflate(stream, taller));
        // The untouched stream still reads into the same image, so the refusals above come from
        // the changes and not from the target.
        QVERIFY(GreyRuns::inflate(stream, back));
    }

    void fixedRowsStreamsInflateToTheRows_data()
    {
        QTest::addColumn<QImage>("backdrop");
        QTest::addColumn<Ranges>("varying");
        QTest::addColumn<QImage>("image");
        const QImage backdrop = backdropImage(40);
        const auto add = [&](const char *name, const Ranges &varying) {
            // Seeding with the row's name gives the entries different pictures.
            QTest::newRow(name) << backdrop << varying << painted(backdrop, varying, quint32(qHash(QByteArray(name))));
        };
        add("no varying rows", {});
        add("all rows varying", {{0, 40}});
        add("at the top", {{0, 7}});
        add("in the middle", {{12, 20}});
        add("at the bottom edge", {{33, 40}});
        // Given out of order on purpose, as FixedRows has to sort out the order itself.
        add("two ranges", {{25, 30}, {5, 9}});
        // Within 40 rows this comes to rows 0 to 7 and 30 to 39 varying, so three segments: 0 to
        // 8, 8 to 30 and 30 to 40. The last three ranges add nothing.
        add("overlapping, touching, empty and outside", {{-5, 3}, {2, 6}, {6, 8}, {30, 55}, {35, 36}, {50, 60}, {10, 10}, {-9, -1}});
        add("one fixed row between", {{0, 10}, {11, 40}});
        add("one varying row", {{20, 21}});
        const MarkerPair pair = markerPair();
        QTest::newRow("marker") << pair.backdrop << pair.differing << pair.image;
    }
    void fixedRowsStreamsInflateToTheRows()
    {
        QFETCH(QImage, backdrop);
        QFETCH(Ranges, varying);
        QFETCH(QImage, image);
        const GreyRuns::FixedRows fixed(backdrop, varying);
        QVERIFY(!fixed.isNull());
        QCOMPARE(fixed.size(), backdrop.size());

        // The segments cover the rows in order, fixed and varying taking
        // turns, varying exactly where a range says so.
        QVector<bool> expected(backdrop.height(), false);
        // Marks row by row, without merging or sorting, so that the segments are checked against a
        // simpler reckoning of the same ranges.
        for (const auto &range : varying)
            for (int y = std::max(range.first, 0); y < std::min(range.second, backdrop.height()); ++y)
                expected[y] = true;
        QVector<qint64> ends{0};
        int row = 0;
        for (const GreyRuns::FixedRows::Segment &segment : fixed.segments()) {
            QCOMPARE(segment.first, row);
            QVERIFY(segment.last > segment.first);
            // The new segment must differ in kind from the row just before it, otherwise two
            // neighbours should have been one.
            if (row > 0)
                QVERIFY(segment.varying != expected[row - 1]);
            for (; row < segment.last; ++row)
                QCOMPARE(segment.varying, expected[row]);
            // After each segment row stands at its end, so this is the output length there. A
            // segment ending at row 8 of a 600 pixel wide image gives 8 * 601 = 4808.
            ends.append(qint64(row) * (backdrop.width() + 1));
        }
        QCOMPARE(row, backdrop.height());

        const QByteArray stream = GreyRuns::deflate(image, fixed);
        verifyStream(stream, image, fixed);
        // One block per segment.
        QCOMPARE(blockEnds(stream, rows(image).size()), ends);
        // With one segment there is nothing to split, and the stream must equal the plain coder's
        // byte for byte.
        if (fixed.segments().size() == 1)
            QCOMPARE(stream, GreyRuns::deflate(image));
    }

    void oneFixedRowsServesManyImages()
    {
        const QImage backdrop = backdropImage(120);
        const Ranges varying{{70, 95}, {10, 44}};
        const GreyRuns::FixedRows fixed(backdrop, varying);
        for (quint32 seed = 1; seed <= 6; ++seed) {
            const QImage image = painted(backdrop, varying, seed);
            verifyStream(GreyRuns::deflate(image, fixed), image, fixed);
        }

        // The fixed rows' blocks are the backdrop's, copied rather than
        // coded again: an image that breaks the promise gets the backdrop's
        // rows there.
        QImage broken = painted(backdrop, varying, 7);
        const QImage expected = broken.copy();
        // Row 50 lies between the varying ranges 10 to 43 and 70 to 94, so it is a fixed row. The
        // copy above is taken before the change and holds the backdrop's pixels there.
        broken.scanLine(50)[3] = uchar(broken.scanLine(50)[3] ^ 0xff);
        QImage back(backdrop.size(), QImage::Format_Grayscale8);
        QVERIFY(GreyRuns::inflate(GreyRuns::deflate(broken, fixed), back));
        QVERIFY(back == expected);
    }

    void fixedRowsCostLittleSize()
    {
        const MarkerPair pair = markerPair();
        // Guards the test's worth: with two or more ranges the stream has several blocks, whose
        // cost is what is measured.
        QVERIFY(pair.differing.size() >= 2);
        const GreyRuns::FixedRows fixed(pair.backdrop, pair.differing);
        const QByteArray plain = GreyRuns::deflate(pair.image);
        const QByteArray stream = GreyRuns::deflate(pair.image, fixed);
        // At most a tenth more, in whole numbers: a plain stream of 1005 bytes allows 1105.
        QVERIFY2(stream.size() <= plain.size() * 11 / 10,
                 qPrintable(QStringLiteral("%1 against %2 bytes").arg(stream.size()).arg(plain.size())));
    }

    void unfitFixedRowsCodeTheWholeImage()
    {
        const QImage backdrop = backdropImage(30);
        const Ranges varying{{5, 9}};
        const QImage image = painted(backdrop, varying, 3);
        QCOMPARE(GreyRuns::deflate(image, GreyRuns::FixedRows()), GreyRuns::deflate(image));
        const GreyRuns::FixedRows fixed(backdrop, varying);
        // One row short of the 30 the fixed rows were made for, so they must be ignored, not cut
        // to fit.
        const QImage shorter = image.copy(0, 0, image.width(), 29);
        QCOMPARE(GreyRuns::deflate(shorter, fixed), GreyRuns::deflate(shorter));
        // The same pixels in another format are enough for the fixed rows not to be used.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        QCOMPARE(GreyRuns::deflate(rgb, fixed), GreyRuns::deflate(rgb));
        QVERIFY(GreyRuns::FixedRows(backdrop.convertToFormat(QImage::Format_RGB888), varying).isNull());
        QVERIFY(GreyRuns::FixedRows(QImage(), varying).isNull());
    }

    void streamsOfSeveralBlocksAreCheckedToo()
    {
        const QImage backdrop = backdropImage(30);
        const Ranges varying{{5, 9}, {20, 22}};
        const QImage image = painted(backdrop, varying, 5);
        const QByteArray stream = GreyRuns::deflate(image, GreyRuns::FixedRows(backdrop, varying));
        QImage back(image.size(), QImage::Format_Grayscale8);
        QVERIFY(GreyRuns::inflate(stream, back));

        QByteArray badSum = stream;
        // The last byte belongs to the checksum, so the blocks themselves are whole and just the
        // final comparison can fail.
        badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) ^ 0x01);
        QVERIFY(!GreyRuns::inflate(badSum, back));
        QByteArray damaged = stream;
        damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x10);
        QVERIFY(!GreyRuns::inflate(damaged, back));
        // Five bytes take the whole checksum and one byte of what stands before it.
        QVERIFY(!GreyRuns::inflate(stream.left(stream.size() - 5), back));

        // zlib's stored blocks are not ours.
        const QByteArray raw = rows(image);
        // Level 0 below makes zlib store the rows uncompressed, which takes more room than the
        // rows themselves, so the buffer is again sized by compressBound.
        QByteArray stored(int(compressBound(uLong(raw.size()))), '\0');
        uLongf size = uLongf(stored.size());
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(stored.data()), &size,
                           reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), 0),
                 Z_OK);
        stored.resize(int(size));
        QVERIFY(!GreyRuns::inflate(stored, back));
    }
};

QIRA_TEST_MAIN(TestGreyRuns)
#include "tst_greyruns.moc"
