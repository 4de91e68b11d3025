// SPDX-License-Identifier: Apache-2.0
// Where each module of an ECC 200 symbol belongs, checked against what
// libdmtx draws and what ZXing and libdmtx read back.
#include "testmain.h"

#include <QRandomGenerator>

#include <dmtx.h>

#include <algorithm>

#include "core/symbol/capacity.h"
#include "markerdecoder.h"
#include "core/symbol/markerreadback.h"
#include "core/symbol/symbolencoder.h"
#include "core/verify/symbollayout.h"

namespace {

constexpr int sizeCount = 30;

void addSizeColumn()
{
    QTest::addColumn<int>("encodeFormat");
    for (int format = 0; format < sizeCount; ++format) {
        const QSize modules = symbolModules(format);
        QTest::addRow("%dx%d", modules.height(), modules.width()) << format;
    }
}

// Bytes that fill the size to the last data codeword (ASCII: one codeword
// each below 128), different for every seed.
QByteArray filling(int encodeFormat, quint32 seed)
{
    QRandomGenerator random(seed);
    const int dataWords = dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, encodeFormat);
    QByteArray bytes;
    for (int i = 0; i < dataWords; ++i)
        bytes.append(char(random.bounded(0, 127)));
    return bytes;
}

// The codewords libdmtx places for `bytes`, data then error correction.
QByteArray libdmtxCodewords(const QByteArray &bytes, int encodeFormat)
{
    DmtxEncode *enc = dmtxEncodeCreate();
    dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
    dmtxEncodeSetProp(enc, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(enc, DmtxPropSizeRequest, encodeFormat);
    auto *data = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()));
    QByteArray codewords;
    if (dmtxEncodeDataMatrix(enc, bytes.size(), data) == DmtxPass)
        codewords = QByteArray(reinterpret_cast<const char *>(enc->message->code),
                               int(enc->message->codeSize));
    dmtxEncodeDestroy(&enc);
    return codewords;
}

bool dark(const QImage &modules, int index)
{
    return modules.constScanLine(index / modules.width())[index % modules.width()] == 0;
}

// The symbol at `ppm` pixels a module inside a two-module quiet zone,
// the modules in `flipped` drawn in the other colour.
QImage drawn(const QImage &modules, const QVector<int> &flipped, int ppm)
{
    QImage symbol = modules.copy();
    for (int index : flipped) {
        uchar &pixel = symbol.scanLine(index / symbol.width())[index % symbol.width()];
        pixel = pixel ? 0 : 255;
    }
    QImage image((symbol.width() + 4) * ppm, (symbol.height() + 4) * ppm, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < symbol.height() * ppm; ++y) {
        const uchar *in = symbol.constScanLine(y / ppm);
        uchar *out = image.scanLine(y + 2 * ppm) + 2 * ppm;
        for (int x = 0; x < symbol.width() * ppm; ++x)
            out[x] = in[x / ppm];
    }
    return image;
}

// Every module of each codeword in `codewords`: flipping them all turns each
// of those codewords into its complement, an error in exactly that codeword.
QVector<int> modulesOf(const QVector<int> &codewords, int encodeFormat)
{
    const QVector<int> map = SymbolLayout::moduleCodewords(encodeFormat);
    QVector<int> modules;
    for (int i = 0; i < map.size(); ++i) {
        if (codewords.contains(map[i]))
            modules.append(i);
    }
    return modules;
}

// The codewords of `block` in symbol order.
QVector<int> codewordsOfBlock(int block, int encodeFormat)
{
    const SymbolLayout::Blocks b = SymbolLayout::blocks(encodeFormat);
    QVector<int> codewords;
    for (int i = 0; i < b.dataCodewords + b.errorCodewords; ++i) {
        if (SymbolLayout::blockOfCodeword(i, encodeFormat) == block)
            codewords.append(i);
    }
    return codewords;
}

// `count` codewords of the block, taken from its start and its end in turn,
// so data and error codewords are both hit.
QVector<int> someOf(const QVector<int> &blockCodewords, int count)
{
    QVector<int> chosen;
    for (int k = 0; k < count; ++k)
        chosen.append(k % 2 ? blockCodewords[blockCodewords.size() - 1 - k / 2] : blockCodewords[k / 2]);
    return chosen;
}

} // namespace

