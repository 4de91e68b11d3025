// SPDX-License-Identifier: Apache-2.0
#ifndef CROSSTAB_H
#define CROSSTAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"
#include "app/runtab.h"

struct CodeParam;
class LabelChoice;
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;


// The cross tab: centre, distance, angle and letters of the five codes, and
// its parameter button, which edits `style` (the ground record). Every value
// is read from the form when asked for.
class CrossTab : public QObject, public RunTab
{
    Q_OBJECT

public:
    // The tab's own widgets, from the form.
    struct Inputs
    {
        QSpinBox *centreX = nullptr, *centreY = nullptr, *distance = nullptr;
        QDoubleSpinBox *angle = nullptr;
        QComboBox *firstLetter = nullptr, *secondLetter = nullptr;
        QAbstractButton *styleButton = nullptr;
    };

    CrossTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels, QWidget *window);

    // Always crossCodeCount values: small enough to need no question first.
    RunRequest request() const override;

private:
    void editStyle();

    const Inputs in;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
};

#endif // CROSSTAB_H
