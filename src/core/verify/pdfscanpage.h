// SPDX-License-Identifier: Apache-2.0
#ifndef PDFSCANPAGE_H
#define PDFSCANPAGE_H

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QImage>
#include <QString>

// The scan on one page of a PDF of scanned pages: the page's largest image
// as grey and the resolution it is drawn at.
namespace PdfScanPage {

struct Scan
{
    QImage image;        // Format_Grayscale8; null when the page has none read here
    double dpiX = 0;     // 0 when below what a scanner uses
    double dpiY = 0;
    double placedDpiX = 0;   // as placed, however low; 0 when it cannot be told
    double placedDpiY = 0;
    bool drawn = false;  // not one image read here: poppler draws the page
    bool bilevel = false;   // the image is 1 bit a pixel
    QString error;       // translated, when the image is null and not to be drawn
};

// 8-bit grey or RGB (device, calibrated or ICC based) and 1-bit grey
// images, stored plainly, Flate/LZW/ASCII/run-length coded or as JPEG; any
// other (CCITT fax, JBIG2, JPEG 2000, CMYK, 16-bit, ...) is left to be
// drawn. The resolution comes from where the page draws the image, or,
// when that cannot be traced, from the page's crop box, which a scan
// covers. A page of several images of a size (or of none, when it paints)
// is left to be drawn at 600 dpi. An image over `maxMegapixels` is refused before it
// is decoded.
// qpdf throws on a damaged file.
Scan read(QPDFPageObjectHelper page, qint64 maxMegapixels);

} // namespace PdfScanPage

#endif // PDFSCANPAGE_H
