// SPDX-License-Identifier: Apache-2.0
#ifndef PLANLABELGRID_H
#define PLANLABELGRID_H

#include <QRectF>

#include <cstdint>
#include <vector>

// What is taken of a plan's drawing area, in cells of a fixed size: a box is
// free when none of the cells it touches is taken. Boxes are rounded out to
// whole cells, so two boxes closer than a cell may count as touching. The
// cost of a look or a take is the box's area in cells, never the number of
// boxes taken before, so a plan of 100,000 markers places its labels in
// linear time.
class PlanLabelGrid
{
public:
    // `area` in paper millimetres; nothing outside it is ever free.
    PlanLabelGrid(const QRectF &area, double cellMm);

    bool isFree(const QRectF &box) const;
    void take(const QRectF &box);

private:
    // The cells a box touches, clamped to the grid; false when it leaves the area.
    bool cells(const QRectF &box, int *x0, int *y0, int *x1, int *y1) const;

    QRectF area;
    double cell;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> taken;
};

#endif // PLANLABELGRID_H
