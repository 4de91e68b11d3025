// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERCOMPOSER_H
#define MARKERCOMPOSER_H

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include "core/style/codeparam.h"

class QPainter;

// The marker canvas: its size in pixels, its centre and the drawing scale.
struct MarkerCanvas
{
    int width = 1334;
    int height = 1334;
    int centerX = 667;
    int centerY = 667;
    int pixelsPerMm = 22;
};

// Drawing resolution: 96 dpi, so a point size maps to the same number of
// pixels on every machine (46 pt -> 61 px), whatever screen is attached.
constexpr int markerDotsPerMeter = 3780;

// Resolution the finished marker declares: 1334 px over 60 mm, so viewers and
// print programs show it at its true size. Set after drawing, so the pixels
// are those drawn at markerDotsPerMeter.
constexpr int markerPrintDotsPerMeter = 22233;

// Largest symbol side, in pixels, the renderer agrees to build: three canvas
// sides. Anything bigger is mostly cut off the marker anyway, while libdmtx
// would allocate its image (and we a copy) before we could draw it: with a
// 10x10 symbol at 1000 mm that is 22000 x 22000 RGB pixels, about 1.4 GB,
// twice. Three sides (4002 px for the usual canvas, under 50 MB) still renders
// every symbol that covers the whole canvas, as the composition expects.
int maxSymbolSide(const MarkerCanvas &canvas);

// Caption and axis-label font: "黑体" bold with 5 px letter spacing.
QFont markerCaptionFont(int pointSize);

// The box the caption is centred in and clipped to: 700 x 90 px at the
// bottom edge, not clipped to the canvas.
QRect markerCaptionBox(const MarkerCanvas &canvas);

// A black RGB888 canvas at markerDotsPerMeter for the painting steps; null
// when there is no memory for it.
QImage markerPaintingCanvas(int width, int height);

// The steps a marker is painted in, in this order, on a black RGB888 canvas
// at markerDotsPerMeter: light parts white, without anti-aliasing except for
// text. The colour scheme is applied afterwards. Each step sets the pen,
// brush and font it needs, so a step may run on a fresh painter, translated
// to paint a piece of the canvas.
namespace MarkerPainting {

// Big circle, corner circles and their inner dots.
void circles(QPainter &painter, const CodeParam &param, const MarkerCanvas &canvas);
// The value, centred in markerCaptionBox().
void caption(QPainter &painter, const QString &code, const CodeParam &param,
             const MarkerCanvas &canvas);
// Assist lines from the four edge midpoints, then the axis labels.
void linesAndAxes(QPainter &painter, const CodeParam &param, const MarkerCanvas &canvas);

} // namespace MarkerPainting

#endif // MARKERCOMPOSER_H
