// SPDX-License-Identifier: Apache-2.0
#ifndef GROUNDTAB_H
#define GROUNDTAB_H

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/values/codevalues.h"
#include "app/modechoice.h"
#include "app/runtab.h"

struct CodeParam;
class LabelChoice;
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QWidget;

// The ground tab: its single / CSV / step choice, the step grid with its
// letters and rotation, and its parameter button, which edits `style`. Every
// value is read from the form when asked for.
class GroundTab : public QObject, public RunTab
{
    Q_OBJECT

public:
    // The tab's own widgets, from the form.
    struct Inputs
    {
        ModeChoice::Widgets modes;
        QSpinBox *xStart = nullptr, *xCount = nullptr, *xStep = nullptr;
        QSpinBox *yStart = nullptr, *yCount = nullptr, *yStep = nullptr;
        QComboBox *firstLetter = nullptr, *secondLetter = nullptr;
        QGroupBox *rotation = nullptr;   // checkable: the grid turned
        QDoubleSpinBox *angle = nullptr;
        QRadioButton *startPivot = nullptr, *centrePivot = nullptr, *customPivot = nullptr;
        QGroupBox *customPoint = nullptr;
        QSpinBox *customX = nullptr, *customY = nullptr;
        QAbstractButton *styleButton = nullptr;
    };

    GroundTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels, QWidget *window);

    ModeChoice &modes() { return modeChoice; }
    const ModeChoice &modes() const { return modeChoice; }

    StepGrid grid() const;
    // Off, or the angle about the chosen pivot; the start point while no
    // pivot button is checked.
    GridRotation rotation() const;

    // The checked mode's run.
    RunRequest request() const override;

private:
    QString firstLetter() const;
    QString secondLetter() const;
    QRadioButton *checkedPivotButton() const;
    // Switching the rotation on or off goes back to the start point.
    void rotationToggled();
    // Only the custom pivot takes a point of its own.
    void pivotToggled(bool checked);
    void editStyle();

    const Inputs in;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
    ModeChoice modeChoice;
};

#endif // GROUNDTAB_H
