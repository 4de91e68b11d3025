#ifndef MARKERPNG_H
#define MARKERPNG_H

#include <QByteArray>
#include <QImage>

// A lean PNG writer and reader for markers. Markers are large flat areas of
// black and white, so unfiltered rows with run-length deflate compress about
// as well as the general writer at a tenth of its time. Any PNG reader gives
// back exactly the pixels that went in.
namespace MarkerPng {

// 8-bit greyscale when every pixel has equal red, green and blue (markers do),
// 8-bit RGB otherwise; the resolution goes into a pHYs chunk. Images with an
// alpha channel are not handled: returns an empty array for them and for a
// null image.
QByteArray encode(const QImage &image);

// Reads back what encode() wrote, in `format` (RGB888, RGB32 or, for a
// greyscale PNG, Grayscale8). Returns a null image for anything else, which
// callers then hand to QImage's own reader. With `reuse`, the pixels go into
// that image when it fits and nobody else holds it (workers keep one each,
// rather than allocating megabytes per marker); it then shares the result.
QImage decode(const QByteArray &png, QImage::Format format, QImage *reuse = nullptr);

// Whether the PNG's header says greyscale.
bool isGreyscale(const QByteArray &png);

} // namespace MarkerPng

#endif // MARKERPNG_H
