// SPDX-License-Identifier: Apache-2.0
#ifndef LABELBACKDROP_H
#define LABELBACKDROP_H

#include <QImage>
#include <QRect>

#include "core/style/codeparam.h"
#include "core/label/labelgrid.h"

// A style's marker at a label printer's dots without caption and symbol:
// circles, assist lines and axis labels painted as on the canvas, scaled to
// the dots and thresholded to black and white. Read-only once built, so the
// workers of a run share one.
class LabelBackdrop
{
public:
    LabelBackdrop(const CodeParam &param, const LabelGrid &grid);

    const CodeParam &param() const { return style; }
    const LabelGrid &grid() const { return printer; }
    const LabelSymbol &symbol() const { return figures; }
    bool isNull() const { return bw.isNull(); }

    // Grayscale8 holding 0 and 255 only, markerDots() square.
    const QImage &image() const { return bw; }
    // RGB888 as painted (light on black, unflipped): the caption box before the caption.
    const QImage &underCaption() const { return beneath; }
    // The caption box in dots, on the image.
    QRect captionArea() const { return captionRect; }
    // The canvas pixels' transform onto the dots.
    double scale() const { return dotsPerPixel; }
    // XORed into the painted grey for the final colours, as on the canvas.
    uchar flipMask() const { return flip; }
    // The symbol's dots, centred; empty when it and its quiet zone of one
    // module are not wholly on the marker.
    QRect symbolArea() const { return symbolRect; }
    // Whether the quiet zone is clear in the rows the caption never touches
    // (the caption's rows are checked marker by marker).
    bool quietZoneClearBesideCaption() const { return ringClear; }
    // The image packed one bit a dot, as the label's graphic takes it.
    const QByteArray &packedRows() const { return packed; }

    // Whether the quiet zone of one module around `symbol` is the symbol's
    // light colour in rows `first` to `last` (an empty range holds).
    static bool quietZoneClear(const QImage &image, const QRect &symbol, int k, uchar light,
                               int first, int last);

    // One row of painted RGB888 to black and white in the final colours.
    static void thresholdRow(const uchar *rgb, uchar *out, int pixels, uchar flip);

private:
    CodeParam style;
    LabelGrid printer;
    LabelSymbol figures;
    double dotsPerPixel = 0;
    QImage bw;
    QImage beneath;
    QRect captionRect;
    QRect symbolRect;
    bool ringClear = false;
    QByteArray packed;
    uchar flip = 0;
};

#endif // LABELBACKDROP_H
