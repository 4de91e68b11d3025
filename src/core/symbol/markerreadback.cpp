// SPDX-License-Identifier: Apache-2.0
#include "core/symbol/markerreadback.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <dmtx.h>

#include <algorithm>
#include <vector>

namespace {

// Grey image of every factor-th pixel (the middle one of each block),
// rows without padding as libdmtx wants them; dark modules dark.
QImage reducedGrey(const QImage &marker, int factor, bool invert)
{
    // Grayscale8 and RGB888 are sampled in place; other formats are converted at full size first,
    // so the loops below handle just one or three bytes per pixel.
    const bool grey = marker.format() == QImage::Format_Grayscale8;
    const QImage source = grey || marker.format() == QImage::Format_RGB888
        ? marker
        : marker.convertToFormat(QImage::Format_RGB888);
    // Pixels at the right and bottom that fill no whole block are dropped. A factor larger than
    // the image leaves a side of 0 and so a null result.
    const int w = source.width() / factor;
    const int h = source.height() / factor;
    QImage out(w, h, QImage::Format_Grayscale8);
    if (out.isNull())
        return out;
    // With factor 3 the samples are pixels 1, 4, 7 and so on. The offset is smaller than the
    // factor, so the last sample still lies inside the source.
    const int offset = factor / 2;
    const uchar flip = invert ? 0xff : 0x00;
    const int step = grey ? 1 : 3;
    for (int y = 0; y < h; ++y) {
        const uchar *in = source.constScanLine(y * factor + offset) + step * offset;
        uchar *row = out.scanLine(y);
        if (grey) {
            for (int x = 0; x < w; ++x, in += factor)
                row[x] = in[0] ^ flip;
        } else {
            // The weights add up to 256, so white stays 255 after the shift. XOR with 0xff then
            // turns a value v into 255 - v.
            for (int x = 0; x < w; ++x, in += 3 * factor)
                row[x] = uchar((in[0] * 77 + in[1] * 150 + in[2] * 29) >> 8) ^ flip;
        }
    }
    return out;
}

bool readWithZxing(const QImage &grey, QByteArray &bytes)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    // The image is already as small as it may get.
    hints.setTryDownscale(false);
    // The view borrows the pixels of `grey`, which must outlive the read. QImage pads its lines to
    // four bytes, hence the explicit line length.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, grey.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return false;
    // Takes the raw bytes and not the text, so no character set conversion changes the payload.
    const auto &raw = result.bytes();
    bytes = QByteArray(reinterpret_cast<const char *>(raw.data()), int(raw.size()));
    return true;
}

bool readWithDmtx(const QImage &grey, QByteArray &bytes)
{
    // libdmtx takes rows without padding.
    std::vector<unsigned char> pixels(size_t(grey.width()) * size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), pixels.begin() + ptrdiff_t(y) * grey.width());
    bool found = false;
    // libdmtx keeps the pointer and makes no copy, so `pixels` has to live until the image is
    // destroyed.
    DmtxImage *img = dmtxImageCreate(pixels.data(), grey.width(), grey.height(), DmtxPack8bppK);
    if (!img)
        return false;
    if (DmtxDecode *dec = dmtxDecodeCreate(img, 1)) {
        // No time limit: a verdict must not depend on how busy the machine is.
        if (DmtxRegion *reg = dmtxRegionFindNext(dec, nullptr)) {
            // Just the first region found is tried; if it does not decode, the read fails.
            if (DmtxMessage *msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined)) {
                bytes = QByteArray(reinterpret_cast<const char *>(msg->output), int(msg->outputIdx));
                found = true;
                dmtxMessageDestroy(&msg);
            }
            dmtxRegionDestroy(&reg);
        }
        // The decoder refers to the image, so it goes first.
        dmtxDecodeDestroy(&dec);
    }
    dmtxImageDestroy(&img);
    return found;
}

} // namespace

int readBackFactor(int pixelsPerModule)
{
    // Up to 5 pixels per module give factor 1, 6 give 2 and 10 give 3. The lower bound also keeps
    // zero or negative input from becoming a divisor of 0.
    return std::max(1, pixelsPerModule / 3);
}

MarkerReadBack readBackMarker(const QImage &marker, int pixelsPerModule, bool lightModules)
{
    MarkerReadBack readBack;
    if (marker.isNull())
        return readBack;
    const int factor = readBackFactor(pixelsPerModule);
    // Readers look for dark modules on a light ground first.
    const QImage expected = reducedGrey(marker, factor, lightModules);
    // The readers write `bytes` only on success, so a failed attempt leaves it empty for the next
    // one.
    if (readWithZxing(expected, readBack.bytes)) {
        readBack.found = true;
        readBack.reader = MarkerReadBack::Zxing;
        return readBack;
    }
    const QImage other = reducedGrey(marker, factor, !lightModules);
    if (readWithZxing(other, readBack.bytes)) {
        readBack.found = true;
        readBack.reader = MarkerReadBack::Zxing;
        return readBack;
    }
    // libdmtx gets the same two reduced images in the same order, the expected polarity first.
    for (const QImage &grey : {expected, other}) {
        if (readWithDmtx(grey, readBack.bytes)) {
            readBack.found = true;
            readBack.reader = MarkerReadBack::Dmtx;
            return readBack;
        }
    }
    return readBack;
}
