// SPDX-License-Identifier: Apache-2.0
#ifndef LIFLAYOUT_H
#define LIFLAYOUT_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

#include "core/values/placement.h"

// A VDA 5050 LIF 1.0.0 layout, written in pieces so that its nodes can be
// streamed as the markers come: head, one node per placed marker, the edges,
// the tail. Joined they are one JSON document with one layout.
namespace LifLayout {

inline const char *const version = "1.0.0";

struct Head
{
    QString projectId;       // the set id, or the file's base name
    QString creator;         // "qira-dmcode <version>"
    QDateTime exported;      // written in UTC
    QString layoutId;
    QString layoutName;
};

QByteArray head(const Head &head);
// The marker as a node: its value as nodeId, its position in metres (the
// site map's exact x_m / y_m text), its heading as theta when it has one.
// Only a marker with a position has a node.
QByteArray node(const MarkerPlacement &placement, const QString &mapId,
                const QString &vehicleType, bool first);
QByteArray edgesStart();
QByteArray edge(const QString &startNodeId, const QString &endNodeId, const QString &vehicleType,
                bool first);
QByteArray tail();

// The heading in radians, counter-clockwise from +x, in [-pi, pi]; none
// when the mode gives none.
std::optional<double> theta(const MarkerPlacement &placement);

// The edge's id: both node ids.
QString edgeId(const QString &startNodeId, const QString &endNodeId);

} // namespace LifLayout

#endif // LIFLAYOUT_H
