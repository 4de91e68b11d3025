// SPDX-License-Identifier: Apache-2.0
#ifndef PDFRENDER_H
#define PDFRENDER_H

#include <QImage>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

// Pages of a PDF drawn by poppler, for scans whose images our own reading
// does not decode (CCITT fax, JBIG2, JPEG 2000, CMYK, 16-bit, ...). A page is
// drawn at the resolution its scan is placed at, so its pixels are the
// scan's own. One object is used by one thread at a time.
class PdfRender
{
public:
    struct Page
    {
        QImage image;      // Format_Grayscale8; null on an error
        QString error;     // translated: why there is no image
        QString damage;    // translated: what poppler reported while drawing
    };

    explicit PdfRender(const QString &path);
    ~PdfRender();

    // Page `index` (0-based) at dpiX x dpiY, its scan `bilevel` (1 bit a
    // pixel) or not; refused before drawing when it would be over
    // `maxMegapixels`. Poppler draws in 4 bytes a pixel: a page larger than
    // `bandPixels` is drawn in bands of rows, each turned grey as it comes,
    // so memory stays near the grey page's own size.
    Page render(int index, double dpiX, double dpiY, bool bilevel, qint64 maxMegapixels,
                qint64 bandPixels = 32 * 1000 * 1000);

private:
    void open();

    QString path;
    std::unique_ptr<Poppler::Document> document;
    bool opened = false;
};

// The refusal of an image over the pixel limit, in the check's words.
QString overPixelLimit(qint64 width, qint64 height, qint64 maxMegapixels);

#endif // PDFRENDER_H
