// SPDX-License-Identifier: Apache-2.0
#ifndef PAGELIGHT_H
#define PAGELIGHT_H

#include <QImage>

// How much light fell on each part of a page. A phone photo on a dim floor,
// a page in a shadow band or a vignetting lens leaves the paper far darker
// on one side than on the other, so no one threshold parts ink from paper
// everywhere; divided by its paper's light, the page is even again.
namespace PageLight {

// `grey` (Format_Grayscale8) with each pixel divided by the light of the
// paper around it, the paper at 255. The paper's light is the brightest the
// page is within about a sixth of its long side (a marker's disc is
// smaller), so dark print of that size leaves it alone.
QImage flattened(const QImage &grey);

} // namespace PageLight

#endif // PAGELIGHT_H
