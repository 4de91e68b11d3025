// SPDX-License-Identifier: Apache-2.0
#include "core/output/sitemapsink.h"

#include "core/output/siteoverview.h"
#include "core/output/siteplan.h"
#include "core/output/siteplanlayout.h"
#include "core/output/sitemaptable.h"
#include "core/output/writefailure.h"

#include <QIODevice>

// Writes one site map file, in a way set by its kind. CSV and JSON rows go out as add gets each
// marker, while for the plan and the overview add only collects placements, which end lays out and
// writes as one block. The CSV header goes out on construction, the JSON head with the first
// marker or at the end. All of it passes through put, which keeps the byte count.
SiteMapSink::SiteMapSink(FileClaims &claims, Kind kind, const QByteArray &pattern,
                         const QString &stem)
    : DocumentSink(claims, pattern, stem), kind(kind)
{
    if (kind == Kind::Csv)
        put(SiteMapTable::csvHeader());
}

bool SiteMapSink::putJsonHead()
{
    if (headWritten)
        return true;
    headWritten = true;
    return put(SiteMapTable::jsonHead(jsonHeader));
}

bool SiteMapSink::put(const QByteArray &data)
{
    return write(data, &bytes);
}

void SiteMapSink::add(OutputMarker &marker)
{
    if (!device())
        return;
    switch (kind) {
    case Kind::Csv:
        put(SiteMapTable::csvRow(marker.placement, labels ? &*labels : nullptr));
        break;
    case Kind::Json:
        putJsonHead();
        // The first row is the one without a leading comma, so rows may go up only after this.
        put(SiteMapTable::jsonRow(marker.placement, rows == 0, labels ? &*labels : nullptr));
        break;
    case Kind::Plan:
    case Kind::Overview:
        planned.append(marker.placement);
        break;
    }
    ++rows;
}

bool SiteMapSink::end(QString *error)
{
    bool ok = true;
    if (kind == Kind::Json) {
        // Without markers the head is still due here, so that the tail closes an array that was
        // opened.
        ok = putJsonHead() && put(SiteMapTable::jsonTail(files ? files() : QJsonObject()));
    } else if (draws()) {
        const SitePlanLayout layout =
            SitePlanLayout::make(planned, tableName ? tableName() : QString(), SitePlan::markerEdgeMm);
        QString reason;
        const QByteArray data =
            kind == Kind::Plan ? SitePlan::svg(layout) : SiteOverview::png(layout, &reason);
        if (data.isEmpty()) {
            *error = WriteFailure::text(WriteFailure::WriteFailed, reason);
            planned.clear();
            return false;
        }
        ok = put(data);
    }
    if (!ok)
        *error = report().firstFailure;
    planned.clear();
    return ok && device();
}
