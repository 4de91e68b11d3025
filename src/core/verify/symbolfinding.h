// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLFINDING_H
#define SYMBOLFINDING_H

#include <QImage>
#include <QVector>

#include "core/verify/expectedset.h"
#include "core/verify/printcheckresult.h"
#include "core/verify/symbolreader.h"

// A symbol a reader decoded on a page, as a finding: its value placed in
// the set, its module grid fitted and its figures and grades worked out.
namespace SymbolFinding {

// `setFormats`: the symbol sizes the set uses, tried first for a value
// that is not the set's. `dpiX` / `dpiY` 0: millimetres and scales unknown.
MarkerFinding measured(const QImage &page, const ReadSymbol &symbol, const ExpectedSet &set,
                       const QVector<int> &setFormats, double dpiX, double dpiY);

} // namespace SymbolFinding

#endif // SYMBOLFINDING_H
