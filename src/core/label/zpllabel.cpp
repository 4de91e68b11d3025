// SPDX-License-Identifier: Apache-2.0
#include "core/label/zpllabel.h"

#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstring>
#include <new>

namespace Zpl {

namespace {

constexpr std::array<quint16, 256> crcTable()
{
    std::array<quint16, 256> t{};
    for (int i = 0; i < 256; ++i) {
        quint16 c = quint16(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x8000) ? quint16((c << 1) ^ 0x1021) : quint16(c << 1);
        t[size_t(i)] = c;
    }
    return t;
}

constexpr std::array<quint16, 256> crcBytes = crcTable();

// Eight grey dots to one byte, first dot in the high bit, 1 below half
// (where the grey's high bit is clear).
inline uchar packEight(const uchar *dots)
{
    const quint64 v = qFromLittleEndian<quint64>(dots);
    // The high bit of each dot, inverted, gathered into the top byte by one
    // multiplication (each lands on its own bit, so nothing carries); read
    // little-endian, the first dot is lowest.
    const quint64 dark = (~v & 0x8080808080808080ULL) >> 7;
    return uchar((dark * 0x8040201008040201ULL) >> 56);
}

} // namespace

quint16 crc16(const QByteArray &text)
{
    quint16 crc = 0;
    for (const char ch : text)
        crc = quint16((crc << 8) ^ crcBytes[((crc >> 8) ^ uchar(ch)) & 0xff]);
    return crc;
}

void repackRows(const QImage &grey, QByteArray &rows, int first, int last)
{
    const int width = grey.width();
    const int bytes = rowBytes(width);
    uchar *o = reinterpret_cast<uchar *>(rows.data()) + qint64(first) * bytes;
    const uchar *previous = nullptr;
    for (int y = first; y <= last; ++y, o += bytes) {
        const uchar *row = grey.constScanLine(y);
        // A module's rows are alike, and so are most rows outside the symbol.
        if (previous && std::memcmp(row, previous, size_t(width)) == 0) {
            std::memcpy(o, o - bytes, size_t(bytes));
            continue;
        }
        previous = row;
        std::memset(o, 0, size_t(bytes));
        int x = 0;
        for (; x + 8 <= width; x += 8)
            o[x >> 3] = packEight(row + x);
        for (; x < width; ++x) {
            if (row[x] < 128)
                o[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
}

QByteArray packRows(const QImage &grey)
{
    const QImage in = grey.format() == QImage::Format_Grayscale8
        ? grey
        : grey.convertToFormat(QImage::Format_Grayscale8);
    QByteArray out(rowBytes(in.width()) * in.height(), Qt::Uninitialized);
    repackRows(in, out, 0, in.height() - 1);
    return out;
}

QByteArray z64(const QByteArray &raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(int(size), Qt::Uninitialized);
    // Level 3: a sixth of level 6's time for a third more bytes (28.8 KB of
    // dots at 203 dpi: 0.14 ms and 3.0 KB against 0.50 ms and 2.1 KB).
    const int status = compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                                 reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()),
                                 3);
    if (status == Z_MEM_ERROR)
        throw std::bad_alloc();
    packed.resize(int(size));
    const QByteArray text = packed.toBase64();
    return QByteArrayLiteral(":Z64:") + text + ':'
        + QByteArray::number(crc16(text), 16).rightJustified(4, '0').toUpper();
}

QByteArray label(const QByteArray &rows, int width, const LabelGrid &grid)
{
    const QByteArray total = QByteArray::number(rows.size());
    const QPoint at = grid.markerOrigin();
    QByteArray out;
    out.reserve(rows.size() / 4 + 128);
    out += "^XA\n^PW" + QByteArray::number(grid.widthDots()) + "\n^LL"
        + QByteArray::number(grid.heightDots()) + "\n^FO" + QByteArray::number(at.x()) + ','
        + QByteArray::number(at.y()) + "^GFA," + total + ',' + total + ','
        + QByteArray::number(rowBytes(width)) + ',' + z64(rows) + "^FS\n^XZ\n";
    return out;
}

} // namespace Zpl
