// SPDX-License-Identifier: Apache-2.0
#include <QImage>

#include "core/style/codeparam.h"
#include "core/render/markerrenderer.h"

// The window icon is a real ground marker, drawn by the program's own renderer
// with the ground defaults and scaled down to the icon's size.
QImage windowIconMarker()
{
    const MarkerResult marker = renderMarker(QStringLiteral("QIRA"), CodeParam::groundDefaults());
    if (!marker.ok())
        return QImage();
    return marker.image.scaled(546, 545, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
