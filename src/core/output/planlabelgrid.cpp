// SPDX-License-Identifier: Apache-2.0
#include "core/output/planlabelgrid.h"

#include <algorithm>
#include <cmath>

PlanLabelGrid::PlanLabelGrid(const QRectF &area, double cellMm)
    : area(area), cell(cellMm)
{
    columns = std::max(1, int(std::ceil(area.width() / cell)));
    rows = std::max(1, int(std::ceil(area.height() / cell)));
    taken.assign(std::size_t(columns) * std::size_t(rows), 0);
}

bool PlanLabelGrid::cells(const QRectF &box, int *x0, int *y0, int *x1, int *y1) const
{
    // A box exactly on the area's edge is inside, whatever the rounding.
    const double e = 1e-6;
    const bool inside = box.left() >= area.left() - e && box.right() <= area.right() + e
        && box.top() >= area.top() - e && box.bottom() <= area.bottom() + e;
    const auto column = [this](double x) {
        return std::clamp(int(std::floor((x - area.left()) / cell)), 0, columns - 1);
    };
    const auto row = [this](double y) {
        return std::clamp(int(std::floor((y - area.top()) / cell)), 0, rows - 1);
    };
    *x0 = column(box.left());
    *x1 = column(box.right());
    *y0 = row(box.top());
    *y1 = row(box.bottom());
    return inside;
}

bool PlanLabelGrid::isFree(const QRectF &box) const
{
    int x0, y0, x1, y1;
    if (!cells(box, &x0, &y0, &x1, &y1))
        return false;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t *line = taken.data() + std::size_t(y) * std::size_t(columns);
        for (int x = x0; x <= x1; ++x)
            if (line[x])
                return false;
    }
    return true;
}

void PlanLabelGrid::take(const QRectF &box)
{
    int x0, y0, x1, y1;
    cells(box, &x0, &y0, &x1, &y1);
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t *line = taken.data() + std::size_t(y) * std::size_t(columns);
        std::fill(line + x0, line + x1 + 1, std::uint8_t(1));
    }
}
