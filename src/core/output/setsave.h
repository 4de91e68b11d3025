#ifndef SETSAVE_H
#define SETSAVE_H

#include <QStringList>

#include "markerimagelist.h"
#include "placement.h"
#include "saveoutputs.h"

struct WorkProgress;

// The window's save: the code image set fed, marker by marker in set order,
// into the outputs of one stage at a time, on a worker thread.
namespace SetSave {

// Threads a save should use at most.
constexpr int maxThreads = 8;

// Feeds every marker of the set into the stage's outputs and finishes them.
// `placements` (one per marker) collects what each output did with its
// marker; the map stage writes them as the earlier stages left them (no
// pages or cells of a document that was not written). Progress counts
// markers; after a cancel no further marker goes in, what was placed stays,
// and a document of the stage is left out whole.
SaveReport feed(SaveOutputs &outputs, SaveOutputs::Stage stage, const MarkerImageList &images,
                const QStringList &names, MarkerPlacements &placements,
                WorkProgress *progress = nullptr);

// The files stage with the 60 mm PDF written beside it, on another thread
// (it needs nothing of the files): the save takes one pass of the disk's
// time instead of two. Progress counts the files; a cancel stops both, and
// the report and the placements hold what feed() of both stages would give.
SaveReport feedFilesWithPdf(SaveOutputs &outputs, const MarkerImageList &images,
                            const QStringList &names, MarkerPlacements &placements,
                            WorkProgress *progress = nullptr);

// The PNG file of marker i: its stored bytes, else its image encoded.
QByteArray pngFile(const MarkerImageList &images, int i);

} // namespace SetSave

#endif // SETSAVE_H
