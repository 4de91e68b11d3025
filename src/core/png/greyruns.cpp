// SPDX-License-Identifier: Apache-2.0
#include "core/png/greyruns.h"

#include "core/png/deflatecodes.h"
#include "core/png/fixedrows.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

namespace GreyRuns {

using namespace Codes;

namespace {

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

// The code lengths of both trees, and the code that codes them: zero runs
// shortened (codes 17 and 18).
struct CodeLengthCode
{
    std::vector<std::pair<quint8, quint8>> symbols;   // symbol, extra value
    std::vector<quint8> lengths;
    std::vector<quint16> codes;
    int count = 19;   // lengths sent, in codeLengthOrder
};

CodeLengthCode codeLengthCode(const std::vector<quint8> &all)
{
    CodeLengthCode cl;
    std::vector<quint32> freq(19, 0);
    for (size_t i = 0; i < all.size();) {
        size_t zeros = 0;
        while (i + zeros < all.size() && all[i + zeros] == 0 && zeros < 138)
            ++zeros;
        if (zeros >= 11) {
            cl.symbols.push_back({18, quint8(zeros - 11)});
        } else if (zeros >= 3) {
            cl.symbols.push_back({17, quint8(zeros - 3)});
        } else {
            cl.symbols.push_back({all[i], 0});
            zeros = 1;
        }
        ++freq[cl.symbols.back().first];
        i += zeros;
    }
    cl.lengths = huffmanLengths(freq, 7);
    cl.codes = canonicalCodes(cl.lengths.data(), 19);
    while (cl.count > 4 && cl.lengths[codeLengthOrder[cl.count - 1]] == 0)
        --cl.count;
    return cl;
}

// A block's header: its kind, the sizes of its trees, and their lengths.
void writeHeader(bool final, int litCount, int rowCode, const CodeLengthCode &cl, BitWriter &bits)
{
    bits.put(final ? 1 : 0, 1);
    bits.put(2, 2);   // dynamic Huffman codes
    bits.put(quint32(litCount - 257), 5);
    bits.put(quint32(rowCode), 5);   // distance codes 0 ... rowCode
    bits.put(quint32(cl.count - 4), 4);
    for (int i = 0; i < cl.count; ++i)
        bits.put(cl.lengths[codeLengthOrder[i]], 3);
    for (const auto &s : cl.symbols) {
        bits.put(cl.codes[s.first], cl.lengths[s.first]);
        if (s.first == 17)
            bits.put(s.second, 3);
        else if (s.first == 18)
            bits.put(s.second, 7);
    }
}

// Each length's code and extra bits, then the distance: at most 15 + 5 +
// 1 + 13 bits, put at once.
struct Match
{
    quint64 bits = 0;
    int count = 0;
};

// The tokens in the block's codes, each match's bits made once up front.
void writeTokens(const Tokens &tokens, const std::vector<quint8> &litLengths,
                 const std::vector<quint16> &litCodes, int rowCode, BitWriter &bits)
{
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

// The tokens as one block with its own Huffman codes.
void writeBlock(Tokens &tokens, bool final, BitWriter &bits)
{
    tokens.freq[endOfBlock] = 1;
    const std::vector<quint8> litLengths = huffmanLengths(tokens.freq, 15);
    const std::vector<quint16> litCodes = canonicalCodes(litLengths.data(), 286);
    int litCount = 286;
    while (litCount > 257 && litLengths[size_t(litCount - 1)] == 0)
        --litCount;

    // The distance tree is the code for distance 1, and one for a row's
    // when rows repeat.
    std::vector<quint8> all(litLengths.begin(), litLengths.begin() + litCount);
    const int rowCode = tokens.rowDistance ? distanceCode(tokens.rowDistance) : 0;
    all.push_back(1);
    if (rowCode) {
        all.insert(all.end(), size_t(rowCode - 1), 0);
        all.push_back(1);
    }
    writeHeader(final, litCount, rowCode, codeLengthCode(all), bits);
    writeTokens(tokens, litLengths, litCodes, rowCode, bits);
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

} // namespace GreyRuns
