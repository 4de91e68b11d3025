// SPDX-License-Identifier: Apache-2.0
#include "core/label/labelbackdrop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/render/markercomposer.h"
#include "core/label/zpllabel.h"

LabelBackdrop::LabelBackdrop(const CodeParam &param, const LabelGrid &grid)
    : style(param), printer(grid), figures(labelSymbol(param, grid)),
      dotsPerPixel(grid.dotsPerCanvasPixel()), flip(param.isBlackGround() ? 0x00 : 0xff)
{
    const MarkerCanvas canvas;
    const int side = grid.markerDots();
    const QRectF box = QRectF(markerCaptionBox(canvas));
    // Every dot the caption's pixels touch.
    const QRect inDots(QPoint(int(std::floor(box.left() * dotsPerPixel)),
                              int(std::floor(box.top() * dotsPerPixel))),
                       QPoint(int(std::ceil((box.right() + 1) * dotsPerPixel)) - 1,
                              int(std::ceil((box.bottom() + 1) * dotsPerPixel)) - 1));
    captionRect = inDots & QRect(0, 0, side, side);

    QImage rgb = markerPaintingCanvas(side, side);
    if (rgb.isNull())
        return;
    QPainter painter(&rgb);
    painter.scale(dotsPerPixel, dotsPerPixel);
    MarkerPainting::circles(painter, param, canvas);
    painter.end();
    beneath = rgb.copy(captionRect);
    painter.begin(&rgb);
    painter.scale(dotsPerPixel, dotsPerPixel);
    MarkerPainting::linesAndAxes(painter, param, canvas);
    painter.end();

    QImage out(side, side, QImage::Format_Grayscale8);
    if (out.isNull() || beneath.isNull())
        return;
    for (int y = 0; y < side; ++y)
        thresholdRow(rgb.constScanLine(y), out.scanLine(y), side, flip);
    bw = out;
    packed = Zpl::packRows(bw);

    const int k = figures.dotsPerModule;
    const QSize dots = figures.dots();
    if (figures.isValid() && qint64(dots.width()) + 2 * k <= side && qint64(dots.height()) + 2 * k <= side) {
        symbolRect = QRect(side / 2 - dots.width() / 2, side / 2 - dots.height() / 2, dots.width(),
                           dots.height());
        const uchar light = 0xff ^ flip;
        const int top = symbolRect.top() - k, bottom = symbolRect.bottom() + k;
        ringClear = quietZoneClear(bw, symbolRect, k, light, top, std::min(bottom, captionRect.top() - 1))
            && quietZoneClear(bw, symbolRect, k, light, std::max(top, captionRect.bottom() + 1), bottom);
    }
}

bool LabelBackdrop::quietZoneClear(const QImage &image, const QRect &symbol, int k, uchar light,
                                   int first, int last)
{
    const QRect quiet = symbol.adjusted(-k, -k, k, k);
    if (!image.rect().contains(quiet))
        return false;
    for (int y = std::max(first, quiet.top()); y <= std::min(last, quiet.bottom()); ++y) {
        const uchar *row = image.constScanLine(y);
        const bool beside = y >= symbol.top() && y <= symbol.bottom();
        for (int x = quiet.left(); x <= quiet.right(); ++x) {
            if (beside && x == symbol.left())
                x = symbol.right() + 1;
            if (row[x] != light)
                return false;
        }
    }
    return true;
}

void LabelBackdrop::thresholdRow(const uchar *rgb, uchar *out, int pixels, uchar flip)
{
    // Half way: anti-aliased text keeps its weight.
    for (int x = 0; x < pixels; ++x, rgb += 3)
        out[x] = uchar((rgb[0] >= 128 ? 0xff : 0x00) ^ flip);
}
