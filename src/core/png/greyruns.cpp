#include "greyruns.h"

#include "fixedrows.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <functional>
#include <vector>

namespace GreyRuns {

namespace {

// Deflate's length codes 257..285: base length and extra bits.
const quint16 lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const quint8 lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Order in which the code length code's lengths are stored.
const quint8 codeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// Distance codes 0..29: base distance and extra bits.
const quint16 distanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                  33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const quint8 distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int endOfBlock = 256;
constexpr int maxMatch = 258;
constexpr int maxDistance = 32768;

int distanceCode(int distance)
{
    int code = 29;
    while (distanceBase[code] > distance)
        --code;
    return code;
}

int lengthCode(int length)
{
    int code = 28;
    while (lengthBase[code] > length)
        --code;
    return code;
}

// Adler-32 of runs: n bytes of value v at once.
struct Adler
{
    quint64 s1 = 1;
    quint64 s2 = 0;
    void run(quint64 v, quint64 n)
    {
        s2 = (s2 + n * s1 + v * n * (n + 1) / 2) % 65521;
        s1 = (s1 + n * v) % 65521;
    }
    // n bytes whose sum is `sum` and whose sum weighted by the bytes left
    // from each (n for the first, 1 for the last) is `weighted`.
    void bytes(quint64 n, quint64 sum, quint64 weighted)
    {
        s2 = (s2 + n % 65521 * s1 + weighted) % 65521;
        s1 = (s1 + sum) % 65521;
    }
    // Followed by `length` bytes whose own checksum is `next`.
    void join(quint32 next, qint64 length)
    {
        const quint64 nextS1 = next & 0xffff;
        const quint64 nextS2 = next >> 16;
        s2 = (s2 + nextS2 + quint64(length) % 65521 * ((s1 + 65520) % 65521)) % 65521;
        s1 = (s1 + nextS1 + 65520) % 65521;
    }
    quint32 value() const { return quint32(s2 << 16 | s1); }
};

// Code lengths of a Huffman code for `freq`, none longer than `limit`: when
// the tree is too deep the frequencies are flattened and it is built again.
std::vector<quint8> huffmanLengths(std::vector<quint32> freq, int limit)
{
    const int n = int(freq.size());
    std::vector<quint8> lengths(size_t(n), 0);
    std::vector<std::pair<quint64, int>> leaves;
    for (;;) {
        leaves.clear();
        for (int i = 0; i < n; ++i)
            if (freq[size_t(i)])
                leaves.push_back({freq[size_t(i)], i});
        if (leaves.empty())
            return lengths;
        if (leaves.size() == 1) {
            // A lone code is paired with an unused one: inflaters want the
            // code complete.
            const int only = leaves.front().second;
            lengths[size_t(only)] = 1;
            lengths[only == 0 ? 1 : 0] = 1;
            return lengths;
        }
        // Leaves sorted by weight and the inner nodes in the order they are
        // made (their weights never fall) are two queues: no heap needed.
        std::sort(leaves.begin(), leaves.end());
        const int m = int(leaves.size());
        std::vector<quint64> weight(size_t(2 * m - 1));
        std::vector<int> parent(size_t(2 * m - 1), -1);
        for (int k = 0; k < m; ++k)
            weight[size_t(k)] = leaves[size_t(k)].first;
        int leaf = 0;
        int inner = m;
        const auto lightest = [&](int made) {
            if (leaf < m && (inner >= made || weight[size_t(leaf)] <= weight[size_t(inner)]))
                return leaf++;
            return inner++;
        };
        for (int made = m; made < 2 * m - 1; ++made) {
            const int a = lightest(made);
            const int b = lightest(made);
            weight[size_t(made)] = weight[size_t(a)] + weight[size_t(b)];
            parent[size_t(a)] = parent[size_t(b)] = made;
        }
        // Parents come after their children: depths from the root down.
        std::vector<int> depth(size_t(2 * m - 1), 0);
        int deepest = 0;
        for (int k = 2 * m - 3; k >= 0; --k) {
            depth[size_t(k)] = depth[size_t(parent[size_t(k)])] + 1;
            if (k < m) {
                lengths[size_t(leaves[size_t(k)].second)] = quint8(std::min(depth[size_t(k)], 255));
                deepest = std::max(deepest, depth[size_t(k)]);
            }
        }
        if (deepest <= limit)
            return lengths;
        for (quint32 &f : freq)
            f = f ? (f + 1) / 2 : 0;
    }
}

quint32 reversed(quint32 code, int bits)
{
    quint32 r = 0;
    for (int i = 0; i < bits; ++i, code >>= 1)
        r = r << 1 | (code & 1);
    return r;
}

// Canonical codes for the lengths, bit-reversed for LSB-first output.
std::vector<quint16> canonicalCodes(const quint8 *lengths, int n)
{
    int count[16] = {};
    for (int i = 0; i < n; ++i)
        ++count[lengths[i]];
    count[0] = 0;
    int nextCode[16] = {};
    for (int bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        nextCode[bits] = code;
    }
    std::vector<quint16> codes(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        if (lengths[i])
            codes[size_t(i)] = quint16(reversed(quint32(nextCode[lengths[i]]++), lengths[i]));
    return codes;
}

// Bits into `out` from its end on; `out` holds spare room until flush().
struct BitWriter
{
    QByteArray &out;
    qint64 used;
    char *buffer;
    quint64 acc = 0;
    int count = 0;

    explicit BitWriter(QByteArray &into) : out(into), used(into.size()), buffer(into.data()) {}

    void room(qint64 bytes)
    {
        if (used + bytes <= out.size())
            return;
        out.resize(int(std::max<qint64>(2 * qint64(out.size()), used + bytes + 64 * 1024)));
        buffer = out.data();
    }
    void put(quint32 bits, int n)
    {
        acc |= quint64(bits) << count;
        count += n;
        if (count >= 32) {
            room(4);
            qToLittleEndian<quint32>(quint32(acc), buffer + used);
            used += 4;
            acc >>= 32;
            count -= 32;
        }
    }
    // Up to 56 bits.
    void putWide(quint64 bits, int n)
    {
        if (n > 32) {
            put(quint32(bits), 32);
            put(quint32(bits >> 32), n - 32);
        } else {
            put(quint32(bits), n);
        }
    }
    // Another writer's bits, shifted to wherever this stream stands: whole
    // words straight into the buffer, the pending bits carried along.
    void append(const QByteArray &bits, qint64 bitCount)
    {
        const auto *p = reinterpret_cast<const uchar *>(bits.constData());
        const qint64 words = bitCount / 64;
        room(8 * words);
        auto *to = reinterpret_cast<uchar *>(buffer + used);
        for (qint64 i = 0; i < words; ++i, p += 8, to += 8) {
            const quint64 word = qFromLittleEndian<quint64>(p);
            qToLittleEndian<quint64>(acc | word << count, to);
            acc = count ? word >> (64 - count) : 0;
        }
        used += 8 * words;
        qint64 left = bitCount - 64 * words;
        for (; left >= 32; left -= 32, p += 4)
            put(qFromLittleEndian<quint32>(p), 32);
        for (; left > 0; left -= 8, ++p)
            put(*p & ((1u << std::min<qint64>(left, 8)) - 1), int(std::min<qint64>(left, 8)));
    }
    qint64 bitCount() const { return used * 8 + count; }
    // The pending bits out to the next byte boundary; `out` ends there.
    void flush()
    {
        room(8);
        for (; count > 0; count -= 8, acc >>= 8)
            buffer[used++] = char(acc);
        count = 0;
        out.resize(int(used));
        buffer = out.data();
    }
};

// Bytes from p on equal to v, at most `count`; sixteen or eight at a time.
int equalBytes(const uchar *p, int count, uchar v)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i pattern = _mm_set1_epi8(char(v));
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const quint32 equal = quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
        if (equal != 0xffff)
            return i + int(qCountTrailingZeroBits(~equal & 0xffff));
    }
#endif
    const quint64 pattern8 = 0x0101010101010101ull * v;
    for (; i + 8 <= count; i += 8) {
        const quint64 diff = qFromLittleEndian<quint64>(p + i) ^ pattern8;
        if (diff)
            return i + int(qCountTrailingZeroBits(diff) / 8);
    }
    while (i < count && p[i] == v)
        ++i;
    return i;
}

// A token < 256 is a literal byte, up to wholeRow a match of (token - 253)
// bytes at distance 1, and wholeRow a repeat of the row above: matches at
// the distance of one row, as many as its bytes take.
constexpr quint16 wholeRow = 512;

// The lengths of the matches a row repeat of n bytes is cut into, each at
// least 3 long.
template<typename F>
void rowChunks(int n, F &&chunk)
{
    for (int rest = n; rest > 0;) {
        const int m = rest > maxMatch ? std::min(maxMatch, rest - 3) : rest;
        chunk(m);
        rest -= m;
    }
}

struct Tokens
{
    std::vector<quint16> list;
    std::vector<quint32> freq = std::vector<quint32>(286, 0);
    Adler adler;
    int rowDistance = 0;   // the row's bytes, when some token repeats a row

