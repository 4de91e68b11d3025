#include "widget.h"
#include "ui_widget.h"

#include "qiracodeparamdialog.h"

// One dialog per edit; the record changes only when the operator presses OK.
// activeParam is left alone: each generation run refreshes it first.
void Widget::editCodeParam(CodeParam &record, const QString &title)
{
    auto *dialog = new QIRACodeParamDialog(this);
    dialog->setWindowTitle(title);
    dialog->setCodeParam(record);
    if (dialog->exec() == QDialog::Accepted)
        record = dialog->codeParam();
    delete dialog;
}

// The titles follow the interface language like every other text.
void Widget::on_pushButtonSetGCodeParam_clicked()
{
    editCodeParam(groundParam, tr("地码参数设置"));
}

void Widget::on_pushButtonSetRCodeParam_clicked()
{
    editCodeParam(rackParam, tr("货码参数设置"));
}

void Widget::on_pushButtonSetCrossGCodeParam_clicked()
{
    editCodeParam(groundParam, tr("地码参数设置"));
}

void Widget::on_pushButtonSetGCodeParam_2_clicked()
{
    editCodeParam(groundParam, tr("地码参数设置"));
}
