// SPDX-License-Identifier: Apache-2.0
#ifndef RUNSIZE_H
#define RUNSIZE_H

#include <QStringList>
#include <QtGlobal>

#include "core/style/codeparam.h"
#include "core/render/markercomposer.h"

// How big a batch run may be before the window asks or refuses.

// Each marker of the code image set is held as its PNG bytes (see
// MarkerImageList): about 24 KB with the ground defaults, about 85 KB for the
// busiest style there is (a 132x132 symbol over most of the canvas in 9-pixel
// modules). 128 KB is above any style's packed marker; it bounds a run before
// its own style has been measured.
constexpr qint64 markerImageBytes = 128 * 1024;

// Where the physical memory is unknown, the set is bounded as it always was:
// a 64 GiB ceiling at the bound above, 524,288 markers.
constexpr qint64 imageSetMemoryCeiling = 64LL * 1024 * 1024 * 1024;   // 64 GiB
constexpr qint64 maxImageSetMarkers = imageSetMemoryCeiling / markerImageBytes;

// What one entry of the set costs beyond its packed bytes: the list entry, the
// byte array's header and allocation rounding, the file name.
constexpr qint64 markerEntryOverhead = 256;

// Runs above this many markers are worth a question: rendering them takes
// seconds, but saving them writes over a hundred megabytes of PDF (Qt embeds
// each page as a JPEG of about 115 KB) and one file per marker and format.
constexpr qint64 confirmRunMarkers = 1000;

enum class RunSizeVerdict
{
    Proceed,    // small enough to start at once
    Confirm,    // ask the operator, showing the count
    Refuse,     // together with the set already held it cannot fit
};

// The memory the set may take: half the physical memory, the rest left to the
// system, the window and the save; 0 when the memory is unknown.
qint64 imageSetBudget(qint64 physicalBytes);

// What one marker of a style is counted at: its measured packed size half as
// much again (markers of one style differ with their values and captions),
// plus the entry. Unmeasured (0), the bound above.
qint64 markerCost(qint64 measuredPackedBytes);

// The most markers the set can hold when its entries so far take `heldBytes`
// for `heldMarkers` markers and each new one costs `cost`: the held ones plus
// as many new ones as fit in `budgetBytes`. A budget of 0 (memory unknown)
// gives the fixed bound maxImageSetMarkers.
qint64 imageSetCapacity(qint64 budgetBytes, qint64 heldBytes, qint64 heldMarkers, qint64 cost);

// `runMarkers` is the count of the run, known before anything is rendered;
// `heldMarkers` the markers already in the set, `capacity` as above.
RunSizeVerdict runSizeVerdict(qint64 runMarkers, qint64 heldMarkers, qint64 capacity);

// The largest packed size of the first few markers of a run (up to `samples`
// of `codes`) drawn in `param`; 0 when none of them renders.
qint64 measurePackedMarkerBytes(const QStringList &codes, const CodeParam &param,
                                const MarkerCanvas &canvas, int samples = 3);

#endif // RUNSIZE_H
