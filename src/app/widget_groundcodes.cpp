/*
 * Handles the ground tab's CSV file picker and its generate button, with Return in the single-code
 * field doing the same as the button.
 */
#include "widget.h"
#include "ui_widget.h"

void Widget::on_pushButtonBulkPrint_clicked()
{
    chooseCsvFile(csvPath, ui->lineEditCSVPath);
}

void Widget::on_pButtonGenGCode_clicked()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    // The boxes are tested in order, so the first one checked decides.
    if (ui->gBoxSingleGCode->isChecked())
        generateSingleCode(ui->lineEditSingleGCode->text(), PlacementMode::GroundSingle);
    else if (ui->gBoxFileWayBatchGCode->isChecked())
        generateFromCsv(csvPath, ui->lineEditCSVPath, PlacementMode::GroundCsv);
    else if (ui->gBoxStepWayBatchGCode->isChecked())
        runGroundStepGrid();
    else
        showNothingToGenerate(true);
}

void Widget::on_lineEditSingleGCode_returnPressed()
{
    on_pButtonGenGCode_clicked();
}
