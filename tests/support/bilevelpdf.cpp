// SPDX-License-Identifier: Apache-2.0
#include "bilevelpdf.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

namespace {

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

// One 1-bit frame, white as 1, uncompressed, with its resolution in inches.
QByteArray bilevelTiff(const QImage &white, double dpi)
{
    const int w = white.width(), h = white.height();
    const int rowBytes = (w + 7) / 8;
    QByteArray rows(rowBytes * h, '\0');
    for (int y = 0; y < h; ++y) {
        const uchar *line = white.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (line[x])
                rows[y * rowBytes + x / 8] = char(uchar(rows[y * rowBytes + x / 8]) | (0x80 >> (x % 8)));
        }
    }
    const quint32 entries = 11;
    const quint32 ifd = 8, ifdSize = 2 + entries * 12 + 4;
    const quint32 resolution = ifd + ifdSize, data = resolution + 8;
    QByteArray t("II*\0", 4);
    put32(t, ifd);
    put16(t, quint16(entries));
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
    entry(256, 4, quint32(w));             // ImageWidth
    entry(257, 4, quint32(h));             // ImageLength
    entry(258, 3, 1);                      // BitsPerSample
    entry(259, 3, 1);                      // Compression: none
    entry(262, 3, 1);                      // Photometric: black is zero
    entry(273, 4, data);                   // StripOffsets
    entry(278, 4, quint32(h));             // RowsPerStrip
    entry(279, 4, quint32(rows.size()));   // StripByteCounts
    entry(282, 5, resolution);             // XResolution
    entry(283, 5, resolution);             // YResolution
    entry(296, 3, 2);                      // ResolutionUnit: inch
    put32(t, 0);
    // The resolution as a fraction of whole thousandths.
    put32(t, quint32(std::lround(dpi * 1000)));
    put32(t, 1000);
    t += rows;
    return t;
}

bool runTool(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

} // namespace

QImage bilevel(const QImage &grey)
{
    QImage out = grey.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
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
    if (!runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("g4"), plain, g4}, error)
        || !runTool(QStringLiteral("tiff2pdf"), {QStringLiteral("-o"), pdf, g4}, error))
        return QByteArray();
    QFile out(pdf);
    if (!out.open(QIODevice::ReadOnly)) {
        *error = out.errorString();
        return QByteArray();
    }
    return out.readAll();
}
