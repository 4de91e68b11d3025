// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERREADBACK_H
#define MARKERREADBACK_H

#include <QByteArray>
#include <QImage>

// Reads a finished marker back with readers that share no code with the
// encoder's drawing: ZXing-C++ first, libdmtx's own reader when ZXing gives
// up (ZXing 1.4 does not read 144x144 at a few pixels per module).
// Reentrant: every call has its own readers and images.
struct MarkerReadBack
{
    enum Reader { None, Zxing, Dmtx };

    bool found = false;
    QByteArray bytes;      // exactly the decoded payload
    Reader reader = None;
};

// The scale the marker is read at: every `factor`-th pixel, so modules keep
// at least three pixels (a symbol with fewer is read at full size).
int readBackFactor(int pixelsPerModule);

// Decodes `marker` (any format) at the reduced scale. `lightModules` says
// which polarity to try first; the other is tried too, so a wrong guess only
// costs time.
MarkerReadBack readBackMarker(const QImage &marker, int pixelsPerModule, bool lightModules);

#endif // MARKERREADBACK_H
