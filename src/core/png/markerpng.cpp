// SPDX-License-Identifier: Apache-2.0
#include "core/png/markerpng.h"

#include "core/png/fixedrows.h"
#include "core/png/greyruns.h"

#include <zlib.h>

#include <cstring>

namespace MarkerPng {

namespace {

const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
enum : uchar { colourGrey = 0, colourRgb = 2 };

void putUint32(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

quint32 getUint32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

void putChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    putUint32(out, quint32(data.size()));
    const int start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto *crcData = reinterpret_cast<const Bytef *>(out.constData() + start);
    putUint32(out, quint32(crc32(0, crcData, uInt(data.size() + 4))));
}

// Deflates the RGB888 rows (filter byte 0, then the pixels) one at a time,
// so no second copy of the image is ever built.
QByteArray deflateRows(const QImage &image)
{
    const int width = image.width();
    const int channels = 3;
    QByteArray row(1 + width * channels, '\0');
    QByteArray out(64 * 1024, Qt::Uninitialized);

    z_stream zs{};
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return QByteArray();
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    for (int y = 0; y <= image.height(); ++y) {
        const bool last = y == image.height();
        if (!last) {
            const uchar *src = image.constScanLine(y);
            std::memcpy(row.data() + 1, src, size_t(width) * channels);
            zs.next_in = reinterpret_cast<Bytef *>(row.data());
            zs.avail_in = uInt(row.size());
        }
        for (;;) {
            if (zs.avail_out == 0) {
                const int used = out.size();
                out.resize(used * 2);
                zs.next_out = reinterpret_cast<Bytef *>(out.data()) + used;
                zs.avail_out = uInt(out.size() - used);
            }
            const int status = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                break;
            if (status != Z_OK && status != Z_BUF_ERROR) {
                deflateEnd(&zs);
                return QByteArray();
            }
            if (!last && zs.avail_in == 0)
                break;
        }
    }
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

void readPhys(QImage &image, const uchar *data, int size)
{
    for (int pos = 8; pos + 12 <= size;) {
        const int length = int(getUint32(data + pos));
        if (length < 0 || length > size - pos - 12)
            return;
        const uchar *type = data + pos + 4;
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && type[12] == 1) {
            image.setDotsPerMeterX(int(getUint32(type + 4)));
            image.setDotsPerMeterY(int(getUint32(type + 8)));
            return;
        }
        pos += 12 + length;
    }
}

// The image data when it is one IDAT chunk (what encode() writes), not
// copied; null otherwise.
QByteArray soleImageData(const QByteArray &png)
{
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    const int size = png.size();
    int idatCount = 0;
    QByteArray idat;
    for (int pos = 8; pos + 12 <= size;) {
        const int length = int(getUint32(data + pos));
        if (length < 0 || length > size - pos - 12)
            break;
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0 && ++idatCount == 1)
            idat = QByteArray::fromRawData(png.constData() + pos + 8, length);
        pos += 12 + length;
    }
    return idatCount == 1 ? idat : QByteArray();
}

// One decoded row (its filter byte gone) into the image's format.
void putRow(const uchar *src, uchar *dst, int width, bool grey, QImage::Format format)
{
    const int channels = grey ? 1 : 3;
    if (format == QImage::Format_RGB32) {
        auto *px = reinterpret_cast<quint32 *>(dst);
        for (int x = 0; x < width; ++x, src += channels)
            px[x] = grey ? 0xff000000u | src[0] * 0x010101u
                         : 0xff000000u | quint32(src[0]) << 16 | quint32(src[1]) << 8 | src[2];
    } else if (format == QImage::Format_RGB888 && grey) {
        for (int x = 0; x < width; ++x, dst += 3)
            dst[0] = dst[1] = dst[2] = src[x];
    } else {
        std::memcpy(dst, src, size_t(width) * channels);
    }
}

// Any other writer's PNG, through zlib a row at a time; false unless every
// row came out.
bool inflateRows(const uchar *data, int size, bool grey, QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    const int channels = grey ? 1 : 3;
    QByteArray row(1 + width * channels, Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;

    int y = 0;
    int status = Z_OK;
    zs.next_out = reinterpret_cast<Bytef *>(row.data());
    zs.avail_out = uInt(row.size());
    for (int pos = 8; pos + 12 <= size && status != Z_STREAM_END;) {
        const int length = int(getUint32(data + pos));
        const uchar *type = data + pos + 4;
        if (length < 0 || length > size - pos - 12)
            break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            zs.next_in = const_cast<Bytef *>(type + 4);
            zs.avail_in = uInt(length);
            while (zs.avail_in > 0 && y < height) {
                status = inflate(&zs, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END)
                    break;
                if (zs.avail_out > 0) {
                    if (status == Z_STREAM_END)
                        break;
                    continue;
                }
                const auto *src = reinterpret_cast<const uchar *>(row.constData());
                if (src[0] != 0) {   // only the filter this writer uses
                    status = Z_DATA_ERROR;
                    break;
                }
                putRow(src + 1, image.scanLine(y), width, grey, image.format());
                ++y;
                zs.next_out = reinterpret_cast<Bytef *>(row.data());
                zs.avail_out = uInt(row.size());
            }
            if (status != Z_OK && status != Z_STREAM_END)
                break;
            if (y == height)
                status = inflate(&zs, Z_FINISH) == Z_STREAM_END ? Z_STREAM_END : status;
        }
        pos += 12 + length;
    }
    inflateEnd(&zs);
    return y == height;
}

} // namespace

