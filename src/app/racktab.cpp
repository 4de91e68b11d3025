#include "app/racktab.h"

#include <QAbstractButton>
#include <QSpinBox>

#include <algorithm>

#include "core/command/clicommand.h"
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

qint64 RackTab::runSize() const
{
    return rackRowSize(stepRow().count);
}

QStringList RackTab::firstCodes() const
{
    const RackRow r = stepRow();
    return rackRowCodes(r.start, std::min(r.count, 3), r.step);
}

CodeRun RackTab::run() const
{
    const RackRow r = stepRow();
    return rackRowRun(r.start, r.count, r.step);
}

QStringList RackTab::commandLineArguments() const
{
    if (modeChoice.mode() == ModeChoice::Step) {
        const RackRow r = stepRow();
        return CliCommand::rackArguments(r.start, r.count, r.step);
    }
    return modeChoice.commandLineArguments();
}

void RackTab::editStyle()
{
    editRackStyle(style, window, labels.grid());
}
