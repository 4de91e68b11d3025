// SPDX-License-Identifier: Apache-2.0
#include "core/verify/inkpresence.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace InkPresence {

// Averages the blocks whose centre lies in the polygon, then compares a near-darkest with a
// near-lightest mean.
bool seen(const QImage &page, const QPolygonF &area)
{
    if (page.isNull() || page.format() != QImage::Format_Grayscale8 || area.size() < 3)
        return false;
    // Clipping to the page keeps the pixel reads below inside the image.
    const QRect box = area.boundingRect().toAlignedRect().intersected(page.rect());
    if (box.width() < 4 || box.height() < 4)
        return false;
    // About 24 blocks across the shorter side: 100 px gives blocks of 4 px, anything under 48 px
    // single pixels.
    const int block = std::max(1, std::min(box.width(), box.height()) / 24);
    std::vector<double> means;
    for (int by = box.top(); by + block <= box.bottom() + 1; by += block)
        for (int bx = box.left(); bx + block <= box.right() + 1; bx += block) {
            if (!area.containsPoint(QPointF(bx + block / 2.0, by + block / 2.0), Qt::OddEvenFill))
                continue;
            int sum = 0;
            for (int y = by; y < by + block; ++y) {
                const uchar *row = page.constScanLine(y);
                for (int x = bx; x < bx + block; ++x)
                    sum += row[x];
            }
            means.push_back(double(sum) / (block * block));
        }
    if (means.size() < 16)
        return false;
    std::sort(means.begin(), means.end());
    // Skips a twentieth at each end: of 100 means, indexes 5 and 94.
    const double dark = means[means.size() / 20], light = means[means.size() - 1 - means.size() / 20];
    // At light 200 the gap must exceed 70; at 100, the floor of 40 applies.
    return light - dark > std::max(40.0, 0.35 * light);
}

} // namespace InkPresence
