// SPDX-License-Identifier: Apache-2.0
#include "bilevelpdf.h"

#include "scanfixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

namespace {

// Writes the low byte first whatever the host's order, as the "II" mark at the start of
// bilevelTiff's output promises; put32 does the same.
void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// One 1-bit frame, black as 1 (so that the fax code's white runs are
// white), uncompressed, with its resolution in inches.
QByteArray bilevelTiff(const QImage &white, double dpi)
{
    const int w = white.width(), h = white.height();
    // Rows are padded to whole bytes: w = 10 gives 17 / 8 = 2 bytes, whose last 6 bits stay 0,
    // which is white here.
    const int rowBytes = (w + 7) / 8;
    QByteArray rows(rowBytes * h, '\0');
    for (int y = 0; y < h; ++y) {
        const uchar *line = white.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in the row's
            // byte 1. Only an exact 0 counts as black, so callers pass the image through bilevel()
            // first.
            if (!line[x])
                rows[y * rowBytes + x / 8] = char(uchar(rows[y * rowBytes + x / 8]) | (0x80 >> (x % 8)));
        }
    }
    // Must equal the number of entry() calls below, since every later offset is worked out from
    // it.
    const quint32 entries = 11;
    // The directory follows the 8-byte header and takes 2 + 132 + 4 = 138 bytes, which puts the
    // resolution at 146 and the pixels at 154.
    const quint32 ifd = 8, ifdSize = 2 + entries * 12 + 4;
    const quint32 resolution = ifd + ifdSize, data = resolution + 8;
    // The explicit length keeps the literal's zero byte, the high half of TIFF's 16-bit mark 42
    // ('*').
    QByteArray t("II*\0", 4);
    put32(t, ifd);
    put16(t, quint16(entries));
    // Appends one 12-byte directory entry holding a single value. A 16-bit value (type 3) fills
    // the first half of the value field and is padded; a fraction (type 5) does not fit, so its
    // field holds the file offset instead.
    const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        put16(t, tag);
        put16(t, type);
        put32(t, 1);
        if (type == 3) {
            put16(t, quint16(value));
            put16(t, 0);
        } else {
            put32(t, value);
        }
    };
    // TIFF wants the tags in ascending order, so a new entry has to go in its sorted place.
    entry(256, 4, quint32(w));             // ImageWidth
    entry(257, 4, quint32(h));             // ImageLength
    entry(258, 3, 1);                      // BitsPerSample
    entry(259, 3, 1);                      // Compression: none
    entry(262, 3, 0);                      // Photometric: white is zero
    entry(273, 4, data);                   // StripOffsets
    entry(278, 4, quint32(h));             // RowsPerStrip
    entry(279, 4, quint32(rows.size()));   // StripByteCounts
    // Both axes point at the same eight bytes, the one fraction written after the directory.
    entry(282, 5, resolution);             // XResolution
    entry(283, 5, resolution);             // YResolution
    entry(296, 3, 2);                      // ResolutionUnit: inch
    // A next-directory offset of 0 ends the chain: the file has one frame.
    put32(t, 0);
    // The resolution as a fraction of whole thousandths.
    put32(t, quint32(std::lround(dpi * 1000)));
    // 300 dpi is stored as 300000 / 1000.
    put32(t, 1000);
    t += rows;
    return t;
}

bool runTool(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot be started also ends up here, as waitForFinished() then returns false;
    // in that case, or after the 60 s limit, the message may carry no output from the tool.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// The one strip of a TIFF file tiffcp wrote with -r covering every row.
QByteArray onlyStrip(const QByteArray &tiff)
{
    // le32 and the reads below assume little-endian order, so a big-endian ("MM") file gives an
    // empty result.
    if (!tiff.startsWith("II*"))
        return QByteArray();
    const int ifd = int(le32(tiff, 4));
    const int entries = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(tiff.constData()) + ifd);
    qint64 offset = -1, count = -1;
    for (int i = 0; i < entries; ++i) {
        // Past the two-byte entry count, each entry has its tag at e, its value count at e + 4 and
        // its value at e + 8.
        const int e = ifd + 2 + i * 12;
        const int tag = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(tiff.constData()) + e);
        const quint32 n = le32(tiff, e + 4);
        // With several strips the value field would hold the offset of a table, not the strip's
        // own offset or length.
        if (n != 1 && (tag == 273 || tag == 279))
            return QByteArray();
        if (tag == 273)
            offset = le32(tiff, e + 8);
        else if (tag == 279)
            count = le32(tiff, e + 8);
    }
    // -1 means the tag was never met. The 64-bit sum of two 32-bit values cannot overflow before
    // it is compared with the file's size.
    if (offset < 0 || count < 0 || offset + count > tiff.size())
        return QByteArray();
    return tiff.mid(int(offset), int(count));
}

// A JBIG2 segment header for page 1, its data after it.
QByteArray segment(quint32 number, int type, const QByteArray &data)
{
    // JBIG2 stores its numbers big-endian, unlike the TIFF above.
    QByteArray s;
    char n[4];
    qToBigEndian(number, n);
    s.append(n, 4);
    // The type takes the low six bits; 48 and 39 leave the upper two clear, which among other
    // things means a one-byte page number.
    s.append(char(type));
    s.append('\0');   // no segments referred to
    s.append('\1');   // page 1
    qToBigEndian(quint32(data.size()), n);
    s.append(n, 4);
    return s + data;
}

