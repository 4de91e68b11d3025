// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERVECTOR_H
#define MARKERVECTOR_H

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include "core/style/codeparam.h"
#include "core/render/markercomposer.h"
#include "core/vector/vectorshape.h"

class QPainter;

// A marker as filled shapes that cover the pixels the raster marker paints,
// in canvas pixels, y down, greys already through the colour scheme (0 or
// 255). Painted in order over the ground, later shapes cover earlier ones.

// What every marker of a style shares: ground, circles with their outline
// rings where these show, inner dots, assist lines and axis labels. Built
// once per style.
struct MarkerStyleVector
{
    QSize canvas;
    uchar ground = 0;
    QVector<VectorShape> shapes;

    bool isNull() const { return canvas.isEmpty(); }
};

// The symbol: its place filled `light`, then the dark modules as rectangles
// in module units, module (0, 0) at `origin`, `pixelsPerModule` pixels
// square, cut to the place.
struct SymbolVector
{
    QRect place;             // canvas pixels, within the canvas
    QPoint origin;           // canvas pixels; may lie outside the canvas
    int pixelsPerModule = 0;
    uchar light = 255;       // the place, as the scheme prints light modules
    uchar dark = 0;
    QVector<QRect> modules;  // dark modules merged, touching the place

    // The dark modules in canvas pixels, cut to the place.
    QPainterPath path() const;
    // Whether the place cuts through modules, so a writer must clip.
    bool cut() const;
};

// What depends on the value: the caption and the symbol.
struct MarkerValueVector
{
    QVector<VectorShape> caption;
    SymbolVector symbol;

    bool isNull() const { return symbol.pixelsPerModule <= 0; }
};

MarkerStyleVector markerStyleVector(const CodeParam &param,
                                    const MarkerCanvas &canvas = MarkerCanvas());

// From the modules the renderer already has (Grayscale8, one pixel each, 0
// dark, as encodeModules() makes them). Null for a null image or k < 1.
MarkerValueVector markerValueVector(const QString &code, const QImage &modules,
                                    int pixelsPerModule, const CodeParam &param,
                                    const MarkerCanvas &canvas = MarkerCanvas());
// Encodes `code` itself; null when it cannot be encoded in the style's size.
MarkerValueVector markerValueVector(const QString &code, const CodeParam &param,
                                    const MarkerCanvas &canvas = MarkerCanvas());

// Paints the shapes as they are, anti-aliased text only, onto a painter
// whose coordinates are canvas pixels.
void paintMarkerVector(QPainter &painter, const MarkerStyleVector &style);
void paintMarkerVector(QPainter &painter, const MarkerValueVector &value);

#endif // MARKERVECTOR_H
