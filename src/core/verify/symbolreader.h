// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLREADER_H
#define SYMBOLREADER_H

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QVector>

#include <functional>

// A symbol ZXing read on a page: its bytes and where its corners lie.
struct ReadSymbol
{
    QByteArray bytes;
    // px of the page, pixel edges (pixel i spans i .. i+1): the corners as
    // the symbol reads upright: top left, top right, bottom right, bottom
    // left (the finder's corner).
    QPointF corners[4];
    bool found = false;
};

namespace SymbolReader {

// Reads the one symbol inside `area` of `page` (Format_Grayscale8), reduced
// so that the reader gets about `targetSide` px across, in both polarities.
ReadSymbol readIn(const QImage &page, const QRect &area, int targetSide = 800);

// Reads the symbol inside a marker's big circle (`centre`, `diameter` in px
// of `page`) as a plain reader would on a poor photo: a crop around it as
// it is, reduced 2 and 3 times, with its light evened and its contrast
// stretched, then a wider crop; the first that reads. Clean prints read at
// the first try. `cancelled` is asked between tries.
ReadSymbol readAround(const QImage &page, const QPointF &centre, double diameter,
                      const std::function<bool()> &cancelled = {});

} // namespace SymbolReader

#endif // SYMBOLREADER_H
