// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERDECODER_H
#define MARKERDECODER_H

#include <QByteArray>
#include <QImage>
#include <QString>

// Reads the DataMatrix symbol back out of a marker with decoders that share
// no code with the encoder. Both polarities are tried: the white-ground
// scheme shows the symbol light on dark.
struct DecodedMarker
{
    bool found = false;
    QByteArray bytes;     // the raw payload
    QString decoder;      // "zxing" or "libdmtx"
};

// ZXing-C++: DataMatrix only, try harder, try rotated; the image as it is,
// then inverted.
DecodedMarker decodeWithZxing(const QImage &image);

// libdmtx's own reader, the second opinion where ZXing gives up (it does on
// 144x144 at 4 px per module). Slower; gives up after 10 s per polarity.
DecodedMarker decodeWithDmtx(const QImage &image);

// ZXing first, libdmtx when ZXing finds nothing.
DecodedMarker decodeMarker(const QImage &image);

#endif // MARKERDECODER_H
