// SPDX-License-Identifier: Apache-2.0
#ifndef OPERATORCLICKS_H
#define OPERATORCLICKS_H

#include <QPoint>

class QGroupBox;
class QRadioButton;

// Clicks where an operator clicks: on a group box's title check, on a radio
// button's indicator.
QPoint groupBoxTitleCheck(const QGroupBox *box);
void clickGroupBoxTitle(QGroupBox *box);
void clickRadioIndicator(QRadioButton *button);

#endif // OPERATORCLICKS_H
