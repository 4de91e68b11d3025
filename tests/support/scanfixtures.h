// SPDX-License-Identifier: Apache-2.0
#ifndef SCANFIXTURES_H
#define SCANFIXTURES_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QVector>

// Small scan files made byte by byte, so that each states exactly the
// resolution a test wants (or none): Qt's writers always state one.

// A grey test pattern; no two neighbouring pixels alike.
QImage greyPattern(int width, int height);

// A small colour test pattern (6 x 4, RGB888).
QImage rgbPattern();

// 300 dpi as whole pixels per metre, the way PNG states it.
constexpr quint32 ppm300 = 11811;

// `image` as PNG with a pHYs chunk of these pixels per unit (unit 1: the
// metre), or without one when `unit` is negative.
QByteArray pngWithPhys(const QImage &image, quint32 x, quint32 y, int unit);

// An EXIF segment's resolution fields; a zero field is left out.
struct ExifFields
{
    bool bigEndian = false;
    double x = 0;
    double y = 0;
    int unit = 0;          // ResolutionUnit: 2 inch, 3 cm
    int orientation = 0;   // 6: to be turned 90 degrees clockwise
};

// `image` as JPEG with this JFIF density (units 0 none, 1 dpi, 2 dots per
// cm), and an EXIF segment after it when `exif` is given.
QByteArray jpegWithDensity(const QImage &image, int units, int x, int y,
                           const ExifFields *exif = nullptr);

// One frame of a TIFF file: 8-bit grey, uncompressed.
struct TiffFrame
{
    QImage grey;            // Format_Grayscale8
    double x = 0;           // XResolution and YResolution; left out when 0
    double y = 0;
    int unit = 0;           // ResolutionUnit; left out when 0
};

QByteArray tiffFile(const QVector<TiffFrame> &frames, bool bigEndian = false);

// A PDF file: objects 3, 4, ... are `objects` (images, forms, ...), then each
// page and its content stream; 1 is the catalog and 2 the page tree.
struct PdfPageSpec
{
    QByteArray mediaBox = "0 0 144 72";
    QByteArray content;        // the page's content stream
    QByteArray resources;      // its resource dictionary's entries
    QByteArray extra;          // further page entries, such as "/CropBox [...]"
};

QByteArray pdfFile(const QList<QByteArray> &objects, const QList<PdfPageSpec> &pages);

// A stream object: `dict` entries, the length added.
QByteArray pdfStream(const QByteArray &dict, const QByteArray &data);

// The rows of `image` (Grayscale8 or RGB888) as PDF samples, without padding
// but to whole bytes.
QByteArray imageSamples(const QImage &image);

// zlib data as FlateDecode holds it.
QByteArray flate(const QByteArray &data);

#endif // SCANFIXTURES_H
