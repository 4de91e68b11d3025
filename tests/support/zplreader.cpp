// SPDX-License-Identifier: Apache-2.0
#include "zplreader.h"

#include <QRegularExpression>

#include <zlib.h>

#include <array>

namespace {

// CRC-16/XMODEM by table, written apart from the product's bitwise one.
quint16 tableCrc(const QByteArray &text)
{
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint16 c = quint16(i << 8);
            for (int b = 0; b < 8; ++b)
                c = (c & 0x8000) ? quint16((c << 1) ^ 0x1021) : quint16(c << 1);
            t[size_t(i)] = c;
        }
        return t;
    }();
    quint16 crc = 0;
    for (const char ch : text)
        crc = quint16((crc << 8) ^ table[((crc >> 8) ^ uchar(ch)) & 0xff]);
    return crc;
}

} // namespace

ParsedLabel parseLabel(const QByteArray &zpl)
{
    ParsedLabel p;
    static const QRegularExpression form(QStringLiteral(
        "^\\^XA\\n\\^PW(\\d+)\\n\\^LL(\\d+)\\n\\^FO(\\d+),(\\d+)\\^GFA,(\\d+),(\\d+),(\\d+),"
        ":Z64:([A-Za-z0-9+/=]+):([0-9A-F]{4})\\^FS\\n\\^XZ\\n$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(zpl));
    if (!m.hasMatch()) {
        p.error = QStringLiteral("not one label of the expected form");
        return p;
    }
    p.pw = m.captured(1).toInt();
    p.ll = m.captured(2).toInt();
    p.foX = m.captured(3).toInt();
    p.foY = m.captured(4).toInt();
    const int total = m.captured(5).toInt();
    p.rowBytes = m.captured(7).toInt();
    const QByteArray text = m.captured(8).toLatin1();
    if (m.captured(6).toInt() != total || p.rowBytes < 1 || total % p.rowBytes != 0) {
        p.error = QStringLiteral("byte counts disagree");
        return p;
    }
    if (tableCrc(text) != m.captured(9).toUInt(nullptr, 16)) {
        p.error = QStringLiteral("CRC mismatch");
        return p;
    }
    const QByteArray packed = QByteArray::fromBase64(text);
    QByteArray raw(total, '\0');
    uLongf size = uLongf(total);
    if (uncompress(reinterpret_cast<Bytef *>(raw.data()), &size,
                   reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size())) != Z_OK
        || size != uLongf(total)) {
        p.error = QStringLiteral("zlib data does not inflate to the byte count");
        return p;
    }
    const int width = 8 * p.rowBytes;
    const int height = total / p.rowBytes;
    p.dots = QImage(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar *row = p.dots.scanLine(y);
        const uchar *bits = reinterpret_cast<const uchar *>(raw.constData()) + y * p.rowBytes;
        for (int x = 0; x < width; ++x)
            row[x] = (bits[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
    }
    p.ok = true;
    return p;
}

QList<QByteArray> splitLabels(const QByteArray &text)
{
    QList<QByteArray> labels;
    int from = 0;
    while (from < text.size()) {
        const int end = text.indexOf("^XZ\n", from);
        if (end < 0) {
            labels.append(text.mid(from));
            break;
        }
        labels.append(text.mid(from, end + 4 - from));
        from = end + 4;
    }
    return labels;
}