class TestSymbolLayout : public QObject
{
    Q_OBJECT

private slots:
    void blocksAsTheStandardLists_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("blockCount");
        const int table[sizeCount][3] = {
            {3, 5, 1}, {5, 7, 1}, {8, 10, 1}, {12, 12, 1}, {18, 14, 1}, {22, 18, 1},
            {30, 20, 1}, {36, 24, 1}, {44, 28, 1}, {62, 36, 1}, {86, 42, 1}, {114, 48, 1},
            {144, 56, 1}, {174, 68, 1}, {204, 84, 2}, {280, 112, 2}, {368, 144, 4},
            {456, 192, 4}, {576, 224, 4}, {696, 272, 4}, {816, 336, 6}, {1050, 408, 6},
            {1304, 496, 8}, {1558, 620, 10}, {5, 7, 1}, {10, 11, 1}, {16, 14, 1},
            {22, 18, 1}, {32, 24, 1}, {49, 28, 1}};
        for (int format = 0; format < sizeCount; ++format) {
            const QSize modules = symbolModules(format);
            QTest::addRow("%dx%d", modules.height(), modules.width())
                << format << table[format][0] << table[format][1] << table[format][2];
        }
    }
    void blocksAsTheStandardLists()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, data);
        QFETCH(int, error);
        QFETCH(int, blockCount);
        const SymbolLayout::Blocks b = SymbolLayout::blocks(encodeFormat);
        QVERIFY(b.valid);
        QCOMPARE(b.dataCodewords, data);
        QCOMPARE(b.errorCodewords, error);
        QCOMPARE(b.blocks, blockCount);
        // libdmtx agrees, block by block: 144x144's last two blocks hold one
        // data codeword less.
        QCOMPARE(dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, encodeFormat), data);
        QCOMPARE(dmtxGetSymbolAttribute(DmtxSymAttribSymbolErrorWords, encodeFormat), error);
        QCOMPARE(dmtxGetSymbolAttribute(DmtxSymAttribInterleavedBlocks, encodeFormat), blockCount);
        const int blockErrors = dmtxGetSymbolAttribute(DmtxSymAttribBlockErrorWords, encodeFormat);
        for (int block = 0; block < blockCount; ++block) {
            const QVector<int> codewords = codewordsOfBlock(block, encodeFormat);
            const int dataHere = int(std::count_if(codewords.begin(), codewords.end(),
                                                   [&](int i) { return i < data; }));
            QCOMPARE(dataHere, dmtxGetBlockDataSize(encodeFormat, block));
            QCOMPARE(codewords.size() - dataHere, blockErrors);
        }
    }

    void unknownSizes()
    {
        for (int format : {-1, sizeCount, 1000}) {
            QVERIFY(!SymbolLayout::blocks(format).valid);
            QVERIFY(SymbolLayout::moduleCodewords(format).isEmpty());
            QCOMPARE(SymbolLayout::blockOfCodeword(0, format), -1);
        }
        QCOMPARE(SymbolLayout::blockOfCodeword(8, 0), -1);   // 10x10 has 8 codewords
        QCOMPARE(SymbolLayout::blockOfCodeword(-1, 0), -1);
    }

    void eachCodewordHasEightModules_data() { addSizeColumn(); }
    void eachCodewordHasEightModules()
    {
        QFETCH(int, encodeFormat);
        const QSize modules = symbolModules(encodeFormat);
        const QVector<int> map = SymbolLayout::moduleCodewords(encodeFormat);
        QCOMPARE(map.size(), modules.width() * modules.height());
        const SymbolLayout::Blocks b = SymbolLayout::blocks(encodeFormat);
        QVector<int> perCodeword(b.dataCodewords + b.errorCodewords, 0);
        int unused = 0;
        for (int value : map) {
            if (value == SymbolLayout::Unused)
                ++unused;
            else if (value != SymbolLayout::FixedPattern) {
                QVERIFY2(value >= 0 && value < perCodeword.size(), qPrintable(QString::number(value)));
                ++perCodeword[value];
            }
        }
        for (int k = 0; k < perCodeword.size(); ++k)
            QVERIFY2(perCodeword[k] == 8, qPrintable(QStringLiteral("codeword %1: %2 modules").arg(k).arg(perCodeword[k])));
        // What the codewords leave of the mapping matrix: nothing, or the
        // 2x2 corner of the sizes whose matrix is 4 modules over.
        const int mapping = dmtxGetSymbolAttribute(DmtxSymAttribMappingMatrixRows, encodeFormat)
            * dmtxGetSymbolAttribute(DmtxSymAttribMappingMatrixCols, encodeFormat);
        QCOMPARE(unused, mapping - 8 * perCodeword.size());
    }

    // The finder L solid on the left and the bottom of every data region,
    // the clock track alternating on its top and right, as libdmtx draws them
    // for any data; every other module carries data.
    void fixedPatternAsDrawn_data() { addSizeColumn(); }
    void fixedPatternAsDrawn()
    {
        QFETCH(int, encodeFormat);
        const QSize size = symbolModules(encodeFormat);
        const QVector<int> map = SymbolLayout::moduleCodewords(encodeFormat);
        const int regionHeight = dmtxGetSymbolAttribute(DmtxSymAttribDataRegionRows, encodeFormat) + 2;
        const int regionWidth = dmtxGetSymbolAttribute(DmtxSymAttribDataRegionCols, encodeFormat) + 2;
        const QImage first = encodeModules(filling(encodeFormat, 1), encodeFormat).image;
        const QImage second = encodeModules(filling(encodeFormat, 2), encodeFormat).image;
        QCOMPARE(first.size(), size);
        for (int row = 0; row < size.height(); ++row) {
            for (int col = 0; col < size.width(); ++col) {
                const int r = row % regionHeight;
                const int c = col % regionWidth;
                const bool border = r == 0 || c == 0 || r == regionHeight - 1 || c == regionWidth - 1;
                const int index = row * size.width() + col;
                const QString where = QStringLiteral("row %1 column %2").arg(row).arg(col);
                QVERIFY2((map[index] == SymbolLayout::FixedPattern) == border, qPrintable(where));
                if (!border)
                    continue;
                bool expected = c % 2 == 0;                      // top clock track
                if (c == 0 || r == regionHeight - 1)
                    expected = true;                             // finder L
                else if (c == regionWidth - 1)
                    expected = r % 2 == 1;                       // right clock track
                QVERIFY2(dark(first, index) == expected, qPrintable(where));
                QVERIFY2(dark(second, index) == expected, qPrintable(where));
            }
        }
    }

    // Each codeword's modules carry exactly that codeword's bits: over many
    // payloads, the dark/light history of its eight modules is the history of
    // its eight bits in libdmtx's codewords.
    void modulesCarryTheirCodewordsBits_data() { addSizeColumn(); }
    void modulesCarryTheirCodewordsBits()
    {
        QFETCH(int, encodeFormat);
        const QVector<int> map = SymbolLayout::moduleCodewords(encodeFormat);
        const SymbolLayout::Blocks b = SymbolLayout::blocks(encodeFormat);
        const int total = b.dataCodewords + b.errorCodewords;
        constexpr int payloads = 24;
        QVector<QVector<quint32>> moduleHistory(total);
        QVector<QVector<quint32>> bitHistory(total, QVector<quint32>(8, 0));
        QVector<quint32> history(map.size(), 0);
        for (int p = 0; p < payloads; ++p) {
            const QByteArray bytes = filling(encodeFormat, 100 + quint32(p));
            const QByteArray codewords = libdmtxCodewords(bytes, encodeFormat);
            QCOMPARE(codewords.size(), total);
            const QImage modules = encodeModules(bytes, encodeFormat).image;
            for (int i = 0; i < map.size(); ++i)
                history[i] |= quint32(dark(modules, i)) << p;
            for (int k = 0; k < total; ++k) {
                for (int bit = 0; bit < 8; ++bit)
                    bitHistory[k][bit] |= quint32((uchar(codewords[k]) >> bit) & 1) << p;
            }
        }
        for (int i = 0; i < map.size(); ++i) {
            if (map[i] >= 0)
                moduleHistory[map[i]].append(history[i]);
        }
        for (int k = 0; k < total; ++k) {
            std::sort(moduleHistory[k].begin(), moduleHistory[k].end());
            std::sort(bitHistory[k].begin(), bitHistory[k].end());
            QVERIFY2(moduleHistory[k] == bitHistory[k], qPrintable(QStringLiteral("codeword %1").arg(k)));
        }
    }

    // Whole codewords spoilt through the map: every block at its full
    // correction capacity still reads with both readers; one more in a block
    // does not. (Where a block has an odd number of error codewords ZXing
    // may still solve one more, on the codeword the standard keeps against
    // misreads; libdmtx keeps to the capacity.)
    void readsUpToTheCorrectionCapacity_data() { addSizeColumn(); }
    void readsUpToTheCorrectionCapacity()
    {
        QFETCH(int, encodeFormat);
        const QByteArray bytes = filling(encodeFormat, 7);
        const QImage modules = encodeModules(bytes, encodeFormat).image;
        const SymbolLayout::Blocks b = SymbolLayout::blocks(encodeFormat);
        const int blockErrorCodewords = b.errorCodewords / b.blocks;
        const int capacity = blockErrorCodewords / 2;
        QCOMPARE(capacity, dmtxGetSymbolAttribute(DmtxSymAttribBlockMaxCorrectable, encodeFormat));
        constexpr int ppm = 6;

        QVector<int> atCapacity;
        for (int block = 0; block < b.blocks; ++block)
            atCapacity += someOf(codewordsOfBlock(block, encodeFormat), capacity);
        const QImage readable = drawn(modules, modulesOf(atCapacity, encodeFormat), ppm);
        const MarkerReadBack read = readBackMarker(readable, ppm, false);
        QVERIFY(read.found);
        QCOMPARE(read.bytes, bytes);
        const DecodedMarker dmtx = decodeWithDmtx(readable);
        QVERIFY(dmtx.found);
        QCOMPARE(dmtx.bytes, bytes);

        // The last block: in 144x144 its error codewords are the ones the
        // uneven data would shift.
        const QVector<int> lastBlock = codewordsOfBlock(b.blocks - 1, encodeFormat);
        const QImage oneMore = drawn(modules, modulesOf(someOf(lastBlock, capacity + 1), encodeFormat), ppm);
        const DecodedMarker spoilt = decodeWithDmtx(oneMore);
        QVERIFY(!spoilt.found || spoilt.bytes != bytes);
        const int beyondAny = capacity + 1 + blockErrorCodewords % 2;
        const QImage beyond = drawn(modules, modulesOf(someOf(lastBlock, beyondAny), encodeFormat), ppm);
        const MarkerReadBack unread = readBackMarker(beyond, ppm, false);
        QVERIFY(!unread.found || unread.bytes != bytes);
    }
};

QIRA_TEST_MAIN(TestSymbolLayout)
#include "tst_symbollayout.moc"
