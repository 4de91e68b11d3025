// SPDX-License-Identifier: Apache-2.0
#include "app/crosstab.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "app/labelchoice.h"
#include "app/styleedit.h"

CrossTab::CrossTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels,
                   QWidget *window)
    : QObject(window), in(inputs), style(style), labels(labels), window(window)
{
    connect(in.styleButton, &QAbstractButton::clicked, this, &CrossTab::editStyle);
}

RunRequest CrossTab::request() const
{
    RunRequest r;
    r.mode = PlacementMode::Cross;
    r.cross = {in.centreX->value(), in.centreY->value(), in.distance->value(), in.angle->value()};
    r.letters = in.firstLetter->currentText() + in.secondLetter->currentText();
    return r;
}

void CrossTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
