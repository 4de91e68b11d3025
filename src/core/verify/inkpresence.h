// SPDX-License-Identifier: Apache-2.0
#ifndef INKPRESENCE_H
#define INKPRESENCE_H

#include <QImage>
#include <QPolygonF>

// Whether something is printed in a place: a scratched marker is plainly on
// the page though no reader decodes it, a blank cell is not.
namespace InkPresence {

// Print seen inside `area` (px of `page`, Format_Grayscale8): the darkest
// of it far darker than its lightest, compared as means of small blocks so
// that the grain of a noisy photo on blank paper does not count.
bool seen(const QImage &page, const QPolygonF &area);

} // namespace InkPresence

#endif // INKPRESENCE_H
