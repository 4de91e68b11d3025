// SPDX-License-Identifier: Apache-2.0
#include "scanfixtures.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

#include <cmath>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Little- or big-endian field writer for TIFF structures.
struct Endian
{
    bool big = false;
    QByteArray u16(quint16 v) const
    {
        QByteArray b(2, '\0');
        big ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
        return b;
    }
    QByteArray u32(quint32 v) const
    {
        QByteArray b(4, '\0');
        big ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
        return b;
    }
    QByteArray header() const { return big ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4); }
};

struct IfdEntry
{
    quint16 tag;
    quint16 type;      // 3 SHORT, 4 LONG, 5 RATIONAL
    quint32 value;     // the value, or for a RATIONAL its numerator
    quint32 denominator = 1;
};

// An IFD at `at` of `out` (to be appended there), its rationals after it;
// returns where its next-IFD field lies.
int appendIfd(QByteArray *out, const Endian &e, QVector<IfdEntry> entries)
{
    const int at = out->size();
    int extra = at + 2 + 12 * entries.size() + 4;
    QByteArray ifd = e.u16(quint16(entries.size())), rationals;
    for (const IfdEntry &entry : entries) {
        ifd += e.u16(entry.tag) + e.u16(entry.type) + e.u32(1);
        if (entry.type == 5) {
            ifd += e.u32(quint32(extra + rationals.size()));
            rationals += e.u32(entry.value) + e.u32(entry.denominator);
        } else if (entry.type == 3) {
            ifd += e.u16(quint16(entry.value)) + e.u16(0);
        } else {
            ifd += e.u32(entry.value);
        }
    }
    const int next = at + ifd.size();
    *out += ifd + e.u32(0) + rationals;
    return next;
}

IfdEntry rational(quint16 tag, double v)
{
    return {tag, 5, quint32(std::lround(v * 1000)), 1000};
}

} // namespace

QImage rgbPattern()
{
    QImage image(6, 4, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 40, 255 - y * 60, (x * y * 30) % 256));
    }
    return image;
}

QImage greyPattern(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar((x * 37 + y * 101 + 13) % 256);
    }
    return image;
}

QByteArray pngWithPhys(const QImage &image, quint32 x, quint32 y, int unit)
{
    const QByteArray png = encoded(image, "PNG");
    // The signature, then chunks: length, type, data, CRC.
    QByteArray out = png.left(8);
    for (int at = 8; at + 12 <= png.size();) {
        const int length = int(qFromBigEndian<quint32>(png.constData() + at));
        const QByteArray chunk = png.mid(at, 12 + length);
        if (chunk.mid(4, 4) != "pHYs")
            out += chunk;
        if (chunk.mid(4, 4) == "IHDR" && unit >= 0) {
            const QByteArray body = QByteArray("pHYs") + be32(x) + be32(y) + char(unit);
            const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()),
                                              uInt(body.size())));
            out += be32(9) + body + be32(crc);
        }
        at += 12 + length;
    }
    return out;
}

QByteArray jpegWithDensity(const QImage &image, int units, int x, int y, const ExifFields *exif)
{
    QByteArray jpeg = encoded(image, "JPEG");
    // Qt writes SOI, then the JFIF APP0 segment.
    if (jpeg.mid(2, 2) != "\xFF\xE0" || jpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
        return QByteArray();
    jpeg[13] = char(units);
    jpeg[14] = char(x >> 8);
    jpeg[15] = char(x & 0xFF);
    jpeg[16] = char(y >> 8);
    jpeg[17] = char(y & 0xFF);
    if (!exif)
        return jpeg;
    const Endian e{exif->bigEndian};
    QByteArray tiff = e.header() + e.u32(8);
    QVector<IfdEntry> entries;
    if (exif->orientation)
        entries.append({274, 3, quint32(exif->orientation)});
    if (exif->x > 0)
        entries.append(rational(282, exif->x));
    if (exif->y > 0)
        entries.append(rational(283, exif->y));
    if (exif->unit)
        entries.append({296, 3, quint32(exif->unit)});
    appendIfd(&tiff, e, entries);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int app0End = 4 + int(qFromBigEndian<quint16>(jpeg.constData() + 4));
    QByteArray app1("\xFF\xE1");
    app1 += char((body.size() + 2) >> 8);
    app1 += char((body.size() + 2) & 0xFF);
    return jpeg.left(app0End) + app1 + body + jpeg.mid(app0End);
}

QByteArray tiffFile(const QVector<TiffFrame> &frames, bool bigEndian)
{
    const Endian e{bigEndian};
    QByteArray out = e.header() + e.u32(0);
    int link = 4;   // the field that points at the next IFD
    for (const TiffFrame &frame : frames) {
        const QByteArray samples = imageSamples(frame.grey);
        const int dataAt = out.size();
        out += samples;
        if (out.size() % 2)
            out += '\0';   // IFDs start on a word boundary
        const quint32 w = quint32(frame.grey.width()), h = quint32(frame.grey.height());
        QVector<IfdEntry> entries = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1},
                                     {262, 3, 1}, {273, 4, quint32(dataAt)}, {277, 3, 1},
                                     {278, 4, h}, {279, 4, quint32(samples.size())}};
        if (frame.x > 0)
            entries << rational(282, frame.x) << rational(283, frame.y);
        if (frame.unit)
            entries.append({296, 3, quint32(frame.unit)});
        const QByteArray at = e.u32(quint32(out.size()));
        out.replace(link, 4, at);
        link = appendIfd(&out, e, entries);
    }
    return out;
}

QByteArray pdfStream(const QByteArray &dict, const QByteArray &data)
{
    return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
           + "\nendstream";
}

QByteArray pdfFile(const QList<QByteArray> &objects, const QList<PdfPageSpec> &pages)
{
    QList<QByteArray> all;
    const int firstPage = 3 + objects.size();
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    all << "<< /Type /Catalog /Pages 2 0 R >>"
        << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size())
               + " >>";
    all += objects;
    for (int i = 0; i < pages.size(); ++i) {
        const PdfPageSpec &p = pages.at(i);
        all << "<< /Type /Page /Parent 2 0 R /MediaBox [" + p.mediaBox + "] /Resources << "
                   + p.resources + " >> /Contents " + QByteArray::number(firstPage + 2 * i + 1)
                   + " 0 R " + p.extra + " >>"
            << pdfStream(QByteArray(), p.content);
    }
    QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QVector<int> offsets;
    for (int i = 0; i < all.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + all.at(i) + "\nendobj\n";
    }
    const int xref = out.size();
    out += "xref\n0 " + QByteArray::number(all.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(all.size() + 1)
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QByteArray imageSamples(const QImage &image)
{
    const int rowBytes = image.format() == QImage::Format_RGB888 ? 3 * image.width()
                         : image.format() == QImage::Format_Mono ? (image.width() + 7) / 8
                                                                 : image.width();
    QByteArray samples;
    for (int y = 0; y < image.height(); ++y)
        samples += QByteArray(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes);
    return samples;
}

QByteArray flate(const QByteArray &data)
{
    // qCompress puts the length in front of the zlib data.
    return qCompress(data).mid(4);
}
