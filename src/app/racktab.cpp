// SPDX-License-Identifier: Apache-2.0
#include "app/racktab.h"

#include <QAbstractButton>
#include <QSpinBox>


#include "app/labelchoice.h"
#include "app/styleedit.h"
#include "core/output/templatecsv.h"

RackTab::RackTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels,
                 QWidget *window)
    : QObject(window), in(inputs), style(style), labels(labels), window(window),
      modeChoice(inputs.modes, {PlacementMode::RackSingle, PlacementMode::RackCsv, rackTemplateCodes()},
                 window)
{
    connect(in.styleButton, &QAbstractButton::clicked, this, &RackTab::editStyle);
}

RackRow RackTab::stepRow() const
{
    return RackRow{in.start->value(), in.count->value(), in.step->value()};
}

RunRequest RackTab::request() const
{
    if (modeChoice.mode() != ModeChoice::Step)
        return modeChoice.request();
    RunRequest r;
    r.mode = PlacementMode::RackRow;
    r.rack = stepRow();
    return r;
}

void RackTab::editStyle()
{
    editRackStyle(style, window, labels.grid());
}
