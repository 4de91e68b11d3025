// SPDX-License-Identifier: Apache-2.0
#ifndef LABELGRID_H
#define LABELGRID_H

#include <QPoint>
#include <QSize>
#include <QString>

struct CodeParam;

// A label printer's dot grid and the label a marker goes on. The marker is
// the 60 mm page's drawing (1334 canvas pixels over 60 mm) at the printer's
// dots, centred on the label; only its symbol is drawn to whole dots.
struct LabelGrid
{
    int dpi = 203;
    double widthMm = 60.0;
    double heightMm = 60.0;

    static constexpr double markerMm = 60.0;

    // 203, 300 and 600: the resolutions label printers have.
    static bool isSupportedDpi(int dpi);
    // "60x60", "101.6x152.4": width and height in mm; false for anything else.
    static bool parseSize(const QString &text, double *widthMm, double *heightMm);
    // "60x60" of a size as parseSize() reads it.
    QString sizeText() const;

    // 8 for 203 dpi (the printers' own 8 dots/mm), else dpi / 25.4.
    double dotsPerMm() const;
    int widthDots() const;    // ^PW
    int heightDots() const;   // ^LL
    // The marker's side in dots, and the canvas pixels' size in dots.
    int markerDots() const;
    double dotsPerCanvasPixel() const;
    // Where the marker's top left lands (^FO): centred on the label.
    QPoint markerOrigin() const;
    // Whether the whole marker is on the label.
    bool holdsMarker() const;
};

// What a label printer prints of a style's symbol, against what the 60 mm
// page prints.
struct LabelSymbol
{
    QSize modules;            // columns x rows; invalid for an unknown size
    int dotsPerModule = 0;    // the whole number of dots nearest the page's module
    double moduleMm = 0;      // as printed on the label
    double widthMm = 0;       // the symbol's printed side(s)
    double heightMm = 0;
    double pageModuleMm = 0;  // the 60 mm page's module
    double pageWidthMm = 0;
    double pageHeightMm = 0;

    bool isValid() const { return dotsPerModule > 0; }
    QSize dots() const { return modules * dotsPerModule; }
};

LabelSymbol labelSymbol(const CodeParam &param, const LabelGrid &grid);

#endif // LABELGRID_H
