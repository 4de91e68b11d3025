// SPDX-License-Identifier: Apache-2.0
#ifndef SCANRESOLUTION_H
#define SCANRESOLUTION_H

class QIODevice;

// The resolution an image file states, read from the file's own fields:
// QImage::dotsPerMeter cannot tell a file that states none from Qt's default.
namespace ScanResolution {

// Dots per inch; 0 on both axes when the file states none.
struct Dpi
{
    double x = 0;
    double y = 0;
};

// The pHYs chunk, when its unit is the metre.
Dpi png(QIODevice *file);
// The JFIF density (dpi or dots per cm); without a usable one, the EXIF
// resolution and its unit.
Dpi jpeg(QIODevice *file);
// XResolution, YResolution and ResolutionUnit (inch or cm) of frame `frame`
// (0-based) of a TIFF file; none for a BigTIFF.
Dpi tiff(QIODevice *file, int frame);

// No scanner scans below 150 dpi, while cameras and screen tools write 72
// or 96 without meaning it: a figure below 100 dpi on either axis would give
// a wrong absolute scale, so it counts as none.
Dpi plausible(Dpi dpi);

} // namespace ScanResolution

#endif // SCANRESOLUTION_H
