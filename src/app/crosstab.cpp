#include "app/crosstab.h"
#include "ui_widget.h"

#include "core/command/clicommand.h"
#include "app/labelchoice.h"
#include "app/styleedit.h"

CrossTab::CrossTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels,
                   QWidget *window)
    : QObject(window), ui(ui), style(style), labels(labels), window(window)
{
    connect(ui->pushButtonSetCrossGCodeParam, &QPushButton::clicked, this, &CrossTab::editStyle);
}

CodeRun CrossTab::run() const
{
    return crossRun(ui->spinBoxspinBoxCrossCenterX->value(),
                    ui->spinBoxspinBoxCrossCenterY->value(),
                    ui->spinBoxCrossCodeDistance->value(),
                    ui->doubleSpinBoxCrossCodeAngle->value(),
                    ui->comboBoxLCharCross->currentText(),
                    ui->comboBoxRCharCross->currentText());
}

QStringList CrossTab::commandLineArguments() const
{
    return CliCommand::crossArguments(
        ui->spinBoxspinBoxCrossCenterX->value(), ui->spinBoxspinBoxCrossCenterY->value(),
        ui->spinBoxCrossCodeDistance->value(), ui->doubleSpinBoxCrossCodeAngle->value(),
        ui->comboBoxLCharCross->currentText() + ui->comboBoxRCharCross->currentText());
}

void CrossTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
