// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERBACKDROP_H
#define MARKERBACKDROP_H

#include <QImage>
#include <QRect>

#include "core/style/codeparam.h"
#include "core/png/fixedrows.h"
#include "core/render/markercomposer.h"

// Everything of a style's markers that does not depend on the value, drawn
// once: the canvas in its final colours with circles, assist lines and axis
// labels, and the piece under the caption as it is before the caption goes
// on. A marker is this plus its caption and symbol. Read-only once built, so
// every worker of a run shares one.
class MarkerBackdrop
{
public:
    MarkerBackdrop(const CodeParam &param, const MarkerCanvas &canvas);

    const CodeParam &param() const { return style; }
    const MarkerCanvas &canvas() const { return area; }
    // No memory for the canvas: nothing can be drawn on it.
    bool isNull() const { return grey.isNull(); }

    // Grayscale8 in final colours, declaring markerPrintDotsPerMeter.
    const QImage &image() const { return grey; }
    // RGB888, unflipped, at markerDotsPerMeter: the caption box on the canvas
    // after the circles, before the caption.
    const QImage &underCaption() const { return beneath; }
    // The caption box within the canvas: every pixel the caption may touch.
    QRect captionArea() const { return captionRect; }
    // Where a symbol of the style's size lands, within the canvas.
    QRect symbolArea() const { return symbolRect; }
    // The image's rows outside the caption box and the symbol's place,
    // coded once for every marker's PNG.
    const GreyRuns::FixedRows &fixedRows() const { return fixed; }
    // What each painted pixel is XORed with for the final colours: 0xff for
    // the white-ground scheme, where the painted light parts come out dark.
    uchar flipMask() const { return flip; }

    // Where a symbol of `size` is drawn: centred, then cut to the canvas.
    static QRect symbolPlace(const QSize &size, const MarkerCanvas &canvas);
    // One row of grey-on-RGB888 pixels to grey, XOR `flip`.
    static void greyRow(const uchar *rgb, uchar *out, int pixels, uchar flip);

private:
    CodeParam style;
    MarkerCanvas area;
    QImage grey;
    QImage beneath;
    QRect captionRect;
    QRect symbolRect;
    GreyRuns::FixedRows fixed;
    uchar flip = 0;
};

#endif // MARKERBACKDROP_H
