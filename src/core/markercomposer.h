#ifndef MARKERCOMPOSER_H
#define MARKERCOMPOSER_H

#include <QFont>
#include <QImage>
#include <QString>

#include "codeparam.h"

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

// Caption and axis-label font: "黑体" bold with 5 px letter spacing.
QFont markerCaptionFont(int pointSize);

// Draws the finished marker around `symbol`: big circle, corner circles and
// dots, caption, assist lines, axis labels, the symbol itself unscaled and
// centred (cut off when larger than the canvas), then the colour scheme.
// Always returns a canvas-sized RGB888 image declaring markerPrintDotsPerMeter.
QImage composeMarker(const QString &code, const QImage &symbol, const CodeParam &param,
                     const MarkerCanvas &canvas);

#endif // MARKERCOMPOSER_H
