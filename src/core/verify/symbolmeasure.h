// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLMEASURE_H
#define SYMBOLMEASURE_H

#include <QImage>
#include <QPointF>
#include <QTransform>
#include <QVector>

// One printed symbol measured against the matrix it should show. The
// symbol's module grid is fitted to the sub-pixel positions of its module
// edges: every place where the intended matrix changes colour along a row
// or a column, quiet zone included. An inked module's edges sit `growth`
// outside the grid lines, so the grid's pitch does not depend on how much
// the ink spread, and the spread is measured apart from it.
struct SymbolMeasure
{
    bool valid = false;
    // Module coordinates (u right, v down, 0 .. columns and 0 .. rows, the
    // symbol upright) to page px (pixel edges).
    QTransform grid;
    double growthX = 0;       // how far each inked edge lies outside its grid line, in modules
    double growthY = 0;
    bool reversed = false;    // dark modules printed light
    double inkLevel = 0;      // grey of the inked and of the blank modules, 0..255
    double paperLevel = 0;
    int edges = 0;            // module edges the fit used
    double gridDeviation = 0; // largest mean offset of one grid line from the fitted grid, modules

    // The symbol and its one-module quiet zone, (columns + 2) x (rows + 2),
    // row by row from the top left of the quiet zone.
    int width = 0;
    int height = 0;
    QVector<double> reflectance;   // each module's mean grey at its centre / 255
    QVector<bool> intendedDark;    // in the symbol's own sense; the quiet zone light
    int bitErrors = 0;             // symbol modules whose ink differs from the intended
};

namespace SymbolMeasurer {

// `modules` is the intended symbol at one pixel per module (Grayscale8, 0
// dark), `corners` the reader's corners (top left, top right, bottom right,
// bottom left as the symbol reads upright), `page` Format_Grayscale8.
SymbolMeasure measure(const QImage &page, const QImage &modules, const QPointF corners[4]);

} // namespace SymbolMeasurer

#endif // SYMBOLMEASURE_H
