#ifndef IMAGESETSAVE_H
#define IMAGESETSAVE_H

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "markerimagelist.h"
#include "savereport.h"
#include "sheetpdf.h"

class OutputPathReserver;
class QThreadPool;
struct WorkProgress;

// The save of a whole code image set on a thread pool: the files, names and
// report of a save marker by marker in set order, in a fraction of the time.
namespace ImageSetSave {

// Threads a save should use at most: the files come straight from the
// stored PNG bytes, so the disk soon limits the save, not the cores.
constexpr int maxThreads = 8;

// Every file is written under a temporary name in `dir` and renamed once it
// is complete and checked (see StagedFile), so a file with a final name is
// always whole, whenever the save stops; a save first removes what earlier
// saves that were killed left behind (see StagingArea).

// One PNG and/or SVG per marker. Paths are reserved in set order on the
// calling thread, the clock read anew for every marker, so the names and
// their numbering are those of a sequential save; the files are written on
// `pool`. The PNG file is the stored PNG bytes, the SVG embeds them.
// Progress counts markers; after a cancel no further file is started, and
// the report holds exactly the files that were completely written (in set
// order) and says it was cancelled. A file that fails never stops the others.
SaveReport saveImages(const QString &dir, const MarkerImageList &images,
                      const QStringList &names, bool png, bool svg,
                      OutputPathReserver &reserver, const std::function<QDateTime()> &clock,
                      WorkProgress *progress = nullptr, QThreadPool *pool = nullptr);

// One PDF of all markers (see MarkerPdf), named after `when`, written as one
// stream and read back (its page count) before it gets its name. Progress
// counts pages; a cancelled or failed PDF leaves no file. The pages are
// written in order by the calling thread; `pool` is not needed for that.
SaveReport savePdf(const QString &dir, const MarkerImageList &images, const QDateTime &when,
                   OutputPathReserver &reserver, WorkProgress *progress = nullptr,
                   QThreadPool *pool = nullptr);

// The print sheets of all markers (see SheetPdf), sheets_<stamp>.pdf after
// `when`, staged, written and read back (its page count) like the PDF.
// `values` gives the text under each marker (the set's names where it has
// none); `info` the scale label and the font of texts Helvetica lacks.
// Progress counts markers.
SaveReport saveSheets(const QString &dir, const MarkerImageList &images, const QStringList &values,
                      const QDateTime &when, const SheetPdf::SheetInfo &info,
                      OutputPathReserver &reserver, WorkProgress *progress = nullptr);

// The PNG file of marker i: its stored bytes, else its image encoded.
QByteArray pngFile(const MarkerImageList &images, int i);

} // namespace ImageSetSave

#endif // IMAGESETSAVE_H
