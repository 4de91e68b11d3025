#include "widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "codevalues.h"

void Widget::on_pushButtonBulkPrintRack_clicked()
{
    chooseCsvFile(csvPathRack, ui->lineEditCSVPathRack);
}

void Widget::on_pButtonGenRCode_clicked()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    if (ui->gBoxSingleRCode->isChecked())
        generateSingleCode(ui->lineEditSingleRCode->text(), PlacementMode::RackSingle);
    else if (ui->gBoxFileWayBatchRCode->isChecked())
        generateFromCsv(csvPathRack, ui->lineEditCSVPathRack, PlacementMode::RackCsv);
    else if (ui->gBoxStepWayBatchRCode->isChecked())
        runRackStepRow();
}

void Widget::runRackStepRow()
{
    if (!confirmRunSize(rackRowSize(upXCount)))
        return;

    const CodeRun row = rackRowRun(upXStart, upXCount, upXStep);
    setWorkingList(row.codes, row.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "codeinfo:" << code;

    renderCodeList();
}
