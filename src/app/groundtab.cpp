#include "app/groundtab.h"
#include "ui_widget.h"

#include <QDebug>

#include "core/command/clicommand.h"
#include "app/labelchoice.h"
#include "app/styleedit.h"
#include "core/output/templatecsv.h"

GroundTab::GroundTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels,
                     QWidget *window)
    : QObject(window), ui(ui), style(style), labels(labels), window(window),
      modeChoice({ui->gBoxSingleGCode, ui->gBoxFileWayBatchGCode, ui->gBoxStepWayBatchGCode,
                  ui->lineEditSingleGCode, ui->lineEditCSVPath, ui->pushButtonBulkPrint,
                  ui->cLinkButDownTemplateCSV},
                 {PlacementMode::GroundSingle, PlacementMode::GroundCsv, groundTemplateCodes()},
                 window)
{
    connect(ui->groupBox_7, &QGroupBox::toggled, this, &GroundTab::rotationToggled);
    for (QRadioButton *button : {ui->radioButtonStartPoint, ui->radioButtonCenterPoint,
                                 ui->radioButtonCustomPoint})
        connect(button, &QRadioButton::toggled, this, &GroundTab::pivotToggled);
    connect(ui->pushButtonSetGCodeParam, &QPushButton::clicked, this, &GroundTab::editStyle);
}

StepGrid GroundTab::grid() const
{
    return StepGrid{ui->spinBox_Down_X_Start->value(), ui->spinBox_Down_X_Count->value(),
                    ui->spinBox_Down_X_Step->value(),  ui->spinBox_Down_Y_Start->value(),
                    ui->spinBox_Down_Y_Count->value(), ui->spinBox_Down_Y_Step->value()};
}

GridRotation GroundTab::rotation() const
{
    RotationPivot pivot = RotationPivot::StartPoint;
    if (ui->radioButtonCenterPoint->isChecked())
        pivot = RotationPivot::CentrePoint;
    else if (ui->radioButtonCustomPoint->isChecked())
        pivot = RotationPivot::CustomPoint;
    return GridRotation{ui->groupBox_7->isChecked(), ui->doubleSpinBox_angle->value(), pivot,
                        CodePoint{ui->spinBoxCustomX->value(), ui->spinBoxCustomY->value()}};
}

qint64 GroundTab::runSize() const
{
    return stepGridSize(grid());
}

QStringList GroundTab::firstCodes() const
{
    const StepGrid g = grid();
    return {gridCode(CodePoint{g.xStart, g.yStart}, firstLetter(), secondLetter())};
}

CodeRun GroundTab::run(QStringList *unrotatedCodes) const
{
    return groundGridRun(grid(), firstLetter(), secondLetter(), rotation(), unrotatedCodes);
}

QStringList GroundTab::commandLineArguments() const
{
    if (modeChoice.mode() == ModeChoice::Step)
        return CliCommand::gridArguments(grid(), firstLetter() + secondLetter(), rotation());
    return modeChoice.commandLineArguments();
}

QString GroundTab::firstLetter() const
{
    return ui->comboBoxLChar->currentText();
}

QString GroundTab::secondLetter() const
{
    return ui->comboBoxRChar->currentText();
}

QRadioButton *GroundTab::checkedPivotButton() const
{
    for (QRadioButton *button : {ui->radioButtonStartPoint, ui->radioButtonCenterPoint,
                                 ui->radioButtonCustomPoint}) {
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

void GroundTab::rotationToggled()
{
    ui->radioButtonStartPoint->setChecked(true);
}

void GroundTab::pivotToggled(bool checked)
{
    const QRadioButton *button = checkedPivotButton();
    if (!checked || !button)
        return;
    ui->groupBox_customXY->setEnabled(button == ui->radioButtonCustomPoint);
    qDebug() << "当前选中：" << button->objectName() << button->text();
}

void GroundTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
