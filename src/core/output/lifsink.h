// SPDX-License-Identifier: Apache-2.0
#ifndef LIFSINK_H
#define LIFSINK_H

#include "core/output/documentsink.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

// What a layout's edges follow: a ground grid's rows and columns. The
// markers' indices are places in the run from `first` on (grid place
// first + index, X outer, Y inner), so neighbours are found from the
// indices alone and nothing but one bit per marker is held.
struct LifGrid
{
    qint64 first = 0;
    qint64 xCount = 0;
    qint64 yCount = 0;
    std::function<QString(qint64 gridPlace)> nodeId;
};

struct LifOptions
{
    QString mapId = QStringLiteral("floor");
    QString vehicleType = QStringLiteral("default");
    QString creator;   // empty: "qira-dmcode <the project's version>"
    std::shared_ptr<const LifGrid> grid;   // none: no edges
};

// The set as a VDA LIF layout: a node per placed marker, written as it
// comes; the grid's edges, both ways between neighbours, at the end.
class LifSink : public DocumentSink
{
public:
    // A marker without a floor position: it gets no node.
    using Unplaced = std::function<void(const MarkerPlacement &)>;

    LifSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
            const QString &setId, const QDateTime &created, const LifOptions &options);

    void add(OutputMarker &marker) override;
    void setUnplacedNotice(Unplaced notice) { unplaced = std::move(notice); }

protected:
    bool end(QString *error) override;
    qint64 bytesWritten() const override { return bytes; }

private:
    bool put(const QByteArray &data);
    bool writeEdges();

    const LifOptions options;
    Unplaced unplaced;
    std::vector<bool> placed;   // by index, with a grid only
    qint64 nodes = 0;
    qint64 bytes = 0;
};

#endif // LIFSINK_H
