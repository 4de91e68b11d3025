// SPDX-License-Identifier: Apache-2.0
#include "core/output/markerfilesink.h"

#include "core/output/fileclaims.h"
#include "core/output/markerfiles.h"
#include "core/vector/markervectorwriters.h"
#include "core/output/outputnames.h"
#include "core/output/writefailure.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// What one marker's file holds. A vector SVG is drawn here, on the thread
// that writes the file.
struct FileData
{
    MarkerFileSink::Kind kind;
    QByteArray png;
    std::shared_ptr<const MarkerStyleVector> style;   // set for a vector SVG
    // Read only when `style` is set; add() fills both from the same marker.
    std::shared_ptr<const CodeParam> param;
    QString value;

    // A vector drawing that comes out null falls back to the SVG around the PNG, which is itself
    // empty when the PNG has no readable header.
    QByteArray bytes() const
    {
        if (kind == MarkerFileSink::Kind::Png)
            return png;
        if (style) {
            const MarkerValueVector drawn = markerValueVector(value, *param);
            if (!drawn.isNull())
                return svgDocument(*style, drawn);
        }
        return MarkerFiles::svgDocument(png);
    }
};

} // namespace

MarkerFileSink::MarkerFileSink(FileClaims &claims, Kind kind, const QString &stamp,
                               QThreadPool *pool, bool vector)
    : claims(claims), kind(kind), stamp(stamp), pool(pool), vector(vector)
{
}

// Running tasks hold a plain pointer to the claims, so they must end before the caller can let the
// claims go. Results still pending here are waited for but not reported.
MarkerFileSink::~MarkerFileSink()
{
    for (Pending &p : pending)
        p.done.waitForFinished();
}

void MarkerFileSink::add(OutputMarker &marker)
{
    const bool png = kind == Kind::Png;
    const char *pattern = png ? OutputNames::pngPattern : OutputNames::svgPattern;
    const QString stem = OutputNames::stem(marker.name, stamp);
    QString &field = png ? marker.placement.pngFile : marker.placement.svgFile;
    // Holds its own copies, since a pool task may run after add() has returned and the marker is
    // gone.
    FileData data{kind, marker.png, nullptr, nullptr, QString()};
    if (vector && !png) {
        data.style = styles.style(marker.style);
        // A null style counts as none, so the file embeds the PNG instead.
        if (data.style && data.style->isNull())
            data.style.reset();
        data.param = marker.style;
        data.value = marker.placement.value;
    }
    if (marker.png.isEmpty() && !data.style) {
        notWritten(OutputNames::fill(pattern, claims.directory(), stem),
                   WriteFailure::text(WriteFailure::EncodeFailed));
        return;
    }
    if (!pool) {
        QString path;
        QString error;
        if (!claims.write(data.bytes(), pattern, stem, &path, &error)) {
            notWritten(path, error);
            return;
        }
        written(path);
        field = QFileInfo(path).fileName();
        return;
    }

    auto write = std::make_shared<Write>();
    write->index = marker.index;
    // Taken on the calling thread before the task is queued, so the order of names does not depend
    // on which task runs first.
    write->reserved = claims.reserve(pattern, stem);
    if (write->reserved.isEmpty()) {
        notWritten(OutputNames::fill(pattern, claims.directory(), stem),
                   WriteFailure::text(WriteFailure::NoFreeName));
        return;
    }
    // Set before the file exists; settleOldest() records in `moved` where the outcome differs.
    field = QFileInfo(write->reserved).fileName();
    // Enough files under way to keep the threads and the disk busy.
    while (int(pending.size()) >= 16 * pool->maxThreadCount())
        settleOldest();
    FileClaims *c = &claims;
    // The task fills the shared Write, and settleOldest() reads it only after waiting for the
    // future, so the two threads never use its result fields at once.
    pending.push_back({write, QtConcurrent::run(pool, [write, data, c, pattern, stem] {
                           write->ok = c->write(data.bytes(), write->reserved, pattern, stem,
                                                &write->path, &write->error);
                       })});
}

void MarkerFileSink::settleOldest()
{
    Pending p = pending.front();
    pending.pop_front();
    p.done.waitForFinished();
    const Write &w = *p.write;
    if (!w.ok) {
        notWritten(w.path, w.error);
        // An empty name tells the reader of renamed() that the name given to the placement has no
        // file.
        moved.insert(w.index, QString());
        return;
    }
    written(w.path);
    if (w.path != w.reserved)
        moved.insert(w.index, QFileInfo(w.path).fileName());
}

bool MarkerFileSink::isSettled(qint64 index)
{
    // Stops at the first unfinished file, even if later ones are done, so that results are
    // reported in marker order.
    while (!pending.empty() && pending.front().done.isFinished())
        settleOldest();
    // Relies on markers coming with rising indices: with index 12 at the front, 11 is settled and
    // 12 is not.
    return pending.empty() || index < pending.front().write->index;
}

void MarkerFileSink::finish(const std::function<bool()> &)
{
    // Every file is its own: what is under way is completed, in order.
    while (!pending.empty())
        settleOldest();
}

// Each file stands alone, so there is no partial document to drop; queued writes are completed as
// in finish().
void MarkerFileSink::abandon()
{
    finish();
}
