// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERSET_H
#define MARKERSET_H

#include <QImage>
#include <QList>

#include "core/render/markerimagelist.h"

// A code image set holding `images`, packed as the window packs its markers.
inline MarkerImageList markerSet(const QList<QImage> &images)
{
    MarkerImageList set;
    for (const QImage &image : images)
        set.append(image);
    return set;
}

#endif // MARKERSET_H
