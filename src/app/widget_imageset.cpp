#include "widget.h"
#include "ui_widget.h"

#include "imagesetsave.h"
#include "runprogress.h"
#include "saverun.h"
#include "outputnames.h"
#include "workprogress.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QThreadPool>

#include <memory>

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
    if (runInProgress())
        return;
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

    auto *run = new SaveRun(this);
    saveRun = run;
    // The workers read snapshots; nothing can change the set meanwhile, but
    // the copies cost nothing and keep them off the window's members.
    saveDMCodeImages(*run, path, codeImages, codeImageNames);
    if (ui->checkBoxSavePDFImg->isChecked())
        saveDMCodeImagesPdf(*run, path, codeImages);

    // Each phase shows its own progress, as long saves always have.
    auto progress = std::make_shared<RunProgress *>(nullptr);
    connect(run, &SaveRun::phaseStarted, this, [this, run, progress](const QString &label,
                                                                      int total) {
        delete *progress;
        *progress = new RunProgress(this, label, tr("取消"), total);
        (*progress)->setParent(run);
        connect(*progress, &RunProgress::cancelRequested, run, &SaveRun::cancel);
    });
    connect(run, &SaveRun::progressed, this, [progress](int done, int) {
        if (*progress)
            (*progress)->setDone(done);
    });
    connect(run, &SaveRun::finished, this, [this, run, progress](const SaveReport &report) {
        delete *progress;
        *progress = nullptr;
        saveRun = nullptr;
        run->deleteLater();
        showSaveReport(report);
    });
    run->start();
}

void Widget::showSaveReport(const SaveReport &report)
{
    const QString failures =
        tr("%1 个文件未能写入，其余 %2 个文件已写入。\n第一个未写入的文件：%3")
            .arg(QString::number(report.failed), QString::number(report.written),
                 report.firstFailure);
    if (report.cancelled) {
        // What was written stays; it is not a complete save.
        const QString text = tr("保存已取消，已写入的 %1 个文件保留在目录中。")
                           .arg(QString::number(report.written));
        if (!report.ok())
            QMessageBox::warning(this, tr("警告"), text + QLatin1Char('\n') + failures);
        else
            QMessageBox::information(this, tr("信息"), text);
    } else if (report.ok()) {
        QMessageBox::information(this, tr("信息"), tr("保存成功"));
    } else {
        QMessageBox::warning(this, tr("警告"), failures);
    }
}

void Widget::saveDMCodeImages(SaveRun &run, const QString &path, const MarkerImageList &images,
                              const QStringList &names)
{
    const bool png = ui->checkBoxSavePNGImg->isChecked();
    const bool svg = ui->checkBoxSaveSVGImg->isChecked();
    if (!png && !svg)
        return;
    const MarkerImageList set = images;
    const QStringList setNames = names;
    run.addPhase({tr("正在保存 PNG / SVG 文件：%1 / %2"), set.size(),
                  [=](WorkProgress &progress, QThreadPool &pool) {
                      OutputPathReserver reserver;
                      return ImageSetSave::saveImages(path, set, setNames, png, svg, reserver,
                                                      [] { return QDateTime::currentDateTime(); },
                                                      &progress, &pool);
                  }});
}

void Widget::saveDMCodeImagesPdf(SaveRun &run, const QString &path, const MarkerImageList &images)
{
    const MarkerImageList set = images;
    run.addPhase({tr("正在保存 PDF：%1 / %2 页"), set.size(),
                  [=](WorkProgress &progress, QThreadPool &pool) {
                      // Named after the moment the PDF is started, after the
                      // PNG and SVG files.
                      const QDateTime when = QDateTime::currentDateTime();
                      OutputPathReserver reserver;
                      return ImageSetSave::savePdf(path, set, when, reserver, &progress, &pool);
                  }});
}
