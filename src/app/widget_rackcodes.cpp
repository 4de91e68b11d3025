#include "widget.h"
#include "ui_widget.h"

#include <QDebug>

#include <algorithm>

#include "codevalues.h"

void Widget::on_pushButtonBulkPrintRack_clicked()
{
    chooseCsvFile(csvPathRack, ui->lineEditCSVPathRack);
}

void Widget::on_pButtonGenRCode_clicked()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    if (ui->gBoxSingleRCode->isChecked())
        generateSingleCode(ui->lineEditSingleRCode->text());
    else if (ui->gBoxFileWayBatchRCode->isChecked())
        generateFromCsv(csvPathRack, ui->lineEditCSVPathRack);
    else if (ui->gBoxStepWayBatchRCode->isChecked())
        runRackStepRow();
    else
        showNothingToGenerate(true);
}

void Widget::on_lineEditSingleRCode_returnPressed()
{
    on_pButtonGenRCode_clicked();
}

void Widget::runRackStepRow()
{
    if (rackRowSize(upXCount) == 0) {
        csvCodeList.clear();
        showNothingToGenerate(false);
        return;
    }
    if (!confirmRunSize(rackRowSize(upXCount),
                        rackRowCodes(upXStart, std::min(upXCount, 3), upXStep)))
        return;

    csvCodeList = rackRowCodes(upXStart, upXCount, upXStep);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "codeinfo:" << code;

    renderCodeList();
}
