// SPDX-License-Identifier: Apache-2.0
#ifndef STYLEEDIT_H
#define STYLEEDIT_H

#include <optional>

#include "core/label/labelgrid.h"

struct CodeParam;
class QWidget;

// The parameter dialog on one style record, over `window` and titled for the
// record's kind. One dialog per edit; the record changes only when the
// operator presses OK. With a `label` printer, the dialog also tells what it
// prints of the style's symbol.
void editGroundStyle(CodeParam &record, QWidget *window,
                     const std::optional<LabelGrid> &label);
void editRackStyle(CodeParam &record, QWidget *window,
                   const std::optional<LabelGrid> &label);

#endif // STYLEEDIT_H
