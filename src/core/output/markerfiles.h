// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERFILES_H
#define MARKERFILES_H

#include <QByteArray>
#include <QImage>

// The bytes of a marker's PNG and SVG files.
namespace MarkerFiles {

// A PNG file of an image that the set keeps unpacked: the set's own encoder
// where it applies, else Qt's general writer (alpha images). Empty on failure.
QByteArray pngFile(const QImage &image);

// The SVG file around a PNG file: XML header, title "SVG", desc "SVG File",
// viewBox of the image's pixel size and one image element of that size at
// 0,0 holding the PNG bytes as they are (base64). It declares the marker's
// physical size, 60 mm square. Empty when `png` has no readable header.
QByteArray svgDocument(const QByteArray &png);

} // namespace MarkerFiles

#endif // MARKERFILES_H
