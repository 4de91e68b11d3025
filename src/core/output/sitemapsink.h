#ifndef SITEMAPSINK_H
#define SITEMAPSINK_H

#include "documentsink.h"
#include "placement.h"

// A site map file of the markers' placements, as each output before it left
// them: the CSV or JSON table written row by row, or the plan, drawn from
// all placements at the end.
class SiteMapSink : public DocumentSink
{
public:
    enum class Kind { Csv, Json, Plan };

    SiteMapSink(FileClaims &claims, Kind kind, const QByteArray &pattern, const QString &stem);

    void add(OutputMarker &marker) override;

protected:
    bool end(QString *error) override;
    qint64 bytesWritten() const override { return bytes; }

private:
    bool put(const QByteArray &data);

    const Kind kind;
    MarkerPlacements planned;   // the plan only
    qint64 rows = 0;
    qint64 bytes = 0;
};

#endif // SITEMAPSINK_H
