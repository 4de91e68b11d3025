// SPDX-License-Identifier: Apache-2.0
#ifndef SITEMAPSINK_H
#define SITEMAPSINK_H

#include "core/output/documentsink.h"
#include "core/label/labelgrid.h"
#include "core/values/placement.h"
#include "core/output/sitemaptable.h"

#include <QJsonObject>

#include <optional>

// A site map file of the markers' placements, as each output before it left
// them: the CSV or JSON table written row by row, or the plan (SVG) or its
// overview (PNG), drawn from all placements at the end.
class SiteMapSink : public DocumentSink
{
public:
    enum class Kind { Csv, Json, Plan, Overview };
    // The name of the table a plan's note on left-out labels points to, asked
    // when the plan is drawn (the table is written by then).
    using TableName = std::function<QString()>;

    SiteMapSink(FileClaims &claims, Kind kind, const QByteArray &pattern, const QString &stem);

    void add(OutputMarker &marker) override;
    void setTableName(TableName name) { tableName = std::move(name); }
    // The label printer of the save's labels: rows of labelled markers get
    // what it prints.
    void setLabels(const LabelGrid &grid) { labels = grid; }
    // The JSON map's head: written when the first marker comes (or at the
    // end), so it may be given after construction.
    void setJsonHeader(const SiteMapTable::JsonHeader &header) { jsonHeader = header; }
    // The documents of the save written by the end, for the JSON map's tail.
    using Files = std::function<QJsonObject()>;
    void setFiles(Files files) { this->files = std::move(files); }

protected:
    bool end(QString *error) override;
    qint64 bytesWritten() const override { return bytes; }

private:
    bool put(const QByteArray &data);
    bool putJsonHead();

    bool draws() const { return kind == Kind::Plan || kind == Kind::Overview; }

    const Kind kind;
    MarkerPlacements planned;   // the plan and the overview only
    TableName tableName;
    std::optional<LabelGrid> labels;
    SiteMapTable::JsonHeader jsonHeader;
    Files files;
    bool headWritten = false;
    qint64 rows = 0;
    qint64 bytes = 0;
};

#endif // SITEMAPSINK_H
