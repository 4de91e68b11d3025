// SPDX-License-Identifier: Apache-2.0
#ifndef RACKTAB_H
#define RACKTAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"
#include "app/modechoice.h"
#include "app/runtab.h"

struct CodeParam;
class LabelChoice;
class QAbstractButton;
class QSpinBox;
class QWidget;


// The rack tab: its single / CSV / step choice, the step row and its
// parameter button, which edits `style`. Every value is read from the form
// when asked for.
class RackTab : public QObject, public RunTab
{
    Q_OBJECT

public:
    // The tab's own widgets, from the form.
    struct Inputs
    {
        ModeChoice::Widgets modes;
        QSpinBox *start = nullptr, *count = nullptr, *step = nullptr;
        QAbstractButton *styleButton = nullptr;
    };

    RackTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels, QWidget *window);

    ModeChoice &modes() { return modeChoice; }
    const ModeChoice &modes() const { return modeChoice; }

    RackRow stepRow() const;

    // The checked mode's run.
    RunRequest request() const override;

private:
    void editStyle();

    const Inputs in;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
    ModeChoice modeChoice;
};

#endif // RACKTAB_H
