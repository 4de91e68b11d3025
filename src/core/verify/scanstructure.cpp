// SPDX-License-Identifier: Apache-2.0
#include "core/verify/scanstructure.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QSet>

#include <zlib.h>

#include <climits>
#include <cstring>

namespace ScanStructure {

namespace {

QString cutShort()
{
    return QCoreApplication::translate("PrintCheck", "文件在图像数据结束之前就结束了");
}

QString lacking(const char *part)
{
    return QCoreApplication::translate("PrintCheck", "图像数据缺少必需的部分（%1）")
        .arg(QLatin1String(part));
}

QString badMarker(qint64 offset)
{
    return QCoreApplication::translate("PrintCheck", "第 %1 字节处应有标记，却是别的数据")
        .arg(offset);
}

// The bytes are widened before the shift; as plain int, a first byte of 0x80 or more would run
// into the sign bit.
quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// A file's bytes at an offset, as many as there are.
QByteArray bytesAt(QIODevice *file, qint64 offset, qint64 count)
{
    // A short read is returned as it is, so callers must compare the size with what they asked for
    // before using the bytes.
    if (offset < 0 || count < 0 || !file->seek(offset))
        return QByteArray();
    return file->read(count);
}

} // namespace

QString damaged(const QString &reason)
{
    return QCoreApplication::translate("PrintCheck", "文件已损坏：%1").arg(reason);
}

// Walks the markers from SOI to EOI without decoding anything. An empty result means that the walk
// reached EOI and passed both a frame header and a scan; what follows EOI is not looked at.
QString jpegDamage(const QByteArray &jpeg)
{
    const auto *data = reinterpret_cast<const uchar *>(jpeg.constData());
    const qint64 n = jpeg.size();
    if (n < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return lacking("SOI");
    bool sof = false, sos = false;
    qint64 pos = 2;
    for (;;) {
        if (pos >= n)
            return cutShort();
        if (data[pos] != 0xFF)
            return badMarker(pos);
        // A marker may be preceded by any number of 0xFF fill bytes; the first other byte is its
        // code.
        while (pos < n && data[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return cutShort();
        const uchar marker = data[pos++];
        if (marker == 0xD9)
            break;
        // Restart markers, a repeated SOI and 0x01 have no length field, so the next marker
        // follows directly.
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
            continue;
        if (pos + 2 > n)
            return cutShort();
        const qint64 length = qint64(data[pos]) << 8 | data[pos + 1];
        // `pos` is already past the 0xFF and the code, so the marker reported starts at pos - 2.
        if (length < 2)
            return badMarker(pos - 2);
        if (pos + length > n)
            return cutShort();
        // Frame headers share the range C0 to CF with three other segments: C4 (Huffman tables),
        // C8 (reserved) and CC (arithmetic coding conditions).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            sof = true;
        pos += length;
        if (marker != 0xDA)
            continue;
        sos = true;
        // The entropy-coded data runs to the next marker that is neither a
        // stuffed zero, a restart nor fill.
        for (;;) {
            const void *hit = std::memchr(data + pos, 0xFF, size_t(n - pos));
            if (!hit)
                return cutShort();
            pos = static_cast<const uchar *>(hit) - data;
            if (pos + 1 >= n)
                return cutShort();
            const uchar next = data[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                // After a 0xFF only one byte is skipped, as the second may begin the real marker:
                // in FF FF D9 the next round finds FF D9. Stuffed zeros and restarts are skipped
                // as pairs.
                pos += next == 0xFF ? 1 : 2;
                continue;
            }
            // `pos` stays on the 0xFF, where the outer loop expects a marker. A progressive file
            // comes through here once for each of its scans.
            break;
        }
    }
    if (!sof)
        return lacking("SOF");
    if (!sos)
        return lacking("SOS");
    return QString();
}

QString jpegDamage(QIODevice *file)
{
    // A file is walked where it lies, not copied.
    if (auto *f = qobject_cast<QFile *>(file)) {
        if (uchar *mapped = f->map(0, f->size())) {
            // fromRawData does not copy, so the mapping must outlast the array. The temporary is
            // gone before unmap, and the returned text owns its characters. A device that is no
            // file, or cannot be mapped, is read whole below.
            const QString damage = jpegDamage(QByteArray::fromRawData(
                reinterpret_cast<const char *>(mapped), int(qMin<qint64>(f->size(), INT_MAX))));
            f->unmap(mapped);
            return damage;
        }
    }
    return jpegDamage(bytesAt(file, 0, file->size()));
}

// Checks the order, the extent and the checksum of the chunks up to IEND. The walk starts behind
// the 8-byte signature, which is not looked at here.
QString pngDamage(QIODevice *file)
{
    qint64 pos = 8;
    bool first = true, idat = false;
    constexpr qint64 block = 1 << 20;
    for (;;) {
        const QByteArray head = bytesAt(file, pos, 8);
        if (head.size() < 8)
            return cutShort();
        const auto *h = reinterpret_cast<const uchar *>(head.constData());
        const quint32 length = be32(h);
        const QByteArray type = head.mid(4, 4);
        // PNG limits a chunk length to 2^31 - 1; a larger figure means these bytes are no chunk
        // header.
        if (length > 0x7FFFFFFFu)
            return badMarker(pos);
        if (first && type != "IHDR")
            return lacking("IHDR");
        first = false;
        // The checksum covers the type and the data but not the length, so it starts at the type.
        uLong crc = crc32(0L, h + 4, 4);
        qint64 left = length;
        qint64 at = pos + 8;
        while (left > 0) {
            // Data is taken in blocks of at most 1 MiB, so a huge chunk is never in memory whole.
            // A shorter read is fine, as the counters move by what arrived; only an empty one
            // means the file has ended.
            const QByteArray part = bytesAt(file, at, qMin(left, block));
            if (part.isEmpty())
                return cutShort();
            crc = crc32(crc, reinterpret_cast<const Bytef *>(part.constData()), uInt(part.size()));
            at += part.size();
            left -= part.size();
        }
        const QByteArray stored = bytesAt(file, at, 4);
        if (stored.size() < 4)
            return cutShort();
        if (be32(reinterpret_cast<const uchar *>(stored.constData())) != quint32(crc))
            return QCoreApplication::translate("PrintCheck", "%1 块（第 %2 字节处）的校验和不符")
                .arg(QString::fromLatin1(type))
                .arg(pos);
        if (type == "IDAT")
            idat = true;
        // Tested after the checksum, so a damaged IEND is reported as well.
        if (type == "IEND")
            break;
        // `at` stands on the checksum. An IHDR at 8 with 13 data bytes has it at 29, so the next
        // chunk starts at 33.
        pos = at + 4;
    }
    if (!idat)
        return lacking("IDAT");
    return QString();
}

namespace {

// Reads the fields of one byte order and one TIFF flavour.
struct TiffReader
{
    QIODevice *file;
    qint64 fileSize = 0;
    bool big = false;
    bool bigEndian = false;

    // The most significant byte is taken first, from whichever end the byte order puts it: the
    // bytes 01 02 give 258 in big-endian and 513 in little-endian.
    quint64 number(const uchar *p, int size) const
    {
        quint64 v = 0;
        for (int i = 0; i < size; ++i)
            v |= quint64(p[bigEndian ? i : size - 1 - i]) << (8 * (size - 1 - i));
        return v;
    }
    // Any other type gives 0, which values() treats as a field without usable values.
    static int typeSize(int type)
    {
        switch (type) {
        case 3: return 2;                          // SHORT
        case 4: case 13: return 4;                 // LONG, IFD
        case 16: case 17: case 18: return 8;       // LONG8, SLONG8, IFD8
        default: return 0;
        }
    }
    // The values of a SHORT/LONG/LONG8 field, at most `max` of them.
    QVector<quint64> values(const uchar *entry, qint64 max) const
    {
        const int type = int(number(entry + 2, 2));
        const quint64 count = number(entry + 4, big ? 8 : 4);
        const int size = typeSize(type);
        const int inlineBytes = big ? 8 : 4;
        const uchar *inlined = entry + (big ? 12 : 8);
        QVector<quint64> out;
        // A count the file cannot hold is a lie, not a reason to allocate.
        if (size == 0 || count == 0 || count > quint64(max) || count * size > quint64(fileSize))
            return out;
        QByteArray stored;
        const uchar *p = inlined;
        // Values that fit stay in the entry itself. In a classic TIFF two SHORTs take 4 bytes and
        // are inline; three take 6, and the field holds their offset.
        if (count * size > quint64(inlineBytes)) {
            stored = bytesAt(file, qint64(number(inlined, inlineBytes)), qint64(count * size));
            // An offset too large for qint64 turns negative, bytesAt gives nothing for it, and the
            // field ends up empty here.
            if (quint64(stored.size()) < count * size)
                return out;
            p = reinterpret_cast<const uchar *>(stored.constData());
        }
        out.reserve(int(count));
        for (quint64 i = 0; i < count; ++i)
            out << number(p + i * size, size);
        return out;
    }
    int countSize() const { return big ? 8 : 2; }
    int entrySize() const { return big ? 20 : 12; }
    int offsetSize() const { return big ? 8 : 4; }

    // The entries of the directory at `offset`; 0 when it lies past the file
    // or runs out of it.
    quint64 entriesAt(quint64 offset) const
    {
        // An offset past the file (or past what qint64 holds) points nowhere.
        if (offset >= quint64(fileSize))
            return 0;
        const QByteArray countBytes = bytesAt(file, qint64(offset), countSize());
        if (countBytes.size() < countSize())
            return 0;
        const quint64 entries = number(reinterpret_cast<const uchar *>(countBytes.constData()), countSize());
        // More entries than the file has bytes for: no multiplication that could overflow.
        if (entries > quint64(fileSize) / quint64(entrySize()))
            return 0;
        // The count, the entries and the next offset must all fit: a classic directory of 10
        // entries takes 2 + 120 + 4 = 126 bytes. Callers rely on this and read the table without
        // checking again. A directory with no entries also comes back as 0.
        const qint64 tableBytes = qint64(entries) * entrySize() + offsetSize();
        if (qint64(offset) + countSize() + tableBytes > fileSize)
            return 0;
        return entries;
    }

    // The frame a directory's `entries` at `t` describe.
    TiffFrame frame(const uchar *t, quint64 entries, quint64 offset) const
    {
        TiffFrame frame;
        frame.ifdOffset = qint64(offset);
        QVector<quint64> stripOffsets, stripCounts;
        for (quint64 i = 0; i < entries; ++i) {
            const uchar *e = t + i * entrySize();
            const int tag = int(number(e, 2));
            // One value each; an offset table holds a value a strip.
            if (tag == 256 || tag == 257) {
                const QVector<quint64> v = values(e, 1);
                if (!v.isEmpty())
                    (tag == 256 ? frame.width : frame.height) = qint64(v.first());
            } else if (tag == 273 || tag == 324) {
                stripOffsets = values(e, fileSize);
            } else if (tag == 279 || tag == 325) {
                stripCounts = values(e, fileSize);
            }
        }
        for (int i = 0; i < stripOffsets.size() && i < stripCounts.size(); ++i) {
            // Subtracting avoids a sum that could overflow, and the first test keeps the
            // subtraction from wrapping. In a file of 1000 bytes, a strip at 900 with 200 bytes
            // fails because only 100 are left.
            if (stripOffsets[i] > quint64(fileSize) || stripCounts[i] > quint64(fileSize) - stripOffsets[i]) {
                frame.damage = cutShort();
                break;
            }
        }
        return frame;
    }
};

} // namespace

TiffFrames tiffFrames(QIODevice *file, int maxFrames)
{
    TiffFrames out;
    const QByteArray head = bytesAt(file, 0, 16);
    if (head.size() < 8) {
        out.error = cutShort();
        return out;
    }
    TiffReader r{file, file->size()};
    // The byte order must be set before number() reads the version, and the version (43 for
    // BigTIFF) before any size or offset is taken from the reader.
    r.bigEndian = head.startsWith("MM");
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    r.big = r.number(h + 2, 2) == 43;
    if (r.big && head.size() < 16) {
        out.error = cutShort();
        return out;
    }
    out.bigTiff = r.big;
    out.bigEndian = r.bigEndian;
    quint64 offset = r.number(h + (r.big ? 8 : 4), r.offsetSize());
    // A chain that comes back to a directory it passed ends there.
    QSet<quint64> seen;
    while (offset != 0) {
        if (seen.contains(offset))
            break;
        seen.insert(offset);
        const quint64 entries = r.entriesAt(offset);
        // Only an unusable first directory is an error; a later one just ends the chain, and the
        // frames found so far stand.
        if (entries == 0) {
            if (out.count == 0)
                out.error = cutShort();
            break;
        }
        ++out.count;
        const qint64 tableBytes = qint64(entries) * r.entrySize() + r.offsetSize();
        const QByteArray table = bytesAt(file, qint64(offset) + r.countSize(), tableBytes);
        const auto *t = reinterpret_cast<const uchar *>(table.constData());
        // Counting goes on past `maxFrames` while the details stop there, so the caller still
        // learns how many frames the chain has.
        if (out.frames.size() < maxFrames)
            out.frames << r.frame(t, entries, offset);
        offset = r.number(t + entries * r.entrySize(), r.offsetSize());
    }
    return out;
}

// Builds a header of the same byte order and flavour whose first directory is the one at
// `ifdOffset`, so that a reader given it in place of the file's own starts at that frame.
QByteArray tiffHeaderFor(const TiffFrames &frames, qint64 ifdOffset)
{
    QByteArray header(frames.bigTiff ? 16 : 8, '\0');
    auto *p = reinterpret_cast<uchar *>(header.data());
    p[0] = p[1] = frames.bigEndian ? 'M' : 'I';
    const auto put = [&](int at, quint64 v, int size) {
        for (int i = 0; i < size; ++i)
            p[at + (frames.bigEndian ? size - 1 - i : i)] = uchar(v >> (8 * i));
    };
    put(2, frames.bigTiff ? 43 : 42, 2);
    if (frames.bigTiff) {
        // BigTIFF states the size of its offsets, 8, and then a zero field before the offset
        // itself.
        put(4, 8, 2);
        put(6, 0, 2);
        put(8, quint64(ifdOffset), 8);
    } else {
        put(4, quint64(ifdOffset), 4);
    }
    return header;
}

} // namespace ScanStructure
