// SPDX-License-Identifier: Apache-2.0
#ifndef PLAINREADER_H
#define PLAINREADER_H

#include <QImage>
#include <QPolygonF>
#include <QString>

// The yardstick for the print check's finding: what ZXing alone reads in a
// crop around one cell (its polygon's bounding box plus 10 % on every
// side), as a plain reader would try it: DataMatrix with tryHarder,
// tryRotate and tryDownscale, on the crop at full resolution and reduced
// 2x and 3x (means of blocks), each in both polarities. The first value
// read (its bytes as UTF-8), or empty.
QString plainRead(const QImage &grey, const QPolygonF &cell);

#endif // PLAINREADER_H
