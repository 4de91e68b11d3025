// SPDX-License-Identifier: Apache-2.0
#ifndef TEXTROOM_H
#define TEXTROOM_H

#include <QSize>
#include <QString>

class QWidget;

// Whether the texts of a form show whole, and room made where they do not:
// the form's places stay as drawn while a text fits them, and a text that a
// translation or a larger text scale makes longer widens its widget into
// free room beside it (never over a neighbour).
namespace TextRoom {

// The room `text` takes in `widget`: its advance and ink height, plus what
// the style puts beside it (a button's frame, a box's indicator).
QSize needed(const QWidget *widget, const QString &text);

// The widget's own text (a label's, a button's); empty for others.
QString textOf(const QWidget *widget);

// Widens every labelled widget under `root` whose text does not fit, as far
// as its text needs and its parent leaves room to its right.
void makeRoom(QWidget *root);

} // namespace TextRoom

#endif // TEXTROOM_H
