#ifndef IMAGESETSAVE_H
#define IMAGESETSAVE_H

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "markerfiles.h"
#include "markerimagelist.h"

class OutputPathReserver;
class QThreadPool;
struct WorkProgress;

// The save of a whole code image set on a thread pool: the files, names and
// report of a save marker by marker in set order, in a fraction of the time.
namespace ImageSetSave {

// Threads a save should use at most. Each writer thread keeps tens of
// megabytes of the allocator's memory for its page images and encoders, and
// the join of a large PDF needs a few hundred more; beyond eight threads the
// gain in time is small next to the memory (the join is serial anyway).
constexpr int maxThreads = 8;

// One PNG and/or SVG per marker. Paths are reserved in set order on the
// calling thread, the clock read anew for every marker, so the names and
// their numbering are those of a sequential save; the files are written on
// `pool`. Stored PNG bytes are written as they are. Progress counts markers;
// after a cancel no further file is started, and the report holds exactly
// the files that were completely written (in set order) and says it was
// cancelled. A file that fails never stops the others.
SaveReport saveImages(const QString &dir, const MarkerImageList &images,
                      const QStringList &names, bool png, bool svg,
                      OutputPathReserver &reserver, const std::function<QDateTime()> &clock,
                      WorkProgress *progress = nullptr, QThreadPool *pool = nullptr);

// One PDF of all markers, named after `when`, its pages made in parallel
// chunks. Progress counts pages; a cancelled or failed PDF leaves no file.
SaveReport savePdf(const QString &dir, const MarkerImageList &images, const QDateTime &when,
                   OutputPathReserver &reserver, WorkProgress *progress = nullptr,
                   QThreadPool *pool = nullptr);

// The PNG file of one marker: its stored bytes, else QImage's writer.
bool writePng(const MarkerImageList &images, int i, const QString &path, QString *error);
// The SVG of one marker; a grey marker is embedded as a greyscale PNG.
bool writeSvg(const MarkerImageList &images, int i, const QString &path, QString *error);

} // namespace ImageSetSave

#endif // IMAGESETSAVE_H
