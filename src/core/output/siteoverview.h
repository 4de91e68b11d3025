// SPDX-License-Identifier: Apache-2.0
#ifndef SITEOVERVIEW_H
#define SITEOVERVIEW_H

#include <QByteArray>
#include <QImage>
#include <QString>

class SitePlanLayout;

// The plan as one picture: the same layout as the SVG plan painted on a grey
// image of at most maxSidePx on its long side (and no finer than maxDpi), its
// resolution stated in the PNG (pHYs), so that printed at that resolution
// it too is the floor at the plan's 1:N. Its pixel pitch is a whole number
// of dots per metre. The drawing fits A1, so a text of 2 mm is at least
// 9 px high in it: every label of the plan is legible.
namespace SiteOverview {

constexpr int maxSidePx = 4096;
constexpr double maxDpi = 300.0;

// The resolution for a drawing of the given paper size: pixels a paper
// millimetre, a whole number per metre.
double pixelsPerMm(const QSizeF &paperMm);

// Grayscale8, its dots per metre set.
QImage image(const SitePlanLayout &layout);
// That image as PNG; empty, with the image writer's reason, when it cannot be made.
QByteArray png(const SitePlanLayout &layout, QString *error = nullptr);

} // namespace SiteOverview

#endif // SITEOVERVIEW_H
