// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERFILESINK_H
#define MARKERFILESINK_H

#include <QFuture>
#include <QHash>

#include <deque>
#include <memory>

#include "core/output/markersink.h"
#include "core/output/vectorstyles.h"

class FileClaims;
class QThreadPool;

// One PNG or SVG file per marker, "<name>-<stamp>.png" / ".svg" in the
// claims' directory: the PNG file is the marker's stored PNG bytes, the SVG
// embeds them. The file's name goes into the marker's placement.
//
// With a pool the files are written on it, a bounded number at a time: the
// names are still taken in marker order, when the marker comes, so they are
// those of one writer; a file whose name another program took meanwhile
// gets the next free one, listed in renamed() once finished.
class MarkerFileSink : public MarkerSink
{
public:
    enum class Kind { Png, Svg };

    // `vector`: an SVG file draws its marker as vectors where its style is
    // known, rather than holding its PNG.
    MarkerFileSink(FileClaims &claims, Kind kind, const QString &stamp, QThreadPool *pool = nullptr,
                   bool vector = false);
    ~MarkerFileSink() override;

    void add(OutputMarker &marker) override;
    void finish(const std::function<bool()> &stop = {}) override;
    void abandon() override;

    // Marker index to the file name it ended up with, where that is not the
    // one its placement was given.
    const QHash<qint64, QString> &renamed() const { return moved; }

    // Settles the files under way that are done, oldest first, without
    // waiting; then whether the marker's file is settled: written or failed,
    // its name final.
    bool isSettled(qint64 index);

private:
    struct Write
    {
        qint64 index = 0;
        QString reserved;
        QString path;
        QString error;
        bool ok = false;
    };
    struct Pending
    {
        std::shared_ptr<Write> write;
        QFuture<void> done;
    };
    void settleOldest();

    FileClaims &claims;
    const Kind kind;
    const QString stamp;
    QThreadPool *pool;
    const bool vector;
    VectorStyles styles;
    std::deque<Pending> pending;
    QHash<qint64, QString> moved;
};

#endif // MARKERFILESINK_H
