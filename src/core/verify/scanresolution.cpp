// SPDX-License-Identifier: Apache-2.0
#include "core/verify/scanresolution.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <cmath>

namespace ScanResolution {

namespace {

constexpr double cmPerInch = 2.54;
constexpr double metresPerInch = 0.0254;

QByteArray readAt(QIODevice *device, qint64 at, qint64 length)
{
    if (at < 0 || !device->seek(at))
        return QByteArray();
    const QByteArray bytes = device->read(length);
    return bytes.size() == length ? bytes : QByteArray();
}

// A TIFF structure (a file, or the one inside an EXIF segment) from `base`.
class TiffFields
{
public:
    TiffFields(QIODevice *device, qint64 base) : device(device), base(base) {}

    // The resolution in the IFD `frame` steps down the chain from the first.
    Dpi resolution(int frame)
    {
        const QByteArray head = readAt(device, base, 8);
        if (head.startsWith(QByteArray("II*\0", 4)))
            little = true;
        else if (head.startsWith(QByteArray("MM\0*", 4)))
            little = false;
        else
            return Dpi();
        quint32 ifd = u32(head.constData() + 4);
        for (int i = 0; i < frame && ifd != 0; ++i) {
            const QByteArray count = readAt(device, base + ifd, 2);
            if (count.isEmpty())
                return Dpi();
            const QByteArray next =
                readAt(device, base + ifd + 2 + 12 * qint64(u16(count.constData())), 4);
            if (next.isEmpty())
                return Dpi();
            ifd = u32(next.constData());
        }
        return ifd == 0 ? Dpi() : readIfd(ifd);
    }

private:
    quint16 u16(const char *p) const
    {
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    quint32 u32(const char *p) const
    {
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }

    // A one-value number field: SHORT, LONG or RATIONAL; NaN otherwise.
    double number(const char *entry)
    {
        const quint16 type = u16(entry + 2);
        if (u32(entry + 4) != 1)
            return NAN;
        switch (type) {
        case 3: return u16(entry + 8);
        case 4: return u32(entry + 8);
        case 5: {
            const QByteArray r = readAt(device, base + u32(entry + 8), 8);
            if (r.isEmpty() || u32(r.constData() + 4) == 0)
                return NAN;
            return double(u32(r.constData())) / u32(r.constData() + 4);
        }
        default: return NAN;
        }
    }

    Dpi readIfd(quint32 ifd)
    {
        const QByteArray count = readAt(device, base + ifd, 2);
        if (count.isEmpty())
            return Dpi();
        const QByteArray entries =
            readAt(device, base + ifd + 2, 12 * qint64(u16(count.constData())));
        double x = NAN, y = NAN, unit = 0;   // no ResolutionUnit: no stated size
        for (int at = 0; at + 12 <= entries.size(); at += 12) {
            const char *entry = entries.constData() + at;
            switch (u16(entry)) {
            case 282: x = number(entry); break;
            case 283: y = number(entry); break;
            case 296: unit = number(entry); break;
            default: break;
            }
        }
        if (!std::isfinite(x) || !std::isfinite(y) || (unit != 2 && unit != 3))
            return Dpi();
        const double perInch = unit == 3 ? cmPerInch : 1.0;
        return {x * perInch, y * perInch};
    }

    QIODevice *device;
    qint64 base;
    bool little = true;
};

quint32 bigU32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

quint16 bigU16(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

} // namespace

Dpi png(QIODevice *file)
{
    if (readAt(file, 0, 8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return Dpi();
    // pHYs, when there, comes before the image data.
    for (qint64 at = 8;;) {
        const QByteArray chunk = readAt(file, at, 8);
        if (chunk.isEmpty())
            return Dpi();
        const quint32 length = bigU32(chunk, 0);
        const QByteArray type = chunk.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            return Dpi();
        if (type == "pHYs" && length == 9) {
            const QByteArray phys = readAt(file, at + 8, 9);
            if (phys.isEmpty() || phys.at(8) != 1)
                return Dpi();
            return {bigU32(phys, 0) * metresPerInch, bigU32(phys, 4) * metresPerInch};
        }
        at += 12 + qint64(length);
    }
}

Dpi jpeg(QIODevice *file)
{
    if (!readAt(file, 0, 2).startsWith("\xFF\xD8"))
        return Dpi();
    Dpi jfif, exif;
    qint64 at = 2;
    for (;;) {
        const QByteArray marker = readAt(file, at, 2);
        if (marker.isEmpty() || quint8(marker.at(0)) != 0xFF)
            break;
        const quint8 code = quint8(marker.at(1));
        if (code == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (code == 0xDA || code == 0xD9)   // the scan data starts: no more headers
            break;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2;
            continue;
        }
        const QByteArray lengthBytes = readAt(file, at + 2, 2);
        if (lengthBytes.isEmpty())
            break;
        const quint16 length = bigU16(lengthBytes, 0);
        if (length < 2)
            break;
        const qint64 payload = at + 4;
        if (code == 0xE0 && length >= 16) {
            const QByteArray app0 = readAt(file, payload, 12);
            if (app0.startsWith(QByteArray("JFIF\0", 5))) {
                const int units = app0.at(7);
                const double perInch = units == 1 ? 1.0 : units == 2 ? cmPerInch : 0.0;
                jfif = {bigU16(app0, 8) * perInch, bigU16(app0, 10) * perInch};
            }
        } else if (code == 0xE1 && length >= 8 && exif.x == 0) {
            const QByteArray app1 = readAt(file, payload, length - 2);
            if (app1.startsWith(QByteArray("Exif\0\0", 6))) {
                QBuffer buffer;
                buffer.setData(app1);
                buffer.open(QIODevice::ReadOnly);
                exif = TiffFields(&buffer, 6).resolution(0);
            }
        }
        at += 2 + qint64(length);
    }
    // Some writers put a placeholder density in JFIF and the real one in EXIF.
    const Dpi stated = plausible(jfif);
    return stated.x > 0 ? stated : exif;
}

Dpi tiff(QIODevice *file, int frame)
{
    return TiffFields(file, 0).resolution(frame);
}

Dpi plausible(Dpi dpi)
{
    constexpr double lowest = 100;
    if (!std::isfinite(dpi.x) || !std::isfinite(dpi.y) || dpi.x < lowest || dpi.y < lowest)
        return Dpi();
    return dpi;
}

} // namespace ScanResolution