QByteArray be32(quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    return QByteArray(c, 4);
}

// tiffcp's G4 code of `grey` at `dpi`, one strip.
QByteArray faxCode(const QImage &grey, double dpi, QString *error)
{
    if (!bilevelPdfTools()) {
        *error = QStringLiteral("tiffcp and tiff2pdf are not on the path (Debian: libtiff-tools)");
        return QByteArray();
    }
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.tif"));
    const QString g4 = dir.filePath(QStringLiteral("g4.tif"));
    QFile f(plain);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(bilevelTiff(bilevel(grey), dpi)) < 0) {
        *error = QStringLiteral("cannot write %1").arg(plain);
        return QByteArray();
    }
    // Flushes the buffered bytes to disk before tiffcp, a separate process, opens the file.
    f.close();
    // One strip as tall as the image is needed because G4 starts afresh at each strip, while the
    // JBIG2 region takes a single run of code.
    if (!runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("g4"), QStringLiteral("-r"),
                                            QString::number(grey.height()), plain, g4},
                 error))
        return QByteArray();
    QFile out(g4);
    if (!out.open(QIODevice::ReadOnly)) {
        *error = out.errorString();
        return QByteArray();
    }
    const QByteArray strip = onlyStrip(out.readAll());
    if (strip.isEmpty())
        *error = QStringLiteral("tiffcp wrote no single strip");
    return strip;
}

} // namespace

QByteArray bilevelJbig2Pdf(const QImage &grey, double dpi, QString *error)
{
    const QByteArray mmr = faxCode(grey, dpi, error);
    if (mmr.isEmpty())
        return QByteArray();
    // The page segment, the region and the image dictionary must all state this same size.
    const quint32 w = quint32(grey.width()), h = quint32(grey.height());
    // Page information: the size, no resolution, no flags, no striping.
    const QByteArray page = be32(w) + be32(h) + be32(0) + be32(0) + QByteArray(3, '\0');
    // An immediate lossless generic region over the page, MMR coded.
    const QByteArray region = be32(w) + be32(h) + be32(0) + be32(0) + QByteArray(1, '\0')
                              + QByteArray(1, '\1') + mmr;
    // PDF holds no file header and no end-of-page segment.
    const QByteArray jbig2 = segment(0, 48, page) + segment(1, 39, region);
    // Points are 1/72 inch: 2480 px at 300 dpi make 595.2.
    const double pw = w * 72.0 / dpi, ph = h * 72.0 / dpi;
    PdfPageSpec spec;
    spec.mediaBox = "0 0 " + QByteArray::number(pw, 'f', 6) + ' ' + QByteArray::number(ph, 'f', 6);
    // PDF draws an image into the unit square, so the matrix scales it up to fill the page.
    spec.content = "q " + QByteArray::number(pw, 'f', 6) + " 0 0 " + QByteArray::number(ph, 'f', 6)
                   + " 0 0 cm /Im0 Do Q";
    // 3 has to be the object number pdfFile gives the image stream.
    spec.resources = "/XObject << /Im0 3 0 R >>";
    return pdfFile({pdfStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(w)
                                  + " /Height " + QByteArray::number(h)
                                  + " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode",
                              jbig2)},
                   {spec});
}

QImage bilevel(const QImage &grey)
{
    QImage out = grey.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        // scanLine() detaches the copy, so `grey` keeps its pixels even when no conversion was
        // needed.
        uchar *line = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            line[x] = line[x] >= 128 ? 255 : 0;
    }
    return out;
}

bool bilevelPdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("tiffcp")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("tiff2pdf")).isEmpty();
}

QByteArray bilevelPdf(const QImage &grey, double dpi, QString *error)
{
    if (!bilevelPdfTools()) {
        *error = QStringLiteral("tiffcp and tiff2pdf are not on the path (Debian: libtiff-tools)");
        return QByteArray();
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = dir.errorString();
        return QByteArray();
    }
    const QString plain = dir.filePath(QStringLiteral("plain.tif"));
    const QString g4 = dir.filePath(QStringLiteral("g4.tif"));
    const QString pdf = dir.filePath(QStringLiteral("g4.pdf"));
    QFile f(plain);
    if (!f.open(QIODevice::WriteOnly) || f.write(bilevelTiff(bilevel(grey), dpi)) < 0) {
        *error = f.errorString();
        return QByteArray();
    }
    f.close();
    // tiff2pdf runs only if tiffcp succeeded, as it reads that output. No -r here: the strips need
    // not be joined.
    if (!runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("g4"), plain, g4}, error)
        || !runTool(QStringLiteral("tiff2pdf"), {QStringLiteral("-o"), pdf, g4}, error))
        return QByteArray();
    QFile out(pdf);
    if (!out.open(QIODevice::ReadOnly)) {
        *error = out.errorString();
        return QByteArray();
    }
    // The bytes are in memory before `dir` goes out of scope and deletes the files.
    return out.readAll();
}
