// SPDX-License-Identifier: Apache-2.0
#ifndef CODEVALUES_H
#define CODEVALUES_H

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <optional>

#include "core/values/gridformat.h"
#include "core/values/placement.h"

// The code values of the step, cross and oblique modes: plain inputs in, point
// lists and code lists out. Coordinates are whole millimetres held in 64 bits,
// so no run that the inputs allow wraps a coordinate.

using CodePoints = QVector<CodePoint>;

// "1000AB2000", "-100AB2000": x, both letters, y, minus signs kept.
QString gridCode(const CodePoint &point, const QString &first, const QString &second);
// "300MB1500": absolute values; a negative x replaces the first letter by "M",
// a negative y the second. Never carries a minus sign.
QString signedLetterCode(const CodePoint &point, const QString &first, const QString &second);

QStringList gridCodes(const CodePoints &points, const QString &first, const QString &second);
QStringList signedLetterCodes(const CodePoints &points, const QString &first,
                              const QString &second);

// Ground step grid: X outer, Y inner.
struct StepGrid
{
    int xStart = 0;
    int xCount = 0;
    int xStep = 1;
    int yStart = 0;
    int yCount = 0;
    int yStep = 1;
};

// xCount × yCount, or 0 when either count is 0 or less.
qint64 stepGridSize(const StepGrid &grid);
CodePoints stepGridPoints(const StepGrid &grid);

enum class RotationPivot { StartPoint = 1, CentrePoint = 2, CustomPoint = 3 };

// Midpoint of the first and last grid coordinate, truncated toward zero.
CodePoint stepGridCentre(const StepGrid &grid);
CodePoint rotationPivot(const StepGrid &grid, RotationPivot pivot, const CodePoint &custom);

// Counter-clockwise (y up) by `angleDegrees` about `pivot`; each offset is
// truncated toward zero.
CodePoints rotatePointsTruncated(const CodePoints &points, const CodePoint &pivot,
                                 double angleDegrees);

// Rack step row: plain decimal numbers.
qint64 rackRowSize(int count);
QStringList rackRowCodes(int start, int count, int step);

// Centre, below, above, left, right (d apart), turned about the centre by
// `angleDegrees`, rounded to the nearest integer with halves away from zero.
constexpr int crossCodeCount = 5;
CodePoints crossPoints(int centreX, int centreY, int distance, double angleDegrees);

// Codes every `distance` along the line from start to end, end included.
struct ObliqueLine
{
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    int distance = 0;
};

qint64 obliquePointCount(const ObliqueLine &line);
CodePoints obliquePoints(const ObliqueLine &line);
// Point i (0 to obliquePointCount - 1) of obliquePoints, without the list.
CodePoint obliquePoint(const ObliqueLine &line, qint64 i);


// A run's code values in generation order, with one placement for each.
struct CodeRun
{
    QStringList codes;
    MarkerPlacements placements;
};

// How the ground grid is turned before its codes are formed.
struct GridRotation
{
    bool enabled = false;
    double angleDegrees = 0.0;
    RotationPivot pivot = RotationPivot::StartPoint;
    CodePoint custom;
};

// The ground step grid: gridCodes of the points, or, when the rotation is on
// with a non-zero angle, signedLetterCodes of the rotated points. Each
// placement holds the point as placed and the angle it was turned by (0 for
// an unturned grid). `unrotatedCodes`, when given, receives the plain codes
// of a turned grid (empty otherwise).
CodeRun groundGridRun(const StepGrid &grid, const QString &first, const QString &second,
                      const GridRotation &rotation, QStringList *unrotatedCodes = nullptr);
// rackRowCodes, each placement holding its row value as x.
CodeRun rackRowRun(int start, int count, int step);
// signedLetterCodes of crossPoints, each placement holding its point and the angle.
CodeRun crossRun(int centreX, int centreY, int distance, double angleDegrees,
                 const QString &first, const QString &second);
// signedLetterCodes of obliquePoints, each placement holding its point.
CodeRun obliqueRun(const ObliqueLine &line, const QString &first, const QString &second);

#endif // CODEVALUES_H
