// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERVECTORTEXT_H
#define MARKERVECTORTEXT_H

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include "core/vector/vectorshape.h"

// Glyph outlines of a text placed as QPainter::drawText places it on the
// marker canvas (markerDotsPerMeter), one shape per glyph.

// drawText(box, Qt::AlignCenter, text).
QVector<VectorShape> centredGlyphs(const QString &text, const QFont &font, const QRect &box,
                                   uchar grey);
// drawText(baseline, text).
QVector<VectorShape> baselineGlyphs(const QString &text, const QFont &font,
                                    const QPointF &baseline, uchar grey);

#endif // MARKERVECTORTEXT_H
