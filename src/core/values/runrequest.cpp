// SPDX-License-Identifier: Apache-2.0
#include "core/values/runrequest.h"

#include <algorithm>

namespace {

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
const RunKind none{PlacementMode::Unknown, "", false, "codeinfo:"};

QString firstLetter(const RunRequest &r)
{
    return r.letters.left(1);
}

QString secondLetter(const RunRequest &r)
{
    return r.letters.mid(1, 1);
}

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
        return {gridCode(CodePoint{r.grid.xStart, r.grid.yStart}, firstLetter(r), secondLetter(r))};
    case PlacementMode::RackRow:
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
