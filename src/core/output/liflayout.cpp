// SPDX-License-Identifier: Apache-2.0
#include "core/output/liflayout.h"

#include "core/output/sitemaptable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace LifLayout {

namespace {

// Builds the text of a LIF JSON document by hand, in pieces that a caller joins in order: head,
// nodes, edgesStart, edges, tail. No state is kept between calls, so the caller says through
// `first` whether a comma is due, and a bracket opened by one piece is closed by a later one.
// Strings pass through text() for escaping, while theta() and edgeId() derive values that node()
// and edge() write.
constexpr double pi = 3.141592653589793;

// A JSON string, escaped as QJsonDocument escapes it.
QByteArray text(const QString &s)
{
    // Plain printable ASCII needs no escape: the common case, taken fast.
    const bool plain = std::all_of(s.begin(), s.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"') && c != QLatin1Char('\\');
    });
    if (plain)
        return '"' + s.toLatin1() + '"';
    // QJsonDocument holds only an array or an object, so the string is wrapped in a one-element
    // array and the two brackets are cut off: ["a\"b"] becomes "a\"b". This needs the compact
    // form, which adds no white space around them.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Shortest text that reads back as the same double, as the site map writes it.
QByteArray number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

} // namespace

QByteArray head(const Head &h)
{
    QByteArray out;
    out += "{\n  \"metaInformation\": {\n    \"projectIdentification\": " + text(h.projectId);
    out += ",\n    \"creator\": " + text(h.creator);
    out += ",\n    \"exportTimestamp\": "
        + text(h.exported.toUTC().toString(Qt::ISODate));
    out += ",\n    \"lifVersion\": \"" + QByteArray(version) + "\"\n  },\n";
    out += "  \"layouts\": [\n    {\n      \"layoutId\": " + text(h.layoutId);
    out += ",\n      \"layoutName\": " + text(h.layoutName);
    out += ",\n      \"layoutVersion\": \"1\",\n      \"nodes\": [";
    return out;
}

QByteArray node(const MarkerPlacement &p, const QString &mapId, const QString &vehicleType,
                bool first)
{
    // The empty result carries no comma either, so a caller must not count it as the first node.
    if (!p.hasPosition())
        return QByteArray();
    QByteArray out = first ? "\n" : ",\n";
    out += "        {\"nodeId\": " + text(p.value) + ", \"mapId\": " + text(mapId);
    out += ", \"nodePosition\": {\"x\": " + SiteMapTable::metresText(*p.xMm).toLatin1()
        + ", \"y\": " + SiteMapTable::metresText(*p.yMm).toLatin1() + "}";
    out += ", \"vehicleTypeNodeProperties\": [{\"vehicleTypeId\": " + text(vehicleType);
    // A missing heading leaves the key out, which keeps it distinct from a heading of 0.
    if (const std::optional<double> t = theta(p))
        out += ", \"theta\": " + number(*t);
    out += "}]}";
    return out;
}

QByteArray edgesStart()
{
    // Closes the nodes array that head() opened, so it is needed even when no node or edge is
    // written.
    return "\n      ],\n      \"edges\": [";
}

QByteArray edge(const QString &startNodeId, const QString &endNodeId, const QString &vehicleType,
                bool first)
{
    QByteArray out = first ? "\n" : ",\n";
    out += "        {\"edgeId\": " + text(edgeId(startNodeId, endNodeId));
    out += ", \"startNodeId\": " + text(startNodeId) + ", \"endNodeId\": " + text(endNodeId);
    out += ", \"vehicleTypeEdgeProperties\": [{\"vehicleTypeId\": " + text(vehicleType)
        + ", \"rotationAllowed\": true}]}";
    return out;
}

QByteArray tail()
{
    return "\n      ],\n      \"stations\": []\n    }\n  ]\n}\n";
}

std::optional<double> theta(const MarkerPlacement &p)
{
    // NaN and infinity have no JSON number, so they count as no heading.
    if (!p.angleDeg || !std::isfinite(*p.angleDeg))
        return std::nullopt;
    // The remainder is exact, so an angle already within ±180° gives the
    // site map's theta_rad to the bit.
    const double degrees = std::remainder(*p.angleDeg, 360.0);
    // 270° becomes -90° and so -pi/2; 540° becomes -180° and so -pi. The clamp keeps rounding from
    // passing the ends of the range.
    return std::clamp(degrees * pi / 180.0, -pi, pi);
}

QString edgeId(const QString &startNodeId, const QString &endNodeId)
{
    // The direction is part of the id, so the two edges between a pair of nodes differ: "A->B" and
    // "B->A".
    return startNodeId + QStringLiteral("->") + endNodeId;
}

} // namespace LifLayout
