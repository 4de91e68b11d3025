// SPDX-License-Identifier: Apache-2.0
#include "app/groundtab.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>

#include "app/labelchoice.h"
#include "app/styleedit.h"
#include "core/output/templatecsv.h"

GroundTab::GroundTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels,
                     QWidget *window)
    : QObject(window), in(inputs), style(style), labels(labels), window(window),
      modeChoice(inputs.modes,
                 {PlacementMode::GroundSingle, PlacementMode::GroundCsv, groundTemplateCodes()},
                 window)
{
    connect(in.rotation, &QGroupBox::toggled, this, &GroundTab::rotationToggled);
    for (QRadioButton *button : {in.startPivot, in.centrePivot, in.customPivot})
        connect(button, &QRadioButton::toggled, this, &GroundTab::pivotToggled);
    connect(in.styleButton, &QAbstractButton::clicked, this, &GroundTab::editStyle);
}

StepGrid GroundTab::grid() const
{
    return StepGrid{in.xStart->value(), in.xCount->value(),
                    in.xStep->value(),  in.yStart->value(),
                    in.yCount->value(), in.yStep->value()};
}

GridRotation GroundTab::rotation() const
{
    RotationPivot pivot = RotationPivot::StartPoint;
    if (in.centrePivot->isChecked())
        pivot = RotationPivot::CentrePoint;
    else if (in.customPivot->isChecked())
        pivot = RotationPivot::CustomPoint;
    return GridRotation{in.rotation->isChecked(), in.angle->value(), pivot,
                        CodePoint{in.customX->value(), in.customY->value()}};
}

RunRequest GroundTab::request() const
{
    if (modeChoice.mode() != ModeChoice::Step)
        return modeChoice.request();
    RunRequest r;
    r.mode = PlacementMode::GroundGrid;
    r.grid = grid();
    r.rotation = rotation();
    r.letters = firstLetter() + secondLetter();
    return r;
}

QString GroundTab::firstLetter() const
{
    return in.firstLetter->currentText();
}

QString GroundTab::secondLetter() const
{
    return in.secondLetter->currentText();
}

QRadioButton *GroundTab::checkedPivotButton() const
{
    for (QRadioButton *button : {in.startPivot, in.centrePivot, in.customPivot}) {
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

void GroundTab::rotationToggled()
{
    in.startPivot->setChecked(true);
}

void GroundTab::pivotToggled(bool checked)
{
    const QRadioButton *button = checkedPivotButton();
    if (!checked || !button)
        return;
    in.customPoint->setEnabled(button == in.customPivot);
    qDebug() << "当前选中：" << button->objectName() << button->text();
}

void GroundTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
