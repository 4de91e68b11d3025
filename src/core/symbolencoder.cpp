#include "symbolencoder.h"

#include <dmtx.h>

#include <cstdlib>
#include <cstring>

namespace {

struct EncoderGuard
{
    DmtxEncode *enc = dmtxEncodeCreate();
    ~EncoderGuard()
    {
        if (enc)
            dmtxEncodeDestroy(&enc);
    }
};

void freePixels(void *pixels)
{
    std::free(pixels);
}

} // namespace

EncodedSymbol encodeSymbol(const QByteArray &bytes, int encodeFormat, int pixelsPerModule)
{
    EncodedSymbol symbol;
    // libdmtx would fail on 0 anyway; negative sizes are never handed to it.
    if (pixelsPerModule < 1)
        return symbol;

    EncoderGuard guard;
    if (!guard.enc)
        return symbol;
    dmtxEncodeSetProp(guard.enc, DmtxPropMarginSize, 0);
    dmtxEncodeSetProp(guard.enc, DmtxPropModuleSize, pixelsPerModule);
    dmtxEncodeSetProp(guard.enc, DmtxPropSizeRequest, encodeFormat);

    // libdmtx only reads the input; its signature just is not const.
    auto *data = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()));
    if (dmtxEncodeDataMatrix(guard.enc, bytes.size(), data) != DmtxPass || !guard.enc->image)
        return symbol;

    DmtxImage *img = guard.enc->image;
    const int width = dmtxImageGetProp(img, DmtxPropWidth);
    const int height = dmtxImageGetProp(img, DmtxPropHeight);
    const int bytesPerPixel = dmtxImageGetProp(img, DmtxPropBytesPerPixel);
    const int rowSizeBytes = dmtxImageGetProp(img, DmtxPropRowSizeBytes);
    if (width < 1 || height < 1 || bytesPerPixel != 3 || rowSizeBytes < width * 3)
        return symbol;

    // One copy of libdmtx's buffer, owned by the image; rows stay rowSizeBytes
    // apart as libdmtx laid them out (top row first, no padding).
    const size_t size = size_t(rowSizeBytes) * size_t(height);
    void *pixels = std::malloc(size);
    if (!pixels)
        return symbol;
    std::memcpy(pixels, img->pxl, size);
    symbol.image = QImage(static_cast<uchar *>(pixels), width, height, rowSizeBytes,
                          QImage::Format_RGB888, freePixels, pixels);
    if (symbol.image.isNull()) {
        std::free(pixels);
        return symbol;
    }
    symbol.bytesPerPixel = bytesPerPixel;
    symbol.rowSizeBytes = rowSizeBytes;
    return symbol;
}
