// SPDX-License-Identifier: Apache-2.0
#ifndef REFERENCEMARKER_H
#define REFERENCEMARKER_H

#include <QImage>
#include <QString>

#include "core/style/codeparam.h"
#include "core/render/markercomposer.h"

// The marker as it was drawn before the grey canvas: one RGB888 canvas painted
// inverted, every part drawn for every marker, then flipped. Kept unchanged
// so tests can hold the renderer to exactly these pixels.
QImage referenceMarker(const QString &code, const QImage &symbol, const CodeParam &param,
                       const MarkerCanvas &canvas);

#endif // REFERENCEMARKER_H
