#include "zpllabel.h"

#include <zlib.h>

#include <new>

namespace Zpl {

quint16 crc16(const QByteArray &text)
{
    quint16 crc = 0;
    for (const char ch : text) {
        crc ^= quint16(uchar(ch)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray packRows(const QImage &grey)
{
    const QImage in = grey.format() == QImage::Format_Grayscale8
        ? grey
        : grey.convertToFormat(QImage::Format_Grayscale8);
    const int width = in.width();
    const int bytes = rowBytes(width);
    QByteArray out(bytes * in.height(), '\0');
    uchar *o = reinterpret_cast<uchar *>(out.data());
    for (int y = 0; y < in.height(); ++y, o += bytes) {
        const uchar *row = in.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x] < 128)
                o[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return out;
}

QByteArray z64(const QByteArray &raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(int(size), Qt::Uninitialized);
    // Level 6: the labels of a site fill a printer's memory and its line, not our CPU.
    const int status = compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                                 reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()),
                                 Z_DEFAULT_COMPRESSION);
    if (status == Z_MEM_ERROR)
        throw std::bad_alloc();
    packed.resize(int(size));
    const QByteArray text = packed.toBase64();
    return QByteArrayLiteral(":Z64:") + text + ':'
        + QByteArray::number(crc16(text), 16).rightJustified(4, '0').toUpper();
}

QByteArray label(const QImage &marker, const LabelGrid &grid)
{
    const QByteArray rows = packRows(marker);
    const QByteArray total = QByteArray::number(rows.size());
    const QPoint at = grid.markerOrigin();
    QByteArray out;
    out.reserve(rows.size() / 4 + 128);
    out += "^XA\n^PW" + QByteArray::number(grid.widthDots()) + "\n^LL"
        + QByteArray::number(grid.heightDots()) + "\n^FO" + QByteArray::number(at.x()) + ','
        + QByteArray::number(at.y()) + "^GFA," + total + ',' + total + ','
        + QByteArray::number(rowBytes(marker.width())) + ',' + z64(rows) + "^FS\n^XZ\n";
    return out;
}

} // namespace Zpl