QByteArray encode(const QImage &image, const GreyRuns::FixedRows *fixed)
{
    if (image.isNull() || image.hasAlphaChannel())
        return QByteArray();
    QImage source = image;
    if (source.format() != QImage::Format_Grayscale8 && source.format() != QImage::Format_RGB888)
        source = source.convertToFormat(QImage::Format_RGB888);
    // Grey images, markers among them, are coded run by run; the rest by zlib.
    QByteArray idat = fixed ? GreyRuns::deflate(source, *fixed) : GreyRuns::deflate(source);
    const bool grey = !idat.isEmpty();
    if (!grey)
        idat = deflateRows(source);
    if (idat.isEmpty())
        return QByteArray();

    QByteArray header;
    putUint32(header, quint32(source.width()));
    putUint32(header, quint32(source.height()));
    header.append(char(8));                                   // bit depth
    header.append(char(grey ? colourGrey : colourRgb));
    header.append(3, '\0');                                   // deflate, adaptive filters, no interlace

    QByteArray png(reinterpret_cast<const char *>(signature), 8);
    png.reserve(idat.size() + 128);
    putChunk(png, "IHDR", header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        putUint32(phys, quint32(image.dotsPerMeterX()));
        putUint32(phys, quint32(image.dotsPerMeterY()));
        phys.append(char(1));                                 // unit: metre
        putChunk(png, "pHYs", phys);
    }
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", QByteArray());
    return png;
}

bool isGreyscale(const QByteArray &png)
{
    // Signature, IHDR length and type, width, height, bit depth, colour type.
    return png.size() > 25 && uchar(png.at(25)) == colourGrey;
}

Header header(const QByteArray &png)
{
    Header h;
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    if (png.size() < 33 || std::memcmp(data, signature, 8) != 0 || getUint32(data + 8) != 13
        || std::memcmp(data + 12, "IHDR", 4) != 0)
        return h;
    h.width = int(getUint32(data + 16));
    h.height = int(getUint32(data + 20));
    h.bitDepth = data[24];
    h.colourType = data[25];
    h.interlace = data[28];
    h.valid = h.width > 0 && h.height > 0 && data[26] == 0 && data[27] == 0;
    return h;
}

QByteArray imageData(const QByteArray &png)
{
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    const int size = png.size();
    QByteArray out;
    for (int pos = 8; pos + 12 <= size;) {
        const quint32 length = getUint32(data + pos);
        if (length > quint32(size - pos - 12))
            return QByteArray();
        const uchar *type = data + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            out.append(png.constData() + pos + 8, int(length));
        else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        pos += 12 + int(length);
    }
    return out;
}

QImage decode(const QByteArray &png, QImage::Format format, QImage *reuse)
{
    const auto *data = reinterpret_cast<const uchar *>(png.constData());
    const int size = png.size();
    if (size < 33 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return QImage();
    const int width = int(getUint32(data + 16));
    const int height = int(getUint32(data + 20));
    const bool grey = data[25] == colourGrey;
    if (width < 1 || height < 1 || data[24] != 8 || (!grey && data[25] != colourRgb)
        || data[26] != 0 || data[27] != 0 || data[28] != 0)
        return QImage();
    if (format != QImage::Format_RGB888 && format != QImage::Format_RGB32
        && !(grey && format == QImage::Format_Grayscale8))
        return QImage();

    // A buffer nobody else holds any more is written over in place.
    QImage local;
    QImage &image = reuse ? *reuse : local;
    if (image.width() != width || image.height() != height || image.format() != format
        || !image.isDetached())
        image = QImage(width, height, format);
    if (image.isNull())
        return QImage();

    // What encode() wrote: one IDAT chunk of grey runs, read run by run.
    const bool runs = grey && GreyRuns::inflate(soleImageData(png), image);
    if (!runs && !inflateRows(data, size, grey, image))
        return QImage();
    readPhys(image, data, size);
    return image;
}

} // namespace MarkerPng
