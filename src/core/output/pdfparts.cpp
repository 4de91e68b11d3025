// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfparts.h"

#include "core/png/markerpng.h"

#include <QImage>

namespace PdfParts {

QByteArray embeddable(const QByteArray &png, MarkerPng::Header *header)
{
    *header = MarkerPng::header(png);
    const bool direct = header->valid && header->interlace == 0
        && (header->colourType == 0 || header->colourType == 2)
        && (header->bitDepth == 8 || header->bitDepth == 16);
    if (direct)
        return png;
    const QByteArray recoded =
        MarkerPng::encode(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB888));
    *header = MarkerPng::header(recoded);
    return recoded;
}

MarkerImage markerImage(const QByteArray &png)
{
    MarkerImage image;
    MarkerPng::Header header;
    const QByteArray file = embeddable(png, &header);
    if (file.isEmpty() || !header.valid)
        return image;
    image.data = MarkerPng::imageData(file);
    if (image.data.isEmpty())
        return image;
    const QByteArray colours = header.colourType == 2 ? "3" : "1";
    const QByteArray bits = QByteArray::number(header.bitDepth);
    const QByteArray width = QByteArray::number(header.width);
    image.dict = "/Type /XObject /Subtype /Image /Width " + width + " /Height "
        + QByteArray::number(header.height) + " /ColorSpace "
        + (header.colourType == 2 ? "/DeviceRGB" : "/DeviceGray") + " /BitsPerComponent " + bits
        + " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + colours
        + " /BitsPerComponent " + bits + " /Columns " + width + " >>";
    image.valid = true;
    return image;
}

QByteArray pdfDate(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + zone).toLatin1();
}

QByteArray textString(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii &= c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii) {
        QByteArray out = "(";
        for (const char c : text.toLatin1()) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + ')';
    }
    // QString holds UTF-16 already: its code units in big-endian order.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xff));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

QString setKeywords(const QString &setId)
{
    return setId.isEmpty() ? QString() : QStringLiteral("set_id=") + setId;
}

QByteArray deflate(const QByteArray &content)
{
    // qCompress gives a zlib stream after a 4-byte length: the zlib stream
    // is exactly what FlateDecode reads.
    return qCompress(content, 6).mid(4);
}

QByteArray number(double v)
{
    QByteArray text = QByteArray::number(v, 'f', 3);
    if (text == "-0.000")
        text = "0.000";
    return text;
}

} // namespace PdfParts
