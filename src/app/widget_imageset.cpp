#include "widget.h"
#include "ui_widget.h"

void Widget::on_pushButtonClearDMCodeImages_clicked()
{
    // No confirmation: the set is only the working result of this session.
    codeImages.clear();
    codeImageNames.clear();
    csvCodeList.clear();
    ui->label->clear();
}

// Not built yet.
void Widget::on_pushButtonSaveDMCodeImages_clicked() {}
void Widget::saveDMCodeImages(const QString &, const QList<QImage> &, const QStringList &) {}
void Widget::saveDMCodeImagesPdf(const QString &, const QList<QImage> &) {}
