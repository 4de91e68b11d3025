// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERREFUSAL_H
#define MARKERREFUSAL_H

#include <QCoreApplication>
#include <QString>

struct MarkerResult;

// Why a value got no marker, in the operator's words: the window's boxes
// and the command line's messages say the same (translated in the window's
// context; the command line loads the English translation).
class MarkerRefusal
{
    Q_DECLARE_TR_FUNCTIONS(Widget)

public:
    // Empty for a marker that was made.
    static QString reason(const MarkerResult &result);
    // Why a marker's printer label was refused: its quiet zone, or no read.
    static QString label(bool quietZone, int dpi);
    // For a value too long for its size: its length as capacity counts it,
    // what the size holds, and the smallest size of the list that holds it.
    // Empty for any other refusal.
    static QString capacityHelp(const MarkerResult &result, int encodeFormat);
    // The size of the list with the fewest modules that holds `estimate`;
    // -1 when none does.
    static int smallestSizeHolding(int estimate);
};

#endif // MARKERREFUSAL_H
