// SPDX-License-Identifier: Apache-2.0
#include "core/png/greyruns.h"

#include "core/png/deflatecodes.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace GreyRuns {

using namespace Codes;

namespace {

struct BitReader
{
    const uchar *p;
    const uchar *end;
    quint64 acc = 0;
    int count = 0;
    int padding = 0;   // zero bytes fed past the end

    void refill()
    {
        while (count <= 56) {
            quint64 byte = 0;
            if (p < end)
                byte = *p++;
            else
                ++padding;
            acc |= byte << count;
            count += 8;
        }
    }
    quint32 take(int n)
    {
        refill();
        const quint32 v = quint32(acc & ((1ull << n) - 1));
        acc >>= n;
        count -= n;
        return v;
    }
    bool overrun() const { return padding * 8 > count; }
};

// A direct lookup table: entry = symbol << 4 | code length (0: no code).
struct Decoder
{
    std::vector<quint16> entries;
    int bits = 0;

    bool build(const quint8 *lengths, int n)
    {
        bits = *std::max_element(lengths, lengths + n);
        if (bits == 0)
            return false;
        long kraft = 0;
        for (int i = 0; i < n; ++i)
            if (lengths[i])
                kraft += 1L << (15 - lengths[i]);
        if (kraft > (1L << 15))
            return false;   // over-subscribed
        entries.assign(size_t(1) << bits, 0);
        const std::vector<quint16> codes = canonicalCodes(lengths, n);
        for (int i = 0; i < n; ++i) {
            const int len = lengths[i];
            if (!len)
                continue;
            for (size_t k = codes[size_t(i)]; k < entries.size(); k += size_t(1) << len)
                entries[k] = quint16(i << 4 | len);
        }
        return true;
    }
    int decode(BitReader &in) const
    {
        in.refill();
        const quint16 e = entries[in.acc & ((1ull << bits) - 1)];
        const int len = e & 15;
        if (!len)
            return -1;
        in.acc >>= len;
        in.count -= len;
        return e >> 4;
    }
};

// The code tables at the start of a dynamic block.
bool readCodes(BitReader &in, Decoder &lit, Decoder &dist)
{
    const int litCount = int(in.take(5)) + 257;
    const int distCount = int(in.take(5)) + 1;
    const int clCount = int(in.take(4)) + 4;
    if (litCount > 286 || distCount > 30)
        return false;
    quint8 clLengths[19] = {};
    for (int i = 0; i < clCount; ++i)
        clLengths[codeLengthOrder[i]] = quint8(in.take(3));
    Decoder cl;
    if (!cl.build(clLengths, 19))
        return false;
    quint8 lengths[286 + 30] = {};
    for (int i = 0; i < litCount + distCount;) {
        const int sym = cl.decode(in);
        int repeat = 1;
        quint8 value = 0;
        if (sym < 0 || in.overrun())
            return false;
        if (sym < 16) {
            value = quint8(sym);
        } else if (sym == 16) {
            if (i == 0)
                return false;
            value = lengths[i - 1];
            repeat = 3 + int(in.take(2));
        } else {
            repeat = sym == 17 ? 3 + int(in.take(3)) : 11 + int(in.take(7));
        }
        if (i + repeat > litCount + distCount)
            return false;
        std::fill_n(lengths + i, repeat, value);
        i += repeat;
    }
    return lit.build(lengths, litCount) && dist.build(lengths + litCount, distCount);
}

// The decoded bytes straight into the image's rows: each row's filter byte
// (none, the only one written), then its grey pixels, summed as they come.
struct RowWriter
{
    QImage &image;
    const QImage::Format format = image.format();
    const int width = image.width();
    const int height = image.height();
    const int bytesPerPixel = format == QImage::Format_RGB32 ? 4
        : format == QImage::Format_Grayscale8               ? 1
                                                            : 3;
    Adler adler;
    uchar *row = nullptr;
    int y = 0;
    int col = 0;   // 0: the filter byte, then pixel col - 1
    quint32 previous = 0;

    explicit RowWriter(QImage &into) : image(into) {}

