#include "app/crosstab.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "core/command/clicommand.h"
#include "app/labelchoice.h"
#include "app/styleedit.h"

CrossTab::CrossTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels,
                   QWidget *window)
    : QObject(window), in(inputs), style(style), labels(labels), window(window)
{
    connect(in.styleButton, &QAbstractButton::clicked, this, &CrossTab::editStyle);
}

CodeRun CrossTab::run() const
{
    return crossRun(in.centreX->value(),
                    in.centreY->value(),
                    in.distance->value(),
                    in.angle->value(),
                    in.firstLetter->currentText(),
                    in.secondLetter->currentText());
}

QStringList CrossTab::commandLineArguments() const
{
    return CliCommand::crossArguments(
        in.centreX->value(), in.centreY->value(),
        in.distance->value(), in.angle->value(),
        in.firstLetter->currentText() + in.secondLetter->currentText());
}

void CrossTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
