// SPDX-License-Identifier: Apache-2.0
#ifndef DEFLATECODES_H
#define DEFLATECODES_H

#include <QtGlobal>

#include <vector>

// What the run coder's writer and reader share: deflate's code tables, the
// Huffman code construction and the Adler-32 of runs and rows.
namespace GreyRuns {
namespace Codes {

// Deflate's length codes 257..285: base length and extra bits.
inline constexpr quint16 lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                           15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr quint8 lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Order in which the code length code's lengths are stored.
inline constexpr quint8 codeLengthOrder[19] = {16, 17, 18, 0,  8, 7,  9, 6,  10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
// Distance codes 0..29: base distance and extra bits.
inline constexpr quint16 distanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr quint8 distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
inline constexpr int endOfBlock = 256;
inline constexpr int maxMatch = 258;
inline constexpr int maxDistance = 32768;

inline int distanceCode(int distance)
{
    int code = 29;
    while (distanceBase[code] > distance)
        --code;
    return code;
}

inline int lengthCode(int length)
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

// Code lengths of a Huffman code for `freq`, none longer than `limit`.
std::vector<quint8> huffmanLengths(std::vector<quint32> freq, int limit);

// Canonical codes for the lengths, bit-reversed for LSB-first output.
std::vector<quint16> canonicalCodes(const quint8 *lengths, int n);

} // namespace Codes
} // namespace GreyRuns

#endif // DEFLATECODES_H
