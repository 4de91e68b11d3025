// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLENCODER_H
#define SYMBOLENCODER_H

#include <QByteArray>
#include <QImage>

// A DataMatrix symbol as libdmtx drew it: no quiet zone, dark modules black.
struct EncodedSymbol
{
    QImage image;            // RGB888, owns its pixels; null when encoding failed
    int bytesPerPixel = 0;   // as libdmtx reported them
    int rowSizeBytes = 0;
    bool outOfMemory = false;   // null because an allocation failed, not the data

    bool isNull() const { return image.isNull(); }
};

// The symbol at one pixel per module: Grayscale8, a module's pixel 0 (dark)
// or 255 as libdmtx drew it, no quiet zone.
struct SymbolModules
{
    QImage image;               // null when encoding failed
    int bytesPerPixel = 0;      // of libdmtx's own image
    bool outOfMemory = false;   // null because an allocation failed, not the data

    bool isNull() const { return image.isNull(); }
};

// Encodes `bytes` with libdmtx in exactly the size `encodeFormat` (ASCII
// encodation, margin 0); null when the data does not fit that size.
// Reentrant: each call has its own encoder.
SymbolModules encodeModules(const QByteArray &bytes, int encodeFormat);

// Encodes `bytes` with libdmtx in exactly the size `encodeFormat` (ASCII
// encodation, margin 0, `pixelsPerModule` pixels per module). Returns a null
// symbol when the data does not fit that size or the encoder fails.
// Reentrant: each call has its own encoder.
EncodedSymbol encodeSymbol(const QByteArray &bytes, int encodeFormat, int pixelsPerModule);

#endif // SYMBOLENCODER_H
