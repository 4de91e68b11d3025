// SPDX-License-Identifier: Apache-2.0
// The site map reader (CSV and JSON) and the value-list reader on any bytes.
// A map that reads is written again as the save writes it and must read back
// to the same markers and set ids.
#include "fuzzinput.h"

#include "core/style/codeparam.h"
#include "core/verify/expectedset.h"
#include "core/values/placement.h"
#include "core/output/sitemaptable.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "site map reader broke its promise: %s %s\n", what,
                 detail.toUtf8().constData());
    std::abort();
}

QString described(const ExpectedMarker &m)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(m.value)
        .arg(m.encodeFormat)
        .arg(m.moduleSize)
        .arg(m.sheet)
        .arg(m.cell);
}

// What the save would record for the set: one placement per marker, every
// set id of the map given to the markers in turn.
MarkerPlacements asSaved(const ExpectedSet &set)
{
    MarkerPlacements placements;
    const QStringList &ids = set.setIds();
    for (int i = 0; i < set.size(); ++i) {
        const ExpectedMarker &m = set.markers().at(i);
        MarkerPlacement p = Placement::fromValue(m.value, PlacementMode::GroundCsv);
        p.symbolSize = Placement::symbolSizeText(m.encodeFormat);
        p.moduleSizeMm = m.moduleSize;
        if (m.sheet > 0)
            p.sheet = m.sheet;
        if (m.cell > 0)
            p.cell = m.cell;
        if (!ids.isEmpty())
            p.setId = ids.at(i < ids.size() ? i : ids.size() - 1);
        placements << p;
    }
    return placements;
}

// Text that survives UTF-8 unchanged; a lone surrogate from a UTF-16 file does not.
bool utf8Clean(const ExpectedSet &set)
{
    for (const ExpectedMarker &m : set.markers()) {
        if (QString::fromUtf8(m.value.toUtf8()) != m.value)
            return false;
    }
    return true;
}

void readBack(const ExpectedSet &set, const QByteArray &written, FuzzInputFile &file, const char *kind)
{
    ExpectedSet again;
    QString error;
    if (!ExpectedSet::fromMapFile(file.hold(written), &again, &error))
        broken(kind, QStringLiteral("map as saved refused: ") + error);
    if (again.size() != set.size())
        broken(kind, QStringLiteral("marker count changed"));
    for (int i = 0; i < set.size(); ++i) {
        if (described(again.markers().at(i)) != described(set.markers().at(i)))
            broken(kind, described(set.markers().at(i)) + QStringLiteral(" -> ")
                             + described(again.markers().at(i)));
    }
    if (again.setIds() != set.setIds())
        broken(kind, QStringLiteral("set ids changed: ") + set.setIds().join(QLatin1Char(' '))
                         + QStringLiteral(" -> ") + again.setIds().join(QLatin1Char(' ')));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzQtSetup(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzInputFile input;
    static FuzzInputFile saved;
    const QString path = input.hold(data, size);

    ExpectedSet set;
    QString error;
    if (ExpectedSet::fromMapFile(path, &set, &error)) {
        if (set.isEmpty())
            broken("map read with no markers");
        for (int i = 0; i < set.size(); ++i) {
            const int first = set.indexOf(set.markers().at(i).value);
            if (first < 0 || first > i)
                broken("indexOf misses a marker");
        }
        if (utf8Clean(set)) {
            const MarkerPlacements placements = asSaved(set);
            readBack(set, SiteMapTable::csv(placements), saved, "csv");
            readBack(set, SiteMapTable::json(placements), saved, "json");
        }
    } else if (error.isEmpty()) {
        broken("map refused without a reason");
    }

    ExpectedSet values;
    error.clear();
    if (ExpectedSet::fromValueFile(path, CodeParam::groundDefaults(), &values, &error)) {
        if (values.isEmpty())
            broken("value list read with no markers");
    } else if (error.isEmpty()) {
        broken("value list refused without a reason");
    }
    return 0;
}
