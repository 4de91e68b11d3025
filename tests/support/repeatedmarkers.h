// SPDX-License-Identifier: Apache-2.0
#ifndef REPEATEDMARKERS_H
#define REPEATEDMARKERS_H

#include <QStringList>

#include "core/style/codeparam.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "testfiles.h"

// A few distinct rendered markers, repeated: rendering is the slow part.
// Marker i shows gridTestCode(i % distinct).
inline MarkerImageList repeatedMarkers(int count, int distinct = 4)
{
    MarkerImageList rendered;
    for (int i = 0; i < qMin(count, distinct); ++i)
        rendered.append(renderMarker(gridTestCode(i), CodeParam::groundDefaults()).image);
    MarkerImageList set;
    for (int i = 0; i < count; ++i)
        set.append(rendered.entry(i % rendered.size()));
    return set;
}

// Their values.
inline QStringList repeatedValues(int count, int distinct = 4)
{
    QStringList v;
    for (int i = 0; i < count; ++i)
        v << gridTestCode(i % distinct);
    return v;
}

#endif // REPEATEDMARKERS_H
