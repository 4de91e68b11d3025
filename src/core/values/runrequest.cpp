// SPDX-License-Identifier: Apache-2.0
#include "core/values/runrequest.h"

#include <QSet>

#include <algorithm>

namespace {

// Answers, for a run request, how many markers it makes, where their values come from, which codes
// come first and how many markers of a set it accounts for. The answers branch on the request's
// mode, and this table holds the fixed facts of each mode. CSV runs stand apart: their values are
// not in the request, so their size is -1, their source is a default one and their markers are
// counted by mode alone.
const RunKind kinds[] = {
    {PlacementMode::GroundSingle, "values", false, "codeinfo:"},
    {PlacementMode::GroundCsv, "csv", false, "codeinfo:"},
    {PlacementMode::GroundGrid, "grid", false, "codeinfo:"},
    {PlacementMode::RackSingle, "values", true, "codeinfo:"},
    {PlacementMode::RackCsv, "csv", true, "codeinfo:"},
    {PlacementMode::RackRow, "rack", true, "codeinfo:"},
    // The cross logs under the oblique codes' label, as it always has.
    {PlacementMode::Cross, "cross", false, "oblique codeinfo:"},
    {PlacementMode::Oblique, "oblique", false, "oblique codeinfo:"},
};
// runKind() returns a reference, so its fallback has to be an object that outlives the call.
const RunKind none{PlacementMode::Unknown, "", false, "codeinfo:"};

// left() and mid() give an empty string when `letters` is too short, so no length check is needed.
QString firstLetter(const RunRequest &r)
{
    return r.letters.left(1);
}

QString secondLetter(const RunRequest &r)
{
    return r.letters.mid(1, 1);
}

// Codes and placements keep the same order and length, one placement for each value.
CodeRun valuesRun(const RunRequest &r)
{
    CodeRun run;
    run.codes = r.values;
    for (const QString &v : r.values)
        run.placements.append(Placement::fromValue(v, r.mode));
    return run;
}

} // namespace

const RunKind &runKind(PlacementMode mode)
{
    for (const RunKind &k : kinds)
        if (k.mode == mode)
            return k;
    return none;
}

qint64 runSize(const RunRequest &r)
{
    switch (r.mode) {
    case PlacementMode::GroundSingle:
    case PlacementMode::RackSingle:
        return r.values.size();
    case PlacementMode::GroundCsv:
    case PlacementMode::RackCsv:
        // Tells a size the request cannot give from the 0 of an empty run.
        return -1;
    case PlacementMode::GroundGrid:
        return stepGridSize(r.grid);
    case PlacementMode::RackRow:
        return rackRowSize(r.rack.count);
    case PlacementMode::Cross:
        return crossCodeCount;
    case PlacementMode::Oblique:
        return obliquePointCount(r.line);
    case PlacementMode::Unknown:
        break;
    }
    return 0;
}

CodeRunSource runSource(const RunRequest &r)
{
    switch (r.mode) {
    case PlacementMode::GroundSingle:
    case PlacementMode::RackSingle:
        return CodeRunSource::fromRun(valuesRun(r));
    case PlacementMode::GroundGrid:
        return CodeRunSource::groundGrid(r.grid, firstLetter(r), secondLetter(r), r.rotation);
    case PlacementMode::RackRow:
        return CodeRunSource::rackRow(r.rack.start, r.rack.count, r.rack.step);
    case PlacementMode::Cross:
        return CodeRunSource::fromRun(crossRun(r.cross.centreX, r.cross.centreY, r.cross.distance,
                                               r.cross.angleDegrees, firstLetter(r), secondLetter(r)));
    case PlacementMode::Oblique:
        return CodeRunSource::oblique(r.line, firstLetter(r), secondLetter(r));
    case PlacementMode::GroundCsv:
    case PlacementMode::RackCsv:
    case PlacementMode::Unknown:
        break;
    }
    return CodeRunSource();
}

QStringList firstCodes(const RunRequest &r, int count)
{
    switch (r.mode) {
    case PlacementMode::GroundGrid:
        // One code whatever `count` says: the start point in the plain format, with r.rotation not
        // applied.
        return {gridCode(CodePoint{r.grid.xStart, r.grid.yStart}, firstLetter(r), secondLetter(r))};
    case PlacementMode::RackRow:
        // The smaller count wins: a row of 2 asked for 3 gives 2 codes.
        return rackRowCodes(r.rack.start, std::min(r.rack.count, count), r.rack.step);
    case PlacementMode::Oblique:
        return {signedLetterCode(CodePoint{r.line.startX, r.line.startY}, firstLetter(r), secondLetter(r))};
    case PlacementMode::GroundSingle:
    case PlacementMode::RackSingle:
        return r.values.mid(0, count);
    case PlacementMode::Cross:
    case PlacementMode::GroundCsv:
    case PlacementMode::RackCsv:
    case PlacementMode::Unknown:
        break;
    }
    return {};
}

qint64 markersFromRun(const RunRequest &r, const MarkerPlacements &set)
{
    if (r.isEmpty())
        return 0;
    const bool rack = runKind(r.mode).rack;
    const auto sameKind = [rack](const MarkerPlacement &p) {
        // Unknown needs its own test: its fallback row has rack false and would otherwise match
        // every ground run.
        return p.mode != PlacementMode::Unknown && runKind(p.mode).rack == rack;
    };
    qint64 count = 0;
    if (r.mode == PlacementMode::GroundCsv || r.mode == PlacementMode::RackCsv) {
        for (const MarkerPlacement &p : set)
            count += p.mode == r.mode;
        return count;
    }
    // More values than the window could ever hold in its set.
    constexpr qint64 largest = 4'000'000;
    const CodeRunSource source = runSource(r);
    // Checked before the values are collected, so a source of 6,000,000 returns -1 without filling
    // the set; it also keeps the size within the int that reserve() takes.
    if (source.size() > largest)
        return -1;
    QSet<QString> values;
    values.reserve(int(source.size()));
    for (qint64 i = 0; i < source.size(); ++i)
        values.insert(source.at(i).value);
    for (const MarkerPlacement &p : set)
        count += sameKind(p) && values.contains(p.value);
    return count;
}
