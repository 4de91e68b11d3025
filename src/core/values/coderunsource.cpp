// SPDX-License-Identifier: Apache-2.0
#include "core/values/coderunsource.h"

#include <memory>

// Builds runs as a count and a function that computes the placement for one index. Indexes must
// lie in 0 to size() - 1, as at() passes them on unchecked. The functions capture their inputs by
// value, so a source may outlive the arguments it was made from. A listed run is looked up, while
// grids, lines and rack rows are computed afresh on each call, in whatever order the caller asks.
CodeRunSource CodeRunSource::fromRun(const CodeRun &run)
{
    CodeRunSource source;
    source.count = run.codes.size();
    // Copies of the source share this one list, since copying the function copies just the
    // pointer.
    auto held = std::make_shared<const CodeRun>(run);
    source.make = [held](qint64 i) {
        // The placements may be fewer than the codes; a code without one gets a default placement.
        // The value is taken from the codes in both cases.
        MarkerPlacement p = i < held->placements.size() ? held->placements.at(int(i))
                                                        : MarkerPlacement();
        p.value = held->codes.at(int(i));
        return p;
    };
    return source;
}

CodeRunSource CodeRunSource::groundGrid(const StepGrid &grid, const QString &first,
                                        const QString &second, const GridRotation &rotation)
{
    CodeRunSource source;
    source.count = stepGridSize(grid);
    const bool turned = rotation.enabled && rotation.angleDegrees != 0.0 && source.count > 0;
    const CodePoint pivot = rotationPivot(grid, rotation.pivot, rotation.custom);
    source.make = [=](qint64 i) {
        // X outer, Y inner, as stepGridPoints lays the grid out.
        const qint64 column = i / grid.yCount;
        const qint64 row = i % grid.yCount;
        const CodePoint point{grid.xStart + column * grid.xStep, grid.yStart + row * grid.yStep};
        MarkerPlacement p;
        p.mode = PlacementMode::GroundGrid;
        if (turned) {
            // Each point is rotated independently of the others, so a list of one gives the same
            // result as rotating the whole grid.
            const CodePoint placed =
                rotatePointsTruncated(CodePoints{point}, pivot, rotation.angleDegrees).first();
            p.value = signedLetterCode(placed, first, second);
            p.xMm = placed.x;
            p.yMm = placed.y;
            p.angleDeg = rotation.angleDegrees;
        } else {
            p.value = gridCode(point, first, second);
            p.xMm = point.x;
            p.yMm = point.y;
            p.angleDeg = 0.0;
        }
        return p;
    };
    return source;
}

CodeRunSource CodeRunSource::oblique(const ObliqueLine &line, const QString &first, const QString &second)
{
    CodeRunSource source;
    source.count = obliquePointCount(line);
    source.make = [line, first, second](qint64 i) {
        const CodePoint point = obliquePoint(line, i);
        MarkerPlacement p;
        p.mode = PlacementMode::Oblique;
        p.xMm = point.x;
        p.yMm = point.y;
        p.value = signedLetterCode(point, first, second);
        return p;
    };
    return source;
}

CodeRunSource CodeRunSource::rackRow(int start, int count, int step)
{
    CodeRunSource source;
    source.count = rackRowSize(count);
    source.make = [start, step](qint64 i) {
        MarkerPlacement p;
        p.mode = PlacementMode::RackRow;
        // The 64-bit `i` widens the product before it can overflow. The code on the next line is
        // this coordinate as text, so xMm must be set first.
        p.xMm = qint64(start) + i * step;
        p.value = QString::number(*p.xMm);
        return p;
    };
    return source;
}
