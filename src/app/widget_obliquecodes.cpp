#include "widget.h"
#include "ui_widget.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>

#include "codevalues.h"

void Widget::on_pButtonGenObliqueGCode_clicked()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    const ObliqueLine line{obliqueStartX, obliqueStartY, obliqueEndX, obliqueEndY,
                           obliqueCodeDistance};
    if (!confirmRunSize(obliquePointCount(line),
                        {signedLetterCode(CodePoint{obliqueStartX, obliqueStartY},
                                          ui->comboBoxLCharOblique->currentText(),
                                          ui->comboBoxRCharOblique->currentText())}))
        return;

    const CodeRun run = obliqueRun(line, ui->comboBoxLCharOblique->currentText(),
                                   ui->comboBoxRCharOblique->currentText());
    setWorkingList(run.codes, run.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "oblique codeinfo:" << code;

    // Every point of the run, also those the renderer refused, once it ended.
    const QString info = csvCodeList.join(QLatin1Char('\n'));
    renderCodeList([this, info] { ui->textEditObliqueCodeInfo->setPlainText(info); });
}

void Widget::on_pushButtonCopyObliqueCodeInfo_clicked()
{
    QGuiApplication::clipboard()->setText(ui->textEditObliqueCodeInfo->toPlainText());
}

void Widget::on_pushButtonClearObliqueCodeInfo_clicked()
{
    ui->textEditObliqueCodeInfo->clear();
}
