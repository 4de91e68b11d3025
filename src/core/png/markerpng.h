// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERPNG_H
#define MARKERPNG_H

#include <QByteArray>
#include <QImage>

// A lean PNG writer and reader for markers. Markers are large flat areas of
// black and white, so unfiltered rows with run-length deflate compress about
// as well as the general writer at a tenth of its time. Any PNG reader gives
// back exactly the pixels that went in.
namespace GreyRuns {
class FixedRows;
}

namespace MarkerPng {

// 8-bit greyscale when every pixel has equal red, green and blue (markers do),
// 8-bit RGB otherwise; the resolution goes into a pHYs chunk. Images with an
// alpha channel are not handled: returns an empty array for them and for a
// null image. With `fixed`, a Grayscale8 image drawn on its backdrop has only
// its varying rows coded (see GreyRuns::deflate()).
QByteArray encode(const QImage &image, const GreyRuns::FixedRows *fixed = nullptr);

// Reads back what encode() wrote, in `format` (RGB888, RGB32 or, for a
// greyscale PNG, Grayscale8). Returns a null image for anything else, which
// callers then hand to QImage's own reader. With `reuse`, the pixels go into
// that image when it fits and nobody else holds it (workers keep one each,
// rather than allocating megabytes per marker); it then shares the result.
QImage decode(const QByteArray &png, QImage::Format format, QImage *reuse = nullptr);

// Whether the PNG's header says greyscale.
bool isGreyscale(const QByteArray &png);

// What the IHDR chunk of any PNG file says; `valid` is false when the bytes
// do not start with a PNG signature and a well-formed IHDR.
struct Header
{
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;   // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int interlace = 0;
};
Header header(const QByteArray &png);

// The compressed image data of a PNG file: the contents of all its IDAT
// chunks in order, which together form one zlib stream of filtered rows.
// Empty when the chunk structure is damaged.
QByteArray imageData(const QByteArray &png);

} // namespace MarkerPng

#endif // MARKERPNG_H
