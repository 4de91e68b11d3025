// SPDX-License-Identifier: Apache-2.0
#include "core/render/pagesymbol.h"

#include "core/symbol/capacity.h"
#include "core/render/markercomposer.h"

// Converts a module size to whole canvas pixels and back to millimetres, so the figures include
// the rounding.
PageSymbol pageSymbol(int moduleSize, int encodeFormat)
{
    PageSymbol s;
    s.modules = symbolModules(encodeFormat);
    const MarkerCanvas canvas;
    const int pixels = symbolPixelsPerModule(moduleSize, encodeFormat, canvas.pixelsPerMm);
    if (!s.modules.isValid() || pixels < 1)
        return s;
    s.pixelsPerModule = pixels;
    // With a 1334 px canvas, 20 pixels per module come to about 0.9 mm.
    const double mmPerPixel = 60.0 / canvas.width;
    s.moduleMm = pixels * mmPerPixel;
    s.widthMm = s.modules.width() * s.moduleMm;
    s.heightMm = s.modules.height() * s.moduleMm;
    return s;
}
