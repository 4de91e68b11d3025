// SPDX-License-Identifier: Apache-2.0
#include "core/output/markerfiles.h"

#include "core/output/markerpdf.h"
#include "core/png/markerpng.h"

#include <QBuffer>

namespace MarkerFiles {

// Makes the bytes of a marker's files: pngFile() encodes an image, and svgDocument() wraps
// finished PNG bytes in SVG text without decoding the pixels. Both signal failure by an empty
// array, so a caller has to test for that before writing a file.
QByteArray pngFile(const QImage &image)
{
    QByteArray png = MarkerPng::encode(image);
    if (png.isEmpty() && !image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The buffer writes straight into `png`, so a failed save may leave part of a file there;
        // clearing it keeps the empty result as the sign of failure.
        if (!image.save(&buffer, "PNG"))
            png.clear();
    }
    return png;
}

QByteArray svgDocument(const QByteArray &png)
{
    const MarkerPng::Header header = MarkerPng::header(png);
    if (!header.valid)
        return QByteArray();
    // The physical size is in millimetres and the viewBox in pixels, so the image scales to 60 mm
    // whatever its pixel count.
    const QByteArray size = QByteArray::number(MarkerPdf::pageMm) + "mm";
    const QByteArray w = QByteArray::number(header.width);
    const QByteArray h = QByteArray::number(header.height);
    // The layout Qt's SVG generator gave these files, but for the size.
    QByteArray svg;
    // Base64 turns 3 bytes into 4, and 800 leaves room for the markup: a 3000-byte PNG reserves
    // 4800.
    svg.reserve(png.size() * 4 / 3 + 800);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg width=\"" + size + "\" height=\"" + size + "\"\n"
           " viewBox=\"0 0 " + w + ' ' + h + "\"\n"
           " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           "  version=\"1.2\" baseProfile=\"tiny\">\n"
           "<title>SVG</title>\n"
           "<desc>SVG File</desc>\n"
           "<defs>\n"
           "</defs>\n"
           "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\""
           " stroke-linecap=\"square\" stroke-linejoin=\"bevel\" >\n"
           "\n"
           "<image x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h
        + "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,";
    svg += png.toBase64();
    svg += "\" />\n"
           "</g>\n"
           "</svg>";
    return svg;
}

} // namespace MarkerFiles
