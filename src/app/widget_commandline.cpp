#include "widget.h"
#include "ui_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include "clicommand.h"

QStringList Widget::commandLineArguments() const
{
    const int tab = ui->tabWidget->currentIndex();
    QStringList args;
    switch (tab) {
    case 0:
        if (ui->gBoxFileWayBatchGCode->isChecked()) {
            args = CliCommand::csvArguments(csvPath);
        } else if (ui->gBoxStepWayBatchGCode->isChecked()) {
            const StepGrid grid{downXStart, downXCount, downXStep, downYStart, downYCount, downYStep};
            const RotationPivot pivot = rotatePoint == 2 ? RotationPivot::CentrePoint
                : rotatePoint == 3 ? RotationPivot::CustomPoint : RotationPivot::StartPoint;
            const GridRotation rotation{rotateEnabled, rotateAngle, pivot,
                                        CodePoint{ui->spinBoxCustomX->value(),
                                                  ui->spinBoxCustomY->value()}};
            args = CliCommand::gridArguments(
                grid, ui->comboBoxLChar->currentText() + ui->comboBoxRChar->currentText(), rotation);
        } else {
            args = CliCommand::valuesArguments({ui->lineEditSingleGCode->text()});
        }
        break;
    case 1:
        if (ui->gBoxFileWayBatchRCode->isChecked())
            args = CliCommand::csvArguments(csvPathRack);
        else if (ui->gBoxStepWayBatchRCode->isChecked())
            args = CliCommand::rackArguments(upXStart, upXCount, upXStep);
        else
            args = CliCommand::valuesArguments({ui->lineEditSingleRCode->text()});
        break;
    case 2:
        args = CliCommand::crossArguments(
            ui->spinBoxspinBoxCrossCenterX->value(), ui->spinBoxspinBoxCrossCenterY->value(),
            ui->spinBoxCrossCodeDistance->value(), ui->doubleSpinBoxCrossCodeAngle->value(),
            ui->comboBoxLCharCross->currentText() + ui->comboBoxRCharCross->currentText());
        break;
    default:
        args = CliCommand::obliqueArguments(
            ObliqueLine{obliqueStartX, obliqueStartY, obliqueEndX, obliqueEndY, obliqueCodeDistance},
            ui->comboBoxLCharOblique->currentText() + ui->comboBoxRCharOblique->currentText());
        break;
    }
    args += CliCommand::styleArguments(tab == 1 ? rackParam : groundParam);
    bool png = ui->checkBoxSavePNGImg->isChecked();
    const bool svg = ui->checkBoxSaveSVGImg->isChecked();
    const bool pdf = ui->checkBoxSavePDFImg->isChecked();
    const bool sheets = ui->checkBoxSaveSheets->isChecked();
    const bool map = ui->checkBoxSaveSiteMap->isChecked();
    // The tool insists on an output; the window would ask for one.
    if (!png && !svg && !pdf && !sheets && !map)
        png = true;
    return args + CliCommand::outputArguments(QStringLiteral("."), png, svg, pdf, sheets, map);
}

void Widget::on_pushButtonCommandLine_clicked()
{
    const QString command = CliCommand::commandLine(commandLineArguments());
    QGuiApplication::clipboard()->setText(command);
    QMessageBox box(QMessageBox::Information, tr("命令行"),
                    tr("与当前页、方式和参数相同的命令行（已复制到剪贴板）：")
                        + QStringLiteral("\n\n") + command,
                    QMessageBox::Ok, this);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
