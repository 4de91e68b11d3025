#include "labelbackdrop.h"

#include <QPainter>

#include <cmath>

#include "markercomposer.h"

LabelBackdrop::LabelBackdrop(const CodeParam &param, const LabelGrid &grid)
    : style(param), printer(grid), figures(labelSymbol(param, grid)),
      dotsPerPixel(grid.dotsPerCanvasPixel()), flip(param.backgroundColor == 0 ? 0xff : 0x00)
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

    QImage rgb(side, side, QImage::Format_RGB888);
    if (rgb.isNull())
        return;
    rgb.setDotsPerMeterX(markerDotsPerMeter);
    rgb.setDotsPerMeterY(markerDotsPerMeter);
    rgb.fill(Qt::black);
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
}

void LabelBackdrop::thresholdRow(const uchar *rgb, uchar *out, int pixels, uchar flip)
{
    // Half way: anti-aliased text keeps its weight.
    for (int x = 0; x < pixels; ++x, rgb += 3)
        out[x] = uchar((rgb[0] >= 128 ? 0xff : 0x00) ^ flip);
}
