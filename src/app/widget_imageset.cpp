#include "widget.h"
#include "ui_widget.h"

#include "markerfiles.h"
#include "outputnames.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>

void Widget::on_pushButtonClearDMCodeImages_clicked()
{
    // No confirmation: the set is only the working result of this session.
    codeImages.clear();
    codeImageNames.clear();
    csvCodeList.clear();
    ui->label->clear();
}

void Widget::on_pushButtonSaveDMCodeImages_clicked()
{
    // Nothing ever rendered; a cleared set is only noticed after the dialog.
    if (currentImage.isNull() && codeImages.isEmpty()) {
        QMessageBox::information(this, tr("信息"), tr("请输入二维码信息进行生成后再保存"));
        return;
    }
    // Asking for a directory and then writing nothing would look like success.
    if (!ui->checkBoxSavePNGImg->isChecked() && !ui->checkBoxSaveSVGImg->isChecked()
        && !ui->checkBoxSavePDFImg->isChecked()) {
        QMessageBox::information(this, tr("信息"),
                                 tr("请至少勾选一种保存格式（PNG、SVG 或 PDF）后再保存"));
        return;
    }

    const QString path = QFileDialog::getExistingDirectory(this, QString(), QString(),
                                                           QFileDialog::ShowDirsOnly);
    if (path.isEmpty()) {
        QMessageBox::information(this, tr("信息"), tr("保存失败"));
        return;
    }
    if (codeImages.isEmpty()) {
        QMessageBox::information(this, tr("信息"), tr("请输入二维码信息进行生成后再保存"));
        return;
    }

    SaveReport report = saveDMCodeImages(path, codeImages, codeImageNames);
    if (ui->checkBoxSavePDFImg->isChecked())
        report.add(saveDMCodeImagesPdf(path, codeImages));

    if (report.ok()) {
        QMessageBox::information(this, tr("信息"), tr("保存成功"));
    } else {
        QMessageBox::warning(this, tr("警告"),
                             tr("%1 个文件未能写入，其余 %2 个文件已写入。\n第一个未写入的文件：%3")
                                 .arg(QString::number(report.failed),
                                      QString::number(report.written), report.firstFailure));
    }
}

SaveReport Widget::saveDMCodeImages(const QString &path, const QList<QImage> &images,
                                    const QStringList &names)
{
    OutputPathReserver reserver;
    return MarkerFiles::saveImages(path, images, names, ui->checkBoxSavePNGImg->isChecked(),
                                   ui->checkBoxSaveSVGImg->isChecked(), reserver,
                                   [] { return QDateTime::currentDateTime(); });
}

SaveReport Widget::saveDMCodeImagesPdf(const QString &path, const QList<QImage> &images)
{
    // Named after the moment the PDF is started, after the PNG and SVG files.
    OutputPathReserver reserver;
    return MarkerFiles::savePdf(path, images, QDateTime::currentDateTime(), reserver);
}
