// SPDX-License-Identifier: Apache-2.0
#ifndef EXPECTEDMARKER_H
#define EXPECTEDMARKER_H

#include <QString>

// One marker the print should hold: its value and what its symbol should
// measure.
struct ExpectedMarker
{
    QString value;
    int encodeFormat = 2;   // libdmtx DmtxSymbolSize number
    int moduleSize = 21;    // the style's moduleSize, mm (the symbol side as the style states it)
    int sheet = 0;          // 1-based sheet and cell when the set was saved as sheets; 0 unknown
    int cell = 0;
    // The module the map says the page printed, mm; 0: not stated (older
    // maps, lists of values), then it is computed from the style.
    double printedModuleMm = 0;
};

#endif // EXPECTEDMARKER_H
