#include "sitemapsink.h"

#include "siteplan.h"
#include "sitemaptable.h"
#include "writefailure.h"

#include <QIODevice>

SiteMapSink::SiteMapSink(FileClaims &claims, Kind kind, const QByteArray &pattern,
                         const QString &stem)
    : DocumentSink(claims, pattern, stem), kind(kind)
{
    if (kind == Kind::Csv)
        put(SiteMapTable::csvHeader());
    else if (kind == Kind::Json)
        put(SiteMapTable::jsonHead());
}

bool SiteMapSink::put(const QByteArray &data)
{
    QIODevice *out = device();
    if (!out)
        return false;
    QString error;
    if (!WriteFailure::writeAll(out, data, &error)) {
        fail(error);
        return false;
    }
    bytes += data.size();
    return true;
}

void SiteMapSink::add(OutputMarker &marker)
{
    if (!device())
        return;
    switch (kind) {
    case Kind::Csv:
        put(SiteMapTable::csvRow(marker.placement));
        break;
    case Kind::Json:
        put(SiteMapTable::jsonRow(marker.placement, rows == 0));
        break;
    case Kind::Plan:
        planned.append(marker.placement);
        break;
    }
    ++rows;
}

bool SiteMapSink::end(QString *error)
{
    const bool ok = kind == Kind::Csv ? true
        : kind == Kind::Json          ? put(SiteMapTable::jsonTail())
                                      : put(SitePlan::svg(planned));
    if (!ok)
        *error = report().firstFailure;
    planned.clear();
    return ok && device();
}
