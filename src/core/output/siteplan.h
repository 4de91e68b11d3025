// SPDX-License-Identifier: Apache-2.0
#ifndef SITEPLAN_H
#define SITEPLAN_H

#include <QByteArray>
#include <QString>

#include "core/values/placement.h"

class SitePlanLayout;

// The installer's plan as SVG: the layout (SitePlanLayout) drawn with one
// user unit per paper millimetre and the page size in mm, so that printed at
// 100 % it is the floor at the scale it states. Each marker that has a floor
// position is a square turned with its layout, its value and PDF page beside
// it; X and Y axes ticked in metres, a north arrow (Y up is north), a scale
// bar and the scale in the title. Plain SVG 1.1 presentation attributes
// only, so browsers, Inkscape and librsvg (no options) show the same.
namespace SitePlan {

// Edge of a printed marker: the PDF page, in millimetres.
constexpr double markerEdgeMm = 60.0;

QByteArray svg(const SitePlanLayout &layout);
// `tableName` is the site map table a note on left-out labels points to.
QByteArray svg(const MarkerPlacements &placements, const QString &tableName = QString(),
               double markerMm = markerEdgeMm);

} // namespace SitePlan

#endif // SITEPLAN_H
