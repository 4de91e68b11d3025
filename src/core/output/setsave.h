// SPDX-License-Identifier: Apache-2.0
#ifndef SETSAVE_H
#define SETSAVE_H

#include <QStringList>

#include "core/label/labelgrid.h"
#include "core/render/markerimagelist.h"
#include "core/values/placement.h"
#include "core/output/saveoutputs.h"

class QThreadPool;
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

// The labels stage: each marker's printer label drawn again from its value
// and the style it was drawn in (`fallback` for a marker that has none), a
// batch at a time on `pool`, and written in set order. A label that does not
// read back is named in the report and left out of the file. Progress and
// cancel as feed(). Each labelled marker's placement gets its label's file
// and place in it.
SaveReport feedLabels(SaveOutputs &outputs, const LabelGrid &grid, const CodeParam &fallback,
                      const MarkerImageList &images, const QStringList &names,
                      MarkerPlacements &placements, QThreadPool &pool,
                      WorkProgress *progress = nullptr);

// The PNG file of marker i: its stored bytes, else its image encoded.
QByteArray pngFile(const MarkerImageList &images, int i);

// The set's id (SetIdentity) as the save gives it: each marker's value (its
// name where it has none, as the sheets print it) in the style it was drawn
// in, `fallback` for a marker that keeps none.
QString setId(const MarkerImageList &images, const QStringList &names,
              const MarkerPlacements &placements, const CodeParam &fallback);

} // namespace SetSave

#endif // SETSAVE_H
