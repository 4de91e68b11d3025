// SPDX-License-Identifier: Apache-2.0
#include "markerdecoder.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <dmtx.h>

#include <algorithm>
#include <vector>

namespace {

DecodedMarker zxingOnce(const QImage &gray)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, gray.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    DecodedMarker decoded;
    if (!result.isValid())
        return decoded;
    const auto &bytes = result.bytes();
    decoded.found = true;
    decoded.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    decoded.decoder = QStringLiteral("zxing");
    return decoded;
}

DecodedMarker dmtxOnce(const QImage &gray)
{
    DecodedMarker decoded;
    // libdmtx wants rows without padding.
    std::vector<unsigned char> pixels(size_t(gray.width()) * size_t(gray.height()));
    for (int y = 0; y < gray.height(); ++y)
        std::copy_n(gray.constScanLine(y), gray.width(), pixels.begin() + ptrdiff_t(y) * gray.width());

    DmtxImage *img = dmtxImageCreate(pixels.data(), gray.width(), gray.height(), DmtxPack8bppK);
    if (!img)
        return decoded;
    DmtxDecode *dec = dmtxDecodeCreate(img, 1);
    if (dec) {
        DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 10000);
        DmtxRegion *reg = dmtxRegionFindNext(dec, &timeout);
        if (reg) {
            DmtxMessage *msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
            if (msg) {
                decoded.found = true;
                decoded.bytes = QByteArray(reinterpret_cast<const char *>(msg->output),
                                           int(msg->outputIdx));
                decoded.decoder = QStringLiteral("libdmtx");
                dmtxMessageDestroy(&msg);
            }
            dmtxRegionDestroy(&reg);
        }
        dmtxDecodeDestroy(&dec);
    }
    dmtxImageDestroy(&img);
    return decoded;
}

template <typename Decode>
DecodedMarker bothPolarities(const QImage &image, Decode decode)
{
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    DecodedMarker decoded = decode(gray);
    if (decoded.found)
        return decoded;
    gray.invertPixels();
    return decode(gray);
}

} // namespace

DecodedMarker decodeWithZxing(const QImage &image)
{
    return bothPolarities(image, zxingOnce);
}

DecodedMarker decodeWithDmtx(const QImage &image)
{
    return bothPolarities(image, dmtxOnce);
}

DecodedMarker decodeMarker(const QImage &image)
{
    DecodedMarker decoded = decodeWithZxing(image);
    if (!decoded.found)
        decoded = decodeWithDmtx(image);
    return decoded;
}
