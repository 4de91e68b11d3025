// SPDX-License-Identifier: Apache-2.0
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

class FixedRows;

// The stream for an RGB888 or Grayscale8 image; empty when an RGB888 pixel
// is not grey (red, green and blue equal) or the image is null.
QByteArray deflate(const QImage &image);

// The same rows, but the rows `fixed` holds are not coded again: their
// blocks are copied in, and only the varying rows are coded. The caller
// guarantees that every fixed row of `image` equals the backdrop's row;
// nothing checks it, as that would cost what the copy saves. A null `fixed`,
// or an image that is not Grayscale8 of the backdrop's size, is coded whole.
QByteArray deflate(const QImage &image, const FixedRows &fixed);

// Fills `image` (RGB888, RGB32 or Grayscale8, already of the right size)
// from a stream either deflate() wrote. False for any other stream; the
// image is then partly written and the caller uses a general inflater.
bool inflate(const QByteArray &stream, QImage &image);

// Rows of an image as one deflate block, kept at bit level so that blocks
// join at any bit position, with what it takes to join their checksums.
struct CodedRows
{
    QByteArray bits;        // the first bit in bit 0 of the first byte
    qint64 bitCount = 0;
    quint32 adler = 1;      // Adler-32 of these rows' bytes alone
    qint64 length = 0;      // those bytes: the filter byte and the pixels of each row
};

// Rows [first, last) of a Grayscale8 image as one dynamic Huffman block,
// marked the stream's last when `final`.
CodedRows codeRows(const QImage &image, int first, int last, bool final);

} // namespace GreyRuns

#endif // GREYRUNS_H
