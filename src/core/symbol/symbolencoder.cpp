// SPDX-License-Identifier: Apache-2.0
#include "core/symbol/symbolencoder.h"

#include <dmtx.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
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

SymbolModules encodeModules(const QByteArray &bytes, int encodeFormat)
{
    SymbolModules symbol;
    // libdmtx sets every pixel of a module through a function call each, so
    // it is asked for one pixel per module; callers make each module a
    // square block, which is exactly what libdmtx draws (no margin, no
    // smoothing).
    EncoderGuard guard;
    if (!guard.enc) {
        symbol.outOfMemory = true;   // creating the encoder only allocates
        return symbol;
    }
    dmtxEncodeSetProp(guard.enc, DmtxPropMarginSize, 0);
    dmtxEncodeSetProp(guard.enc, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(guard.enc, DmtxPropSizeRequest, encodeFormat);

    // libdmtx only reads the input; its signature just is not const.
    auto *data = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()));
    if (dmtxEncodeDataMatrix(guard.enc, bytes.size(), data) != DmtxPass || !guard.enc->image)
        return symbol;

    DmtxImage *img = guard.enc->image;
    const int columns = dmtxImageGetProp(img, DmtxPropWidth);
    const int rows = dmtxImageGetProp(img, DmtxPropHeight);
    const int bytesPerPixel = dmtxImageGetProp(img, DmtxPropBytesPerPixel);
    const int moduleRowBytes = dmtxImageGetProp(img, DmtxPropRowSizeBytes);
    if (columns < 1 || rows < 1 || bytesPerPixel != 3 || moduleRowBytes < columns * 3)
        return symbol;
    QImage modules(columns, rows, QImage::Format_Grayscale8);
    if (modules.isNull()) {
        symbol.outOfMemory = true;
        return symbol;
    }
    for (int r = 0; r < rows; ++r) {
        const uchar *module = img->pxl + size_t(r) * size_t(moduleRowBytes);
        uchar *out = modules.scanLine(r);
        for (int c = 0; c < columns; ++c, module += 3)
            out[c] = module[0];
    }
    symbol.image = modules;
    symbol.bytesPerPixel = bytesPerPixel;
    return symbol;
}

EncodedSymbol encodeSymbol(const QByteArray &bytes, int encodeFormat, int pixelsPerModule)
{
    EncodedSymbol symbol;
    // libdmtx would fail on 0 anyway; negative sizes are never handed to it.
    if (pixelsPerModule < 1)
        return symbol;
    const SymbolModules modules = encodeModules(bytes, encodeFormat);
    if (modules.isNull()) {
        symbol.outOfMemory = modules.outOfMemory;
        return symbol;
    }
    const int columns = modules.image.width();
    const int rows = modules.image.height();
    const int bytesPerPixel = modules.bytesPerPixel;

    // Rows top first as libdmtx lays them out, without padding: the row size
    // libdmtx reports for the full-size image.
    const qint64 side = qint64(std::max(columns, rows)) * pixelsPerModule;
    if (side * side * bytesPerPixel > std::numeric_limits<int>::max())
        return symbol;
    const int width = columns * pixelsPerModule;
    const int height = rows * pixelsPerModule;
    const int rowSizeBytes = width * bytesPerPixel;
    const size_t size = size_t(rowSizeBytes) * size_t(height);
    auto *pixels = static_cast<uchar *>(std::malloc(size));
    if (!pixels) {
        symbol.outOfMemory = true;
        return symbol;
    }
    for (int r = 0; r < rows; ++r) {
        const uchar *module = modules.image.constScanLine(r);
        uchar *row = pixels + size_t(r) * pixelsPerModule * size_t(rowSizeBytes);
        uchar *out = row;
        for (int c = 0; c < columns; ++c, out += 3 * pixelsPerModule)
            std::memset(out, module[c], size_t(3 * pixelsPerModule));
        for (int k = 1; k < pixelsPerModule; ++k)
            std::memcpy(row + size_t(k) * size_t(rowSizeBytes), row, size_t(rowSizeBytes));
    }
    symbol.image = QImage(pixels, width, height, rowSizeBytes, QImage::Format_RGB888,
                          freePixels, pixels);
    if (symbol.image.isNull()) {
        std::free(pixels);
        symbol.outOfMemory = true;
        return symbol;
    }
    symbol.bytesPerPixel = bytesPerPixel;
    symbol.rowSizeBytes = rowSizeBytes;
    return symbol;
}
