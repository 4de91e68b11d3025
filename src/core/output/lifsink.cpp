// SPDX-License-Identifier: Apache-2.0
#include "core/output/lifsink.h"

#include "core/output/liflayout.h"

#include <QIODevice>

// Streams a layout into the document: the constructor writes the head, add() a node per placed
// marker, and end() the edges and the tail. All pieces go through put(), which hands the byte
// counter to the base class's write. With a grid, add() also sets a bit per written node, and
// writeEdges() reads those bits to join only neighbours that both have one.
LifSink::LifSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                 const QString &setId, const QDateTime &created, const LifOptions &options)
    : DocumentSink(claims, pattern, stem), options(options)
{
    LifLayout::Head h;
    // The file's own base name, "lif_<stamp>" or the one the command line gave.
    const QString name = title();
    h.projectId = setId.isEmpty() ? name : setId;
    h.creator = options.creator.isEmpty() ? QStringLiteral("qira-dmcode " QIRA_VERSION) : options.creator;
    h.exported = created;
    h.layoutId = h.projectId;
    h.layoutName = name;
    put(LifLayout::head(h));
}

bool LifSink::put(const QByteArray &data)
{
    return write(data, &bytes);
}

void LifSink::add(OutputMarker &marker)
{
    if (!device())
        return;
    const MarkerPlacement &p = marker.placement;
    // Sorted out before node(), whose empty result would otherwise be counted as a written node
    // and spoil the comma of the next one.
    if (!p.hasPosition()) {
        if (unplaced)
            unplaced(p);
        return;
    }
    // A node is counted and marked only once its write succeeds, so no edge names a node whose
    // write failed.
    if (!put(LifLayout::node(p, options.mapId, options.vehicleType, nodes == 0)))
        return;
    ++nodes;
    if (options.grid && marker.index >= 0) {
        // Indices may skip: index 5 on an empty vector makes six entries, the first five false.
        if (qint64(placed.size()) <= marker.index)
            placed.resize(std::size_t(marker.index) + 1, false);
        placed[std::size_t(marker.index)] = true;
    }
}

bool LifSink::writeEdges()
{
    const LifGrid &g = *options.grid;
    const qint64 total = g.xCount * g.yCount;
    const auto has = [&](qint64 index) {
        return index >= 0 && index < qint64(placed.size()) && placed[std::size_t(index)];
    };
    bool first = true;
    for (qint64 i = 0; i < qint64(placed.size()); ++i) {
        if (!placed[std::size_t(i)])
            continue;
        // With yCount 3, place 7 is row 1 of column 2.
        const qint64 place = g.first + i;
        const qint64 row = place % g.yCount;
        const qint64 column = place / g.yCount;
        // The next point along Y, then along X; each pair once, both ways.
        const std::pair<bool, qint64> next[] = {{row + 1 < g.yCount, i + 1},
                                                {column + 1 < g.xCount, i + g.yCount}};
        for (const auto &n : next) {
            // The row test keeps a column's last point from joining the start of the next: with
            // yCount 3, places 2 and 3 are consecutive but not neighbours.
            if (!n.first || g.first + n.second >= total || !has(n.second))
                continue;
            const QString a = g.nodeId(place);
            const QString b = g.nodeId(g.first + n.second);
            if (!put(LifLayout::edge(a, b, options.vehicleType, first))
                || !put(LifLayout::edge(b, a, options.vehicleType, false)))
                return false;
            first = false;
        }
    }
    return true;
}

bool LifSink::end(QString *error)
{
    bool ok = put(LifLayout::edgesStart());
    // A yCount of 0 would divide by zero in writeEdges(), and calling an empty nodeId would throw.
    if (ok && options.grid && options.grid->yCount > 0 && options.grid->nodeId)
        ok = writeEdges();
    ok = ok && put(LifLayout::tail());
    placed.clear();
    if (!ok)
        *error = report().firstFailure;
    return ok && device();
}