    void fill(int x, int n, quint32 v)
    {
        if (format == QImage::Format_RGB32)
            std::fill_n(reinterpret_cast<quint32 *>(row) + x, n, 0xff000000u | v * 0x010101u);
        else if (format == QImage::Format_Grayscale8)
            std::memset(row + x, int(v), size_t(n));
        else
            std::memset(row + 3 * x, int(v), size_t(3 * n));
    }
    // The grey value of a pixel written already (blue in RGB32's word).
    quint32 pixelAt(const uchar *line, int x) const
    {
        return format == QImage::Format_RGB32 ? reinterpret_cast<const quint32 *>(line)[x] & 0xff
                                              : line[bytesPerPixel * x];
    }
    void advance(int n)
    {
        col += n;
        if (col == width + 1) {
            col = 0;
            ++y;
        }
    }
    bool literal(int sym)
    {
        if (col == 0) {
            if (sym != 0)
                return false;   // another filter: not ours
            row = image.scanLine(y);
        } else {
            fill(col - 1, 1, quint32(sym));
            previous = quint32(sym);
        }
        adler.run(quint64(sym), 1);
        advance(1);
        return true;
    }
    // A match at distance 1.
    bool run(int length)
    {
        if (col < 2 || col - 1 + length > width)
            return false;   // only runs within a row
        fill(col - 1, length, previous);
        adler.run(previous, quint64(length));
        advance(length);
        return true;
    }
    // Bytes [from, to) of the row above into the checksum, byte 0 its
    // filter byte. Most of a repeated row's cost: one loop per format, the
    // sums in registers.
    void sumAbove(const uchar *above, int from, int to)
    {
        quint64 s1 = adler.s1, s2 = adler.s2;
        int c = from;
        if (c == 0) {
            s2 += s1;
            ++c;
        }
        if (format == QImage::Format_RGB32) {
            for (const auto *px = reinterpret_cast<const quint32 *>(above); c < to; ++c) {
                s1 += px[c - 1] & 0xff;
                s2 += s1;
            }
        } else {
            for (; c < to; ++c) {
                s1 += above[bytesPerPixel * (c - 1)];
                s2 += s1;
            }
        }
        adler.s1 = s1 % 65521;
        adler.s2 = s2 % 65521;
    }
    // A match at `distance`: only repeats of the row above, within the row.
    bool repeat(int length, int distance)
    {
        if (distance != width + 1 || y == 0 || col + length > width + 1)
            return false;
        if (col == 0)
            row = image.scanLine(y);
        const uchar *above = image.constScanLine(y - 1);
        sumAbove(above, col, col + length);
        const int from = std::max(col, 1) - 1;
        const int count = col + length - 1 - from;
        std::memcpy(row + bytesPerPixel * from, above + bytesPerPixel * from, size_t(bytesPerPixel * count));
        if (count > 0)
            previous = pixelAt(above, from + count - 1);
        advance(length);
        return true;
    }
};

// One block's symbols, up to its end; false for anything this writer never
// writes.
bool readBlock(BitReader &in, const Decoder &lit, const Decoder &dist, RowWriter &rows)
{
    for (;;) {
        const int sym = lit.decode(in);
        if (sym < 0 || in.overrun())
            return false;
        if (sym == endOfBlock)
            return true;
        if (rows.y >= rows.height)
            return false;
        if (sym < 256) {
            if (!rows.literal(sym))
                return false;
            continue;
        }
        const int code = sym - 257;
        if (code >= 29)
            return false;
        const int length = lengthBase[code] + int(in.take(lengthExtra[code]));
        const int distanceSymbol = dist.decode(in);
        if (distanceSymbol < 0 || distanceSymbol >= 30)
            return false;
        const int distance = distanceBase[distanceSymbol] + int(in.take(distanceExtra[distanceSymbol]));
        if (!(distance == 1 ? rows.run(length) : rows.repeat(length, distance)))
            return false;
    }
}

} // namespace

bool inflate(const QByteArray &stream, QImage &image)
{
    const QImage::Format format = image.format();
    if (image.isNull() || (format != QImage::Format_RGB888 && format != QImage::Format_RGB32
                           && format != QImage::Format_Grayscale8))
        return false;
    const auto *data = reinterpret_cast<const uchar *>(stream.constData());
    const int size = stream.size();
    if (size < 6 || (data[0] & 0x0f) != 8 || (data[0] * 256 + data[1]) % 31 != 0 || (data[1] & 0x20))
        return false;
    BitReader in{data + 2, data + size - 4};
    Decoder lit, dist;
    RowWriter rows(image);
    // Dynamic blocks only, each with its own codes; rows and runs carry on
    // across their boundaries.
    for (bool final = false; !final;) {
        final = in.take(1) == 1;
        if (in.take(2) != 2 || !readCodes(in, lit, dist))
            return false;   // not ours
        if (!readBlock(in, lit, dist, rows))
            return false;
    }
    if (rows.y != rows.height || rows.col != 0 || in.overrun())
        return false;
    // The checksum follows the last block at the next byte boundary.
    const int consumed = int(in.p - data) + in.padding - in.count / 8;
    if (consumed + 4 > size)
        return false;
    return qFromBigEndian<quint32>(data + consumed) == rows.adler.value();
}

} // namespace GreyRuns
