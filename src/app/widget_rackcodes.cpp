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
        generateSingleCode(ui->lineEditSingleRCode->text(), PlacementMode::RackSingle);
    else if (ui->gBoxFileWayBatchRCode->isChecked())
        generateFromCsv(csvPathRack, ui->lineEditCSVPathRack, PlacementMode::RackCsv);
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
        setWorkingList(QStringList(), MarkerPlacements());
        showNothingToGenerate(false);
        return;
    }
    if (!confirmRunSize(rackRowSize(upXCount),
                        rackRowCodes(upXStart, std::min(upXCount, 3), upXStep)))
        return;

    const CodeRun row = rackRowRun(upXStart, upXCount, upXStep);
    setWorkingList(row.codes, row.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "codeinfo:" << code;

    renderCodeList();
}
