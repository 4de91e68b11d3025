// SPDX-License-Identifier: Apache-2.0
#include "core/values/codevalues.h"

#include <cmath>
#include <limits>

#include <QRegularExpression>

#include "core/values/wideint.h"

namespace {

constexpr double pi = 3.141592653589793;

// Absolute value without the overflow of -INT64_MIN.
quint64 magnitude(qint64 v)
{
    // Unsigned subtraction wraps by definition, so -2^63 gives 2^63, which a signed negation could
    // not hold.
    return v < 0 ? 0u - static_cast<quint64>(v) : static_cast<quint64>(v);
}

// Truncation toward zero; saturates instead of overflowing far outside any
// grid the window can ask for.
qint64 truncated(double v)
{
    // 2^63 is exact as a double while the largest qint64 is not, so the bounds are compared
    // against the power of two and equality already saturates.
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (v >= limit)
        return std::numeric_limits<qint64>::max();
    if (v <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

qint64 saturatedAdd(qint64 a, qint64 b)
{
    // The limit is moved to the other side of the comparison, so the test itself cannot overflow;
    // a + b is formed only once it is known to fit.
    if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
        return std::numeric_limits<qint64>::max();
    if (b < 0 && a < std::numeric_limits<qint64>::min() - b)
        return std::numeric_limits<qint64>::min();
    return a + b;
}

// Last coordinate of a stepped run of `count` values (count > 0).
qint64 lastValue(int start, int count, int step)
{
    // Widened before multiplying. Start 10, count 4 and step 5 give 25.
    return qint64(start) + qint64(count - 1) * step;
}

// Truncated length L of the line (Q > 0) and the number of gaps n.
struct ObliqueSpan
{
    qint64 length = 0;
    qint64 gaps = 0;
};

ObliqueSpan obliqueSpan(const ObliqueLine &line)
{
    // Widened before subtracting, because two int coordinates can lie almost 2^32 apart.
    const qint64 dx = qint64(line.endX) - line.startX;
    const qint64 dy = qint64(line.endY) - line.startY;
    ObliqueSpan span;
    // The fraction is cut off: offsets of 10 and 10 give length 14, not 14.14. Distinct whole
    // points are at least 1 apart, so the length is never 0 for them.
    span.length = static_cast<qint64>(std::sqrt(sumOfSquares(magnitude(dx), magnitude(dy))));
    // Division rounded up, so the last gap may be shorter than the others: length 14 at distance 5
    // gives 18 / 5 = 3 gaps. The distance must be positive, which callers settle before they get
    // here.
    span.gaps = (span.length + line.distance - 1) / line.distance;
    return span;
}

// R(i × D × d) of the point list: i × D × d / L rounded, exact halves away from
// zero, mirrored for negative offsets. k = i × D is below L, so the quotient
// stays below |d| + 1 while the product needs up to 128 bits.
qint64 roundedOffset(qint64 k, qint64 delta, qint64 length)
{
    // Adding half the length before dividing rounds to nearest. For k = 5, delta = -10 and length
    // 14 this is (50 + 7) / 14 = 4, and the sign put back below makes it -4.
    const quint64 q = mulAddDiv(static_cast<quint64>(k), magnitude(delta),
                                static_cast<quint64>(length / 2),
                                static_cast<quint64>(length));
    return delta < 0 ? -static_cast<qint64>(q) : static_cast<qint64>(q);
}

} // namespace

QString gridCode(const CodePoint &point, const QString &first, const QString &second)
{
    // Both letters stand between the numbers and y keeps its minus sign: 100 and -50 with "X" and
    // "Y" give "100XY-50".
    return QString::number(point.x) + first + second + QString::number(point.y);
}

QString signedLetterCode(const CodePoint &point, const QString &first, const QString &second)
{
    // M takes the place of the letter of a negative coordinate, and the number itself loses its
    // sign: -100 and 50 with "X" and "Y" give "100MY50". Zero counts as positive.
    const QString m = QStringLiteral("M");
    return QString::number(magnitude(point.x)) + (point.x < 0 ? m : first)
           + (point.y < 0 ? m : second) + QString::number(magnitude(point.y));
}

QStringList gridCodes(const CodePoints &points, const QString &first, const QString &second)
{
    QStringList codes;
    codes.reserve(points.size());
    for (const CodePoint &p : points)
        codes.append(gridCode(p, first, second));
    return codes;
}

QStringList signedLetterCodes(const CodePoints &points, const QString &first,
                              const QString &second)
{
    QStringList codes;
    codes.reserve(points.size());
    for (const CodePoint &p : points)
        codes.append(signedLetterCode(p, first, second));
    return codes;
}

qint64 stepGridSize(const StepGrid &grid)
{
    // Tested before multiplying, since two negative counts would otherwise give a positive size.
    if (grid.xCount <= 0 || grid.yCount <= 0)
        return 0;
    return qint64(grid.xCount) * grid.yCount;
}

CodePoints stepGridPoints(const StepGrid &grid)
{
    CodePoints points;
    const qint64 size = stepGridSize(grid);
    if (size == 0)
        return points;
    points.reserve(int(qMin<qint64>(size, std::numeric_limits<int>::max())));
    // Point (i, j) lands at index i * yCount + j. CodeRunSource::groundGrid inverts exactly this
    // order, so the two must change together.
    for (int i = 0; i < grid.xCount; ++i) {
        const qint64 x = grid.xStart + qint64(i) * grid.xStep;
        for (int j = 0; j < grid.yCount; ++j)
            points.append({x, grid.yStart + qint64(j) * grid.yStep});
    }
    return points;
}

// Midpoint between the first and last grid point, which need not be a grid point itself. Start 0,
// count 4 and step 5 give (0 + 15) / 2 = 7; the halving cuts toward zero.
CodePoint stepGridCentre(const StepGrid &grid)
{
    // Both sums stay far inside 64 bits: at most 2^31 + 2^31 × 2^31 in size.
    return {(qint64(grid.xStart) + lastValue(grid.xStart, grid.xCount, grid.xStep)) / 2,
            (qint64(grid.yStart) + lastValue(grid.yStart, grid.yCount, grid.yStep)) / 2};
}

CodePoint rotationPivot(const StepGrid &grid, RotationPivot pivot, const CodePoint &custom)
{
    // StartPoint leaves the switch for the shared return below, and so would a value that matches
    // no case.
    switch (pivot) {
    case RotationPivot::CentrePoint:
        return stepGridCentre(grid);
    case RotationPivot::CustomPoint:
        return custom;
    case RotationPivot::StartPoint:
        break;
    }
    return {grid.xStart, grid.yStart};
}

CodePoints rotatePointsTruncated(const CodePoints &points, const CodePoint &pivot,
                                 double angleDegrees)
{
    const double theta = angleDegrees * pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    CodePoints rotated;
    rotated.reserve(points.size());
    for (const CodePoint &p : points) {
        const double dx = static_cast<double>(p.x - pivot.x);
        const double dy = static_cast<double>(p.y - pivot.y);
        const double cdx = c * dx, sdy = s * dy, sdx = s * dx, cdy = c * dy;
        // The offset is truncated before the pivot is added, so it shrinks toward the pivot on
        // both sides. An offset of -7.07 from pivot 100 gives 93, while truncating the sum 92.93
        // would give 92. Codes are made from these coordinates, so swapping the steps changes
        // them.
        rotated.append({saturatedAdd(pivot.x, truncated(cdx - sdy)),
                        saturatedAdd(pivot.y, truncated(sdx + cdy))});
    }
    return rotated;
}

qint64 rackRowSize(int count)
{
    return count > 0 ? count : 0;
}

QStringList rackRowCodes(int start, int count, int step)
{
    QStringList codes;
    // rackRowSize turns a negative count into 0 here, and the loop then adds nothing.
    codes.reserve(int(rackRowSize(count)));
    for (int i = 0; i < count; ++i)
        codes.append(QString::number(qint64(start) + qint64(i) * step));
    return codes;
}

CodePoints crossPoints(int centreX, int centreY, int distance, double angleDegrees)
{
    // Widened first, so adding or subtracting the distance cannot overflow an int.
    const qint64 cx = centreX, cy = centreY, d = distance;
    // The order decides which code comes at which index: the centre, then the arms at y - d, y +
    // d, x - d and x + d. The centre has offset 0 and stays put at any angle.
    const CodePoint arms[crossCodeCount] = {
        {cx, cy}, {cx, cy - d}, {cx, cy + d}, {cx - d, cy}, {cx + d, cy}};
    // Same turning direction as the grid rotation, but here the finished coordinate is rounded to
    // nearest. With centre (100, 100), distance 10 and 45 degrees, the arm at y - d moves to
    // (107.07, 92.93) and becomes (107, 93).
    const double theta = angleDegrees * pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    CodePoints turned;
    turned.reserve(crossCodeCount);
    for (const CodePoint &p : arms) {
        const double dx = static_cast<double>(p.x - cx);
        const double dy = static_cast<double>(p.y - cy);
        const double cdx = c * dx, sdy = s * dy, cdy = c * dy, sdx = s * dx;
        // std::round: halves away from zero; -0.0 becomes 0.
        turned.append({static_cast<qint64>(std::round(static_cast<double>(cx) + (cdx - sdy))),
                       static_cast<qint64>(std::round(static_cast<double>(cy) + (cdy + sdx)))});
    }
    return turned;
}

qint64 obliquePointCount(const ObliqueLine &line)
{
    const bool samePoint = line.startX == line.endX && line.startY == line.endY;
    // A line without length has one point whatever the distance. A real line with a distance of 0
    // or less has just its two ends, and returning here keeps obliqueSpan from dividing by 0.
    if (line.distance <= 0 || samePoint)
        return samePoint ? 1 : 2;
    return obliqueSpan(line).gaps + 1;
}

CodePoint obliquePoint(const ObliqueLine &line, qint64 i)
{
    const CodePoint start{line.startX, line.startY};
    const CodePoint end{line.endX, line.endY};
    // Indexes before the start are pinned to the start, and those past the end to the end below.
    if (i <= 0 || start == end)
        return start;
    // The end is returned as given, because the last gap may be short. This also catches a
    // distance of 0 or less: such a line has two points, so index 1 already stops here and
    // obliqueSpan below sees a positive distance.
    if (i >= obliquePointCount(line) - 1)
        return end;
    const ObliqueSpan span = obliqueSpan(line);
    // `i` is at most gaps - 1 here, so k stays below the length: with length 14 and distance 5 it
    // is 5 or 10.
    const qint64 k = i * line.distance;
    return {start.x + roundedOffset(k, qint64(end.x) - start.x, span.length),
            start.y + roundedOffset(k, qint64(end.y) - start.y, span.length)};
}

CodePoints obliquePoints(const ObliqueLine &line)
{
    const CodePoint start{line.startX, line.startY};
    const CodePoint end{line.endX, line.endY};
    CodePoints points{start};
    if (start == end)
        return points;
    // Must come before obliqueSpan, which divides by the distance.
    if (line.distance <= 0) {
        points.append(end);
        return points;
    }

    const qint64 dx = end.x - start.x;
    const qint64 dy = end.y - start.y;
    const ObliqueSpan span = obliqueSpan(line);
    points.reserve(int(qMin<qint64>(span.gaps + 1, std::numeric_limits<int>::max())));
    // Computes the inner points only; start and end are added exactly as given. From (0, 0) to
    // (10, 10) at distance 5 the list is (0, 0), (4, 4), (7, 7), (10, 10). obliquePoint uses the
    // same formula, so index i means the same point in both.
    for (qint64 i = 1; i < span.gaps; ++i) {
        const qint64 k = i * line.distance;
        points.append({start.x + roundedOffset(k, dx, span.length),
                       start.y + roundedOffset(k, dy, span.length)});
    }
    points.append(end);
    return points;
}

namespace {

// Pairs codes with points by index, so `codes` needs at least one entry per point. An empty
// `angle` leaves the placement's angle unset.
CodeRun pointRun(const CodePoints &points, const QStringList &codes, PlacementMode mode,
                 std::optional<double> angle)
{
    CodeRun run;
    run.codes = codes;
    run.placements.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        MarkerPlacement p;
        p.value = codes.at(i);
        p.mode = mode;
        p.xMm = points.at(i).x;
        p.yMm = points.at(i).y;
        p.angleDeg = angle;
        run.placements.append(p);
    }
    return run;
}

} // namespace

CodeRun groundGridRun(const StepGrid &grid, const QString &first, const QString &second,
                      const GridRotation &rotation, QStringList *unrotatedCodes)
{
    const CodePoints points = stepGridPoints(grid);
    // Cleared before the rotation test, so a caller reusing its list finds it empty when the grid
    // was not turned.
    if (unrotatedCodes)
        unrotatedCodes->clear();
    // An empty grid has no pivot; angle 0 leaves the plain codes in place.
    if (rotation.enabled && rotation.angleDegrees != 0.0 && !points.isEmpty()) {
        const CodePoint pivot = rotationPivot(grid, rotation.pivot, rotation.custom);
        const CodePoints turned = rotatePointsTruncated(points, pivot, rotation.angleDegrees);
        // The plain codes come from the points before rotation, index for index with the turned
        // ones. The run itself switches to signed letter codes of the turned points.
        if (unrotatedCodes)
            *unrotatedCodes = gridCodes(points, first, second);
        return pointRun(turned, signedLetterCodes(turned, first, second),
                        PlacementMode::GroundGrid, rotation.angleDegrees);
    }
    // An unturned grid records angle 0.0 and not an unset one.
    return pointRun(points, gridCodes(points, first, second), PlacementMode::GroundGrid, 0.0);
}

CodeRun rackRowRun(int start, int count, int step)
{
    CodeRun run;
    run.codes = rackRowCodes(start, count, step);
    run.placements.reserve(run.codes.size());
    for (int i = 0; i < run.codes.size(); ++i) {
        MarkerPlacement p;
        p.value = run.codes.at(i);
        p.mode = PlacementMode::RackRow;
        // Same formula as rackRowCodes, so the coordinate and its code agree; y and angle are not
        // set.
        p.xMm = qint64(start) + qint64(i) * step;
        run.placements.append(p);
    }
    return run;
}

CodeRun crossRun(int centreX, int centreY, int distance, double angleDegrees,
                 const QString &first, const QString &second)
{
    // The angle is recorded even when it is 0, and the codes use the signed letter form at every
    // angle, unlike those of an unturned grid.
    const CodePoints points = crossPoints(centreX, centreY, distance, angleDegrees);
    return pointRun(points, signedLetterCodes(points, first, second), PlacementMode::Cross,
                    angleDegrees);
}

CodeRun obliqueRun(const ObliqueLine &line, const QString &first, const QString &second)
{
    // Builds the whole list, so memory grows with the number of points; CodeRunSource::oblique
    // makes the same values singly.
    const CodePoints points = obliquePoints(line);
    return pointRun(points, signedLetterCodes(points, first, second), PlacementMode::Oblique,
                    std::nullopt);
}
