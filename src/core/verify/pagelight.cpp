// SPDX-License-Identifier: Apache-2.0
#include "core/verify/pagelight.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PageLight {

namespace {

// One pass of a running maximum (or minimum) of `radius` cells along rows
// (or columns) of a w x h grid.
void slide(std::vector<int> &grid, int w, int h, int radius, bool alongRows, bool maximum)
{
    // Cell i of line l is at l * w + i along rows and at i * w + l along columns, so the same
    // loops serve both directions.
    const int lines = alongRows ? h : w, length = alongRows ? w : h;
    std::vector<int> line(size_t(length), 0), out(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = grid[size_t(alongRows ? l * w + i : i * w + l)];
        for (int i = 0; i < length; ++i) {
            int v = line[size_t(i)];
            // The window is cut off at the grid's ends, and reads `line` while results go to
            // `out`: written in place, a maximum already found would spread on past `radius`.
            for (int j = std::max(0, i - radius); j <= std::min(length - 1, i + radius); ++j)
                v = maximum ? std::max(v, line[size_t(j)]) : std::min(v, line[size_t(j)]);
            out[size_t(i)] = v;
        }
        for (int i = 0; i < length; ++i)
            grid[size_t(alongRows ? l * w + i : i * w + l)] = out[size_t(i)];
    }
}

} // namespace

// Estimates the paper's light on a coarse grid of blocks, closes and softens that grid, then
// divides each pixel by the light interpolated at its place. A null image comes back for null
// input, another format or failed allocation.
QImage flattened(const QImage &grey)
{
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return QImage();
    const int width = grey.width(), height = grey.height();
    const int longSide = std::max(width, height);
    // A long side of 3508 gives blocks of 27 pixels and, below, a radius of ceil(21.65) = 22
    // cells; under 640 pixels the block stays at 4.
    const int block = std::max(4, longSide / 128);
    // Rounded up, so a partial block at the right or bottom edge has its own cell and x / block
    // stays inside the grid.
    const int w = (width + block - 1) / block, h = (height + block - 1) / block;
    // The brightest of each block: paper wherever a block holds any.
    std::vector<int> light(size_t(w) * size_t(h), 0);
    for (int y = 0; y < height; ++y) {
        const uchar *row = grey.constScanLine(y);
        int *cells = light.data() + size_t(y / block) * size_t(w);
        for (int x = 0; x < width; ++x)
            cells[x / block] = std::max(cells[x / block], int(row[x]));
    }
    // Closed over the radius: print smaller than it is filled in with the
    // paper beside it, and the paper's own shape (a shadow's edge) kept.
    const int radius = std::max(1, int(std::ceil(longSide / 6.0 / block)));
    // Both maxima must come before both minima: the other order would wipe out narrow bright paper
    // instead of filling in dark print. A row pass and a column pass together cover a square
    // window.
    slide(light, w, h, radius, true, true);
    slide(light, w, h, radius, false, true);
    slide(light, w, h, radius, true, false);
    slide(light, w, h, radius, false, false);
    // Softened, so block edges leave no steps.
    std::vector<double> smooth(light.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    if (yy < 0 || xx < 0 || yy >= h || xx >= w)
                        continue;
                    s += light[size_t(yy) * size_t(w) + size_t(xx)];
                    ++n;
                }
            // Only neighbours inside the grid count, four at a corner. The floor of 16 keeps the
            // later division from zero and limits how far black areas are brightened.
            smooth[size_t(y) * size_t(w) + size_t(x)] = std::max(16.0, s / n);
        }

    QImage out(width, height, QImage::Format_Grayscale8);
    if (out.isNull())
        return out;
    std::vector<double> rowLight(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Between the blocks' centres, linearly.
        const double gy = std::clamp((y + 0.5) / block - 0.5, 0.0, double(h - 1));
        // On the last row of cells y1 equals y0, so nothing past the grid is read.
        const int y0 = int(gy), y1 = std::min(h - 1, y0 + 1);
        const double fy = gy - y0;
        for (int x = 0; x < width; ++x) {
            const double gx = std::clamp((x + 0.5) / block - 0.5, 0.0, double(w - 1));
            const int x0 = int(gx), x1 = std::min(w - 1, x0 + 1);
            const double fx = gx - x0;
            const double top = smooth[size_t(y0) * size_t(w) + size_t(x0)] * (1 - fx)
                + smooth[size_t(y0) * size_t(w) + size_t(x1)] * fx;
            const double bottom = smooth[size_t(y1) * size_t(w) + size_t(x0)] * (1 - fx)
                + smooth[size_t(y1) * size_t(w) + size_t(x1)] * fx;
            rowLight[size_t(x)] = top * (1 - fy) + bottom * fy;
        }
        const uchar *in = grey.constScanLine(y);
        uchar *o = out.scanLine(y);
        // Adding 0.5 rounds: 90 under a light of 180 becomes 128. A pixel brighter than its
        // softened light would pass 255, so it is capped before the narrowing to uchar.
        for (int x = 0; x < width; ++x)
            o[x] = uchar(std::min(255.0, in[x] * 255.0 / rowLight[size_t(x)] + 0.5));
    }
    return out;
}

} // namespace PageLight
