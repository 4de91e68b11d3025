// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETSET_H
#define SHEETSET_H

#include <QStringList>

#include "core/style/codeparam.h"
#include "core/verify/expectedset.h"

// The set the print-check tests print: a 4 x 3 grid of ground codes, one
// sheet of twelve.
QStringList sheetValues();

// `values` as the set a check expects: each in `style`'s symbol, in the
// sheet and cell the sheets give it.
ExpectedSet sheetSet(const QStringList &values, const CodeParam &style);

#endif // SHEETSET_H
