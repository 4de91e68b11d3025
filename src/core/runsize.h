#ifndef RUNSIZE_H
#define RUNSIZE_H

#include <QtGlobal>

// How big a batch run may be before the window asks or refuses.

// Each marker of the code image set is held as a full canvas image:
// 1334 rows of 1334 pixels at 3 bytes (RGB888), each row padded to 4 bytes,
// about 5.3 MB.
constexpr qint64 markerImageBytes = (1334LL * 3 + 3) / 4 * 4 * 1334;

// Memory the set could ever be given on a desktop running this tool; a run
// beyond it cannot finish. Should the set store markers more compactly, only
// the cost above changes, not this ceiling.
constexpr qint64 imageSetMemoryCeiling = 64LL * 1024 * 1024 * 1024;   // 64 GiB

// The most markers the set can hold: 12,865 at the current cost per marker.
constexpr qint64 maxImageSetMarkers = imageSetMemoryCeiling / markerImageBytes;

// Runs above this many markers take minutes and gigabytes: ask first.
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
