#ifndef SITEPLAN_H
#define SITEPLAN_H

#include <QByteArray>

#include "placement.h"

// The installer's plan: an SVG drawn to scale (one user unit is one
// millimetre, the page size given in mm) of every marker that has a floor
// position, each a square of the printed marker's size centred on its place
// and turned with its layout, labelled with its value and PDF page, with X
// and Y axes ticked in millimetres and a north arrow (Y up is north). The
// extent is fitted to the markers. Plain SVG 1.1 presentation attributes
// only, so browsers, Inkscape and librsvg show the same.
namespace SitePlan {

// Edge of a printed marker: the PDF page, in millimetres.
constexpr double markerEdgeMm = 60.0;

QByteArray svg(const MarkerPlacements &placements, double markerMm = markerEdgeMm);

// The tick spacing for a span: 1, 2 or 5 times a power of ten, giving
// about `ticks` intervals.
double tickStep(double span, int ticks = 10);

} // namespace SitePlan

#endif // SITEPLAN_H
