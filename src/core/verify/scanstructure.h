// SPDX-License-Identifier: Apache-2.0
#ifndef SCANSTRUCTURE_H
#define SCANSTRUCTURE_H

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

// The structure of an image file walked without decoding a pixel: Qt's
// JPEG and PNG readers hand back a grey-filled or partial image for a cut
// file with no more than a warning, and the frames of a TIFF file are
// counted without libtiff reading each directory in full.
namespace ScanStructure {

// Why the data is damaged (translated), or empty when it looks whole: the
// markers walked to EOI, SOF and SOS present.
QString jpegDamage(const QByteArray &jpeg);
QString jpegDamage(QIODevice *file);
// Every chunk's CRC, IHDR first, IDAT present, IEND reached.
QString pngDamage(QIODevice *file);

struct TiffFrame
{
    qint64 ifdOffset = 0;
    qint64 width = 0;
    qint64 height = 0;
    QString damage;      // translated: strips or tiles beyond the end of the file, ...
};

struct TiffFrames
{
    bool bigTiff = false;
    bool bigEndian = false;
    QVector<TiffFrame> frames;   // at most `maxFrames`
    qint64 count = 0;            // all the frames the chain holds
    QString error;               // translated, when the chain cannot be followed at all
};

// The IFD chain followed to its end (or a loop), bounded by the file's size;
// frames past `maxFrames` are only counted.
TiffFrames tiffFrames(QIODevice *file, int maxFrames);

// The first `headerBytes` of a TIFF file with its first IFD offset turned to
// `ifdOffset`: frame k read as if it were the first, without libtiff
// walking the k directories before it.
QByteArray tiffHeaderFor(const TiffFrames &frames, qint64 ifdOffset);

// The translated "the file is damaged: <reason>".
QString damaged(const QString &reason);

} // namespace ScanStructure

#endif // SCANSTRUCTURE_H
