// SPDX-License-Identifier: Apache-2.0
#ifndef VECTORSHAPE_H
#define VECTORSHAPE_H

#include <QPainterPath>
#include <QPointF>

// One filled shape, nonzero winding. A glyph keeps its outline about its own
// origin `at`, so a letter that repeats is written alike each time.
struct VectorShape
{
    QPainterPath path;   // relative to `at`
    QPointF at;
    uchar grey = 0;
    bool glyph = false;  // text: the raster smooths its edges, nothing else
};

#endif // VECTORSHAPE_H
