#ifndef STYLEEDIT_H
#define STYLEEDIT_H

struct CodeParam;
class QWidget;

// The parameter dialog on one style record, over `window` and titled for the
// record's kind. One dialog per edit; the record changes only when the
// operator presses OK.
void editGroundStyle(CodeParam &record, QWidget *window);
void editRackStyle(CodeParam &record, QWidget *window);

#endif // STYLEEDIT_H
