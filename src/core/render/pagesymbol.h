// SPDX-License-Identifier: Apache-2.0
#ifndef PAGESYMBOL_H
#define PAGESYMBOL_H

#include <QSize>

// What the 60 mm page prints of a style's symbol: whole canvas pixels per
// module (symbolPixelsPerModule) on the page's 1334 px over 60 mm. The PDFs
// drawn for a calibrated printer are scaled by 1 / scale so that the printer
// prints these same figures.
struct PageSymbol
{
    QSize modules;            // columns x rows; invalid for an unknown size
    int pixelsPerModule = 0;  // canvas pixels
    double moduleMm = 0;
    double widthMm = 0;       // columns * moduleMm
    double heightMm = 0;      // rows * moduleMm

    bool isValid() const { return pixelsPerModule > 0; }
};

PageSymbol pageSymbol(int moduleSize, int encodeFormat);

#endif // PAGESYMBOL_H
