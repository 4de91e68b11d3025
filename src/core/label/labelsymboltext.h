// SPDX-License-Identifier: Apache-2.0
#ifndef LABELSYMBOLTEXT_H
#define LABELSYMBOLTEXT_H

#include <QCoreApplication>
#include <QString>

#include "core/label/labelgrid.h"

// What a label printer will print of a style's symbol, in the operator's
// words: the window's style dialog and the command line's --print-style
// say the same (the window's translation context).
class LabelSymbolText
{
    Q_DECLARE_TR_FUNCTIONS(Widget)

public:
    // The printed symbol side and module at the grid's resolution and their
    // difference from the 60 mm page's.
    static QString describe(const LabelSymbol &symbol, const LabelGrid &grid);
};

#endif // LABELSYMBOLTEXT_H
