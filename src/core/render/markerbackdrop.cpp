// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerbackdrop.h"

#include <QPainter>
#include <QSize>

#include "core/symbol/capacity.h"

// Paints what a style's markers have in common once on an RGB canvas, then converts it to the
// final grey rows. The circles go first, the caption box is copied out at that point, and the
// lines and labels follow, because MarkerDrawer later paints the caption on that copy and the
// lines over it. The grey image is assigned only after the allocations succeed, so isNull()
// reports an early return.
MarkerBackdrop::MarkerBackdrop(const CodeParam &param, const MarkerCanvas &canvas)
    : style(param), area(canvas), flip(param.isBlackGround() ? 0x00 : 0xff)
{
    const QRect whole(0, 0, canvas.width, canvas.height);
    captionRect = markerCaptionBox(canvas) & whole;
    const QSize modules = symbolModules(param.encodeFormat);
    const int ppm = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, canvas.pixelsPerMm);
    // The product is taken in 64 bits so that it cannot overflow before the comparison. A symbol
    // over the limit leaves symbolRect empty.
    if (modules.isValid() && ppm > 0
        && qint64(std::max(modules.width(), modules.height())) * ppm <= maxSymbolSide(canvas))
        symbolRect = symbolPlace(modules * ppm, canvas);

    // Painted as one marker always was, light on black, and flipped at the end.
    QImage rgb = markerPaintingCanvas(canvas.width, canvas.height);
    if (rgb.isNull())
        return;
    QPainter painter(&rgb);
    MarkerPainting::circles(painter, param, canvas);
    painter.end();
    beneath = rgb.copy(captionRect);
    beneath.setDotsPerMeterX(markerDotsPerMeter);
    beneath.setDotsPerMeterY(markerDotsPerMeter);
    painter.begin(&rgb);
    MarkerPainting::linesAndAxes(painter, param, canvas);
    painter.end();

    QImage out(canvas.width, canvas.height, QImage::Format_Grayscale8);
    if (out.isNull() || beneath.isNull())
        return;
    for (int y = 0; y < canvas.height; ++y)
        greyRow(rgb.constScanLine(y), out.scanLine(y), canvas.width, flip);
    out.setDotsPerMeterX(markerPrintDotsPerMeter);
    out.setDotsPerMeterY(markerPrintDotsPerMeter);
    grey = out;
    // bottom() is the last row itself, so adding one ends the range just past it: a default canvas
    // gives {1244, 1334} for the caption.
    QVector<QPair<int, int>> varying{{captionRect.top(), captionRect.bottom() + 1}};
    if (!symbolRect.isEmpty())
        varying.append({symbolRect.top(), symbolRect.bottom() + 1});
    fixed = GreyRuns::FixedRows(grey, varying);
}

// MarkerDrawer derives what was cut off at the left and top from the same centring formula, so
// both must round alike.
QRect MarkerBackdrop::symbolPlace(const QSize &size, const MarkerCanvas &canvas)
{
    const QRect placed(canvas.centerX - size.width() / 2, canvas.centerY - size.height() / 2,
                       size.width(), size.height());
    return placed & QRect(0, 0, canvas.width, canvas.height);
}

void MarkerBackdrop::greyRow(const uchar *rgb, uchar *out, int pixels, uchar flip)
{
    // Markers are grey: red stands for all three.
    for (int x = 0; x < pixels; ++x, rgb += 3)
        out[x] = rgb[0] ^ flip;
}
