// SPDX-License-Identifier: Apache-2.0
#include "plainreader.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <cmath>

namespace {

// Crops a cell with a margin and tries ZXing on it at falling resolutions until something is read.
// plainRead() drives the loop: reducedBy() averages blocks of pixels and readOnce() makes one
// decoding attempt. For each factor the image is tried as it is, then inverted in place.
QImage reducedBy(const QImage &grey, int factor)
{
    if (factor == 1)
        return grey;
    const int w = grey.width() / factor, h = grey.height() / factor;
    QImage out(w, h, QImage::Format_Grayscale8);
    const int n = factor * factor;
    for (int y = 0; y < h; ++y) {
        uchar *row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const uchar *in = grey.constScanLine(y * factor + dy) + x * factor;
                for (int dx = 0; dx < factor; ++dx)
                    sum += in[dx];
            }
            row[x] = uchar((sum + n / 2) / n);
        }
    }
    return out;
}

QString readOnce(const QImage &grey)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);
    // The view borrows the pixels, so `grey` must outlive the read. The stride is passed because
    // QImage pads its rows to 4 bytes and they can be longer than the width.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                grey.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return QString();
    const auto &bytes = result.bytes();
    return QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

} // namespace

QString plainRead(const QImage &grey, const QPolygonF &cell)
{
    const QRectF box = cell.boundingRect();
    const double mx = 0.1 * box.width(), my = 0.1 * box.height();
    // A cell of 100 x 60 gains 10 pixels left and right and 6 above and below. The result is
    // rounded outwards and clipped to the image; a cell wholly outside leaves nothing to read.
    const QRect area = box.adjusted(-mx, -my, mx, my).toAlignedRect().intersected(grey.rect());
    if (area.isEmpty())
        return QString();
    const QImage crop = grey.copy(area).convertToFormat(QImage::Format_Grayscale8);
    for (int factor = 1; factor <= 3; ++factor) {
        QImage image = reducedBy(crop, factor);
        // Higher factors only give smaller images, so the loop ends here.
        if (image.width() < 8 || image.height() < 8)
            break;
        for (int pass = 0; pass < 2; ++pass) {
            // With factor 1 `image` shares its data with `crop`; inverting detaches it first, so
            // the next factors still start from the uninverted crop.
            if (pass == 1)
                image.invertPixels();
            const QString value = readOnce(image);
            if (!value.isEmpty())
                return value;
        }
    }
    return QString();
}
