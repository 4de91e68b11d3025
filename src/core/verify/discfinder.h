// SPDX-License-Identifier: Apache-2.0
#ifndef DISCFINDER_H
#define DISCFINDER_H

#include <QImage>
#include <QPointF>
#include <QVector>

// Every marker has its big circle: a solid disc, dark on a light ground or
// light on a dark one, with the symbol inside. Readers miss symbols on a
// page that holds many, but find them in a crop around one disc, so the
// discs are found first, on a small copy of the page.
struct FoundDisc
{
    QPointF center;          // px of the page given
    double diameter = 0;     // of a circle of the same area
    double axisRatio = 1;    // short axis over long: below 1 seen at an angle
};

namespace DiscFinder {

// Discs of at least `minDiameter` px (of the page given), largest first,
// round or seen at an angle (ellipses), found on the page as it is and on
// the page divided by its paper's light (shadows, light falling off).
// `page` is Format_Grayscale8.
QVector<FoundDisc> find(const QImage &page, double minDiameter);

// `page` reduced by a whole `factor` (the mean of each factor x factor block).
QImage reduced(const QImage &page, int factor);

} // namespace DiscFinder

#endif // DISCFINDER_H
