#ifndef RUNSIZE_H
#define RUNSIZE_H

#include <QtGlobal>

// How big a batch run may be before the window asks or refuses.

// Each marker of the code image set is held as its PNG bytes (see
// MarkerImageList): about 24 KB with the ground defaults, about 85 KB for the
// busiest style there is (a 132x132 symbol over most of the canvas in 9-pixel
// modules). A marker is counted at 128 KB, the busiest with room to spare for
// its entry and name; the full canvas it replaced was 5.3 MB.
constexpr qint64 markerImageBytes = 128 * 1024;

// Memory the set could ever be given on a desktop running this tool; a run
// beyond it cannot finish. Only the cost above changed with the packed set,
// not this ceiling.
constexpr qint64 imageSetMemoryCeiling = 64LL * 1024 * 1024 * 1024;   // 64 GiB

// The most markers the set can hold: 524,288 at the cost per marker above.
constexpr qint64 maxImageSetMarkers = imageSetMemoryCeiling / markerImageBytes;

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

// `runMarkers` is the count of the run, known before anything is rendered;
// `heldMarkers` the markers already in the set.
RunSizeVerdict runSizeVerdict(qint64 runMarkers, qint64 heldMarkers);

#endif // RUNSIZE_H
