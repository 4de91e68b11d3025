// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERFIT_H
#define MARKERFIT_H

#include <QRect>
#include <QString>

#include "core/style/codeparam.h"
#include "core/render/markercomposer.h"

// What in a marker's layout keeps it from being read, or makes its caption
// show something other than the code. Worked out from the style record and
// the canvas alone, the way composeMarker places things, so the parameter
// dialog can show it before any marker is drawn.
struct MarkerFit
{
    enum Finding {
        SymbolOutsideCircle = 0x01,     // symbol plus one module of quiet zone leaves the big circle
        SmallCircleInQuietZone = 0x02,  // a small circle (or its dot) reaches the quiet zone
        AssistLineInQuietZone = 0x04,   // an assist line reaches the quiet zone
        CaptionInQuietZone = 0x08,      // the caption runs under the symbol or its quiet zone
        CaptionCut = 0x10,              // the caption does not fit its 700 x 90 box whole
        AxisLabelCut = 0x20,            // "X+" or "Y+" is cut by the canvas edge or the symbol
    };
    static constexpr int symbolFindings =
        SymbolOutsideCircle | SmallCircleInQuietZone | AssistLineInQuietZone;
    static constexpr int captionFindings = CaptionInQuietZone | CaptionCut | AxisLabelCut;

    int findings = 0;
    // Largest moduleSize (mm) with which the chosen symbol size stays clear of
    // everything above, quiet zone included; 0 when none does. Filled when a
    // finding is about the symbol's place.
    int largestModuleSize = 0;
    // Largest caption size (px, used as point size) with which caption and
    // axis labels show whole; 0 when none does. Filled when a finding is
    // about them.
    int largestCaptionSize = 0;

    bool fits() const { return findings == 0; }
    bool has(Finding f) const { return (findings & f) != 0; }
};

// The symbol plus its quiet zone of one module, on the canvas, for a symbol
// of the given size in pixels placed as composeMarker places it.
QRect symbolQuietZone(const MarkerCanvas &canvas, int symbolWidth, int symbolHeight,
                      int pixelsPerModule);

// Checks the layout of `code` rendered with `param`. An empty `code` checks
// the caption's height only (the parameter dialog knows no value yet).
MarkerFit checkMarkerFit(const QString &code, const CodeParam &param, const MarkerCanvas &canvas);

#endif // MARKERFIT_H
