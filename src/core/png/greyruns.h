#ifndef GREYRUNS_H
#define GREYRUNS_H

#include <QByteArray>
#include <QImage>

// A zlib stream of PNG rows (filter byte 0, then one grey byte per pixel)
// written straight from the runs of equal pixels. A marker is about fifteen
// thousand such runs; coding runs instead of bytes takes a fraction of the
// general deflate's time for output of the same size, and any inflater reads
// it. The reader takes back exactly what the writer makes, a run at a time.
namespace GreyRuns {

// The stream for an RGB888 or Grayscale8 image; empty when an RGB888 pixel
// is not grey (red, green and blue equal) or the image is null.
QByteArray deflate(const QImage &image);

// Fills `image` (RGB888, RGB32 or Grayscale8, already of the right size)
// from a stream deflate() wrote, or one of several such blocks. False for any other stream; the image is
// then partly written and the caller uses a general inflater.
bool inflate(const QByteArray &stream, QImage &image);

} // namespace GreyRuns

#endif // GREYRUNS_H
