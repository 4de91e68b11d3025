// SPDX-License-Identifier: Apache-2.0
#ifndef RUNREQUEST_H
#define RUNREQUEST_H

#include <QString>
#include <QStringList>

#include "core/values/coderunsource.h"
#include "core/values/codevalues.h"
#include "core/values/placement.h"

// What one run makes, whoever asks: the window's tabs and the tool's
// arguments give one, the window's command line writes one back as
// arguments, and runSource() makes its values. Its mode names the run kind
// (and, for typed values and CSV files, whether they are ground or rack
// codes); only that kind's inputs are read.
struct RackRow
{
    int start = 0;
    int count = 0;
    int step = 1;
};

struct CrossInputs
{
    int centreX = 0;
    int centreY = 0;
    int distance = 0;
    double angleDegrees = 0;
};

struct RunRequest
{
    PlacementMode mode = PlacementMode::Unknown;   // Unknown: nothing to run
    QStringList values;          // GroundSingle, RackSingle
    QString csvPath;             // GroundCsv, RackCsv
    StepGrid grid;               // GroundGrid
    GridRotation rotation;       // GroundGrid
    RackRow rack;          // RackRow
    CrossInputs cross;           // Cross
    ObliqueLine line;            // Oblique
    QString letters;             // GroundGrid, Cross, Oblique: the two letters

    bool isEmpty() const { return mode == PlacementMode::Unknown; }
};

// The run kinds, each once: how the tool names it, the code kind it makes,
// the label its values are logged under.
struct RunKind
{
    PlacementMode mode;
    const char *cliMode;     // "values", "csv", "grid", "rack", "cross", "oblique"
    bool rack;               // rack codes (--kind rack); ground codes otherwise
    const char *logLabel;    // "codeinfo:", "oblique codeinfo:"
};
const RunKind &runKind(PlacementMode mode);

// How many values the run makes, without making them; -1 for a CSV file,
// which says so only once read.
qint64 runSize(const RunRequest &request);
// The run's values one by one (none for a CSV file: it is read as a file).
CodeRunSource runSource(const RunRequest &request);
// Its first `count` values, to measure the style before the run is made.
QStringList firstCodes(const RunRequest &request, int count = 1);

// How many of a set's markers the run makes again: those carrying one of
// its values and of its code kind; for a CSV file, whose values are known
// only once read, those that came from a CSV file of its kind. -1 when the
// run is too large to hold its values.
qint64 markersFromRun(const RunRequest &request, const MarkerPlacements &set);

#endif // RUNREQUEST_H
