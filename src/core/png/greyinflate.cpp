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
    const int width = image.width();
    const int height = image.height();
    Adler adler;
    uchar *row = nullptr;
    int y = 0;
    int col = 0;   // 0: the filter byte, then pixel col - 1
    quint32 previous = 0;
    const auto fill = [&](int x, int n, quint32 v) {
        if (format == QImage::Format_RGB32)
            std::fill_n(reinterpret_cast<quint32 *>(row) + x, n, 0xff000000u | v * 0x010101u);
        else if (format == QImage::Format_Grayscale8)
            std::memset(row + x, int(v), size_t(n));
        else
            std::memset(row + 3 * x, int(v), size_t(3 * n));
    };
    const int bytesPerPixel = format == QImage::Format_RGB32 ? 4
        : format == QImage::Format_Grayscale8               ? 1
                                                            : 3;
    // The grey value of a pixel written already (blue in RGB32's word).
    const auto pixelAt = [&](const uchar *line, int x) -> quint32 {
        return format == QImage::Format_RGB32 ? reinterpret_cast<const quint32 *>(line)[x] & 0xff
                                              : line[bytesPerPixel * x];
    };
    // Dynamic blocks only, each with its own codes; rows and runs carry on
    // across their boundaries.
    for (bool final = false; !final;) {
        final = in.take(1) == 1;
        if (in.take(2) != 2 || !readCodes(in, lit, dist))
            return false;   // not ours
        for (;;) {
            const int sym = lit.decode(in);
            if (sym < 0 || in.overrun())
                return false;
            if (sym == endOfBlock)
                break;
            if (y >= height)
                return false;
            if (sym < 256) {
                if (col == 0) {
                    if (sym != 0)
                        return false;   // another filter: not ours
                    row = image.scanLine(y);
                } else {
                    fill(col - 1, 1, quint32(sym));
                    previous = quint32(sym);
                }
                adler.run(quint64(sym), 1);
                ++col;
            } else {
                const int code = sym - 257;
                if (code >= 29)
                    return false;
                const int length = lengthBase[code] + int(in.take(lengthExtra[code]));
                const int distanceSymbol = dist.decode(in);
                if (distanceSymbol < 0 || distanceSymbol >= 30)
                    return false;
                const int distance = distanceBase[distanceSymbol]
                    + int(in.take(distanceExtra[distanceSymbol]));
                if (distance == 1) {
                    if (col < 2 || col - 1 + length > width)
                        return false;   // only runs within a row
                    fill(col - 1, length, previous);
                    adler.run(previous, quint64(length));
                } else {
                    // Only repeats of the row above, within the row.
                    if (distance != width + 1 || y == 0 || col + length > width + 1)
                        return false;
                    if (col == 0)
                        row = image.scanLine(y);
                    const uchar *above = image.constScanLine(y - 1);
                    for (int c = col; c < col + length; ++c) {
                        const quint32 v = c == 0 ? 0u : pixelAt(above, c - 1);
                        adler.s1 += v;
                        adler.s2 += adler.s1;
                    }
                    adler.s1 %= 65521;
                    adler.s2 %= 65521;
                    const int from = std::max(col, 1) - 1;
                    const int count = col + length - 1 - from;
                    std::memcpy(row + bytesPerPixel * from, above + bytesPerPixel * from,
                                size_t(bytesPerPixel * count));
                    if (count > 0)
                        previous = pixelAt(above, from + count - 1);
                }
                col += length;
            }
            if (col == width + 1) {
                col = 0;
                ++y;
            }
        }
    }
    if (y != height || col != 0 || in.overrun())
        return false;
    // The checksum follows the last block at the next byte boundary.
    const int consumed = int(in.p - data) + in.padding - in.count / 8;
    if (consumed + 4 > size)
        return false;
    return qFromBigEndian<quint32>(data + consumed) == adler.value();
}

} // namespace GreyRuns
