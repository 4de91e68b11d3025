#ifndef LABELBACKDROP_H
#define LABELBACKDROP_H

#include <QImage>
#include <QRect>

#include "codeparam.h"
#include "labelgrid.h"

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
    uchar flip = 0;
};

#endif // LABELBACKDROP_H