    void rowRepeat(int n)
    {
        list.push_back(wholeRow);
        rowChunks(n, [this](int m) { ++freq[size_t(257 + lengthCode(m))]; });
        rowDistance = n;
    }

    void literal(uchar v, int n = 1)
    {
        for (int i = 0; i < n; ++i)
            list.push_back(v);
        freq[v] += quint32(n);
    }
    // The checksum is the caller's: it adds a row at a time.
    void run(uchar v, int n)
    {
        literal(v);
        int rest = n - 1;
        for (; rest >= 3; rest -= std::min(rest, maxMatch)) {
            const int m = std::min(rest, maxMatch);
            list.push_back(quint16(m + 253));
            ++freq[size_t(257 + lengthCode(m))];
        }
        literal(v, rest);
    }
};

// Tokens of rows [first, last); false when an RGB888 pixel is not grey. A
// grey row equal to the one above (a symbol's module rows are) is one repeat
// of it, except the first: the row above may not be in the stream as it is
// here.
bool tokenize(const QImage &image, int first, int last, Tokens &tokens)
{
    const bool rgb = image.format() == QImage::Format_RGB888;
    const int width = image.width();
    const quint64 n = quint64(width) + 1;   // a row's bytes, its filter byte first
    const bool repeats = n >= 3 && n <= quint64(maxDistance);
    quint64 sum = 0;        // of the last row coded run by run
    quint64 weighted = 0;
    tokens.list.reserve(size_t(last - first) * 48);
    for (int y = first; y < last; ++y) {
        const uchar *row = image.constScanLine(y);
        if (repeats && y > first
            && std::memcmp(row, image.constScanLine(y - 1), size_t(rgb ? 3 * width : width)) == 0) {
            tokens.rowRepeat(int(n));
            tokens.adler.bytes(n, sum, weighted);
            continue;
        }
        tokens.run(0, 1);   // filter: none
        sum = 0;
        weighted = 0;
        for (int x = 0; x < width;) {
            const uchar *px = rgb ? row + 3 * x : row + x;
            if (rgb && (px[0] != px[1] || px[0] != px[2]))
                return false;
            const int following = rgb ? equalBytes(px + 3, 3 * (width - x - 1), px[0]) / 3
                                      : equalBytes(px + 1, width - x - 1, px[0]);
            const quint64 m = quint64(following) + 1;
            const quint64 at = quint64(x) + 1;   // past the filter byte
            tokens.run(px[0], int(m));
            sum += px[0] * m;
            weighted += px[0] * (m * (n - at) - m * (m - 1) / 2);
            x += int(m);
        }
        tokens.adler.bytes(n, sum, weighted);
    }
    return true;
}

// The tokens as one block with its own Huffman codes.
void writeBlock(Tokens &tokens, bool final, BitWriter &bits)
{
    tokens.freq[endOfBlock] = 1;
    const std::vector<quint8> litLengths = huffmanLengths(tokens.freq, 15);
    const std::vector<quint16> litCodes = canonicalCodes(litLengths.data(), 286);
    int litCount = 286;
    while (litCount > 257 && litLengths[size_t(litCount - 1)] == 0)
        --litCount;

    // Code lengths of both trees, zero runs shortened (codes 17 and 18); the
    // distance tree is the code for distance 1, and one for a row's when rows repeat.
    std::vector<quint8> all(litLengths.begin(), litLengths.begin() + litCount);
    const int rowCode = tokens.rowDistance ? distanceCode(tokens.rowDistance) : 0;
    all.push_back(1);
    if (rowCode) {
        all.insert(all.end(), size_t(rowCode - 1), 0);
        all.push_back(1);
    }
    std::vector<std::pair<quint8, quint8>> clSymbols;   // symbol, extra value
    std::vector<quint32> clFreq(19, 0);
    for (size_t i = 0; i < all.size();) {
        size_t zeros = 0;
        while (i + zeros < all.size() && all[i + zeros] == 0 && zeros < 138)
            ++zeros;
        if (zeros >= 11) {
            clSymbols.push_back({18, quint8(zeros - 11)});
        } else if (zeros >= 3) {
            clSymbols.push_back({17, quint8(zeros - 3)});
        } else {
            clSymbols.push_back({all[i], 0});
            zeros = 1;
        }
        ++clFreq[clSymbols.back().first];
        i += zeros;
    }
    const std::vector<quint8> clLengths = huffmanLengths(clFreq, 7);
    const std::vector<quint16> clCodes = canonicalCodes(clLengths.data(), 19);
    int clCount = 19;
    while (clCount > 4 && clLengths[codeLengthOrder[clCount - 1]] == 0)
        --clCount;

    bits.put(final ? 1 : 0, 1);
    bits.put(2, 2);   // dynamic Huffman codes
    bits.put(quint32(litCount - 257), 5);
    bits.put(quint32(rowCode), 5);   // distance codes 0 ... rowCode
    bits.put(quint32(clCount - 4), 4);
    for (int i = 0; i < clCount; ++i)
        bits.put(clLengths[codeLengthOrder[i]], 3);
    for (const auto &s : clSymbols) {
        bits.put(clCodes[s.first], clLengths[s.first]);
        if (s.first == 17)
            bits.put(s.second, 3);
        else if (s.first == 18)
            bits.put(s.second, 7);
    }
    // Each length's code and extra bits, then the distance: at most 15 + 5 +
    // 1 + 13 bits, put at once.
    struct Match
    {
        quint64 bits = 0;
        int count = 0;
    };
    const auto match = [&](int length, bool row) {
        const int code = lengthCode(length);
        Match out{litCodes[size_t(257 + code)], litLengths[size_t(257 + code)]};
        out.bits |= quint64(length - lengthBase[code]) << out.count;
        out.count += lengthExtra[code];
        if (row) {   // the row's distance: code 1 of the two, and its extra bits
            out.bits |= (quint64(1) | quint64(tokens.rowDistance - distanceBase[rowCode]) << 1) << out.count;
            out.count += 1 + distanceExtra[rowCode];
        } else {     // distance 1: code 0
            out.count += 1;
        }
        return out;
    };
    Match runs[maxMatch + 1];
    for (int length = 3; length <= maxMatch; ++length)
        runs[length] = match(length, false);
    std::vector<Match> repeat;
    if (rowCode)
        rowChunks(tokens.rowDistance, [&](int m) { repeat.push_back(match(m, true)); });
    for (const quint16 t : tokens.list) {
        if (t < 256) {
            bits.put(litCodes[t], litLengths[t]);
        } else if (t == wholeRow) {
            for (const Match &m : repeat)
                bits.putWide(m.bits, m.count);
        } else {
            bits.putWide(runs[t - 253].bits, runs[t - 253].count);
        }
    }
    bits.put(litCodes[endOfBlock], litLengths[endOfBlock]);
}

QByteArray zlibHeader()
{
    QByteArray out;
    out.reserve(32 * 1024);
    return out.append(char(0x78)).append(char(0x01));   // deflate, 32 KB window
}

void appendAdler(QByteArray &out, quint32 adler)
{
    const char tail[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
    out.append(tail, 4);
}

} // namespace

QByteArray deflate(const QImage &image)
{
    if (image.isNull()
        || (image.format() != QImage::Format_RGB888 && image.format() != QImage::Format_Grayscale8))
        return QByteArray();
    Tokens tokens;
    if (!tokenize(image, 0, image.height(), tokens))
        return QByteArray();
    QByteArray out = zlibHeader();
    BitWriter bits(out);
    writeBlock(tokens, true, bits);
    bits.flush();
    appendAdler(out, tokens.adler.value());
    return out;
}

QByteArray deflate(const QImage &image, const FixedRows &fixed)
{
    if (fixed.isNull() || image.format() != QImage::Format_Grayscale8 || image.size() != fixed.size())
        return deflate(image);
    QByteArray out = zlibHeader();
    BitWriter bits(out);
    Adler adler;
    for (const FixedRows::Segment &segment : fixed.segments()) {
        if (segment.varying) {
            Tokens tokens;
            tokens.adler = adler;
            tokenize(image, segment.first, segment.last, tokens);
            writeBlock(tokens, segment.last == image.height(), bits);
            adler = tokens.adler;
        } else {
            bits.append(segment.coded.bits, segment.coded.bitCount);
            adler.join(segment.coded.adler, segment.coded.length);
        }
    }
    bits.flush();
    appendAdler(out, adler.value());
    return out;
}

CodedRows codeRows(const QImage &image, int first, int last, bool final)
{
    CodedRows coded;
    if (image.format() != QImage::Format_Grayscale8 || first < 0 || last > image.height() || first >= last)
        return coded;
    Tokens tokens;
    tokenize(image, first, last, tokens);
    BitWriter bits(coded.bits);
    writeBlock(tokens, final, bits);
    coded.bitCount = bits.bitCount();
    bits.flush();
    coded.adler = tokens.adler.value();
    coded.length = qint64(last - first) * (image.width() + 1);
    return coded;
}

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
