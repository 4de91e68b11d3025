#include "widget.h"
#include "ui_widget.h"

#include "imagesetsave.h"
#include "longrun.h"
#include "outputnames.h"
#include "placementchecks.h"
#include "sitemapsave.h"
#include "workprogress.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

#include <functional>

void Widget::on_pushButtonClearDMCodeImages_clicked()
{
    // No confirmation: the set is only the working result of this session.
    codeImages.clear();
    codeImageNames.clear();
    codePlacements.clear();
    csvCodeList.clear();
    csvCodePlacements.clear();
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
    const bool siteMap = ui->checkBoxSaveSiteMap->isChecked();
    if (!ui->checkBoxSavePNGImg->isChecked() && !ui->checkBoxSaveSVGImg->isChecked()
        && !ui->checkBoxSavePDFImg->isChecked() && !siteMap) {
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

    MarkerPlacements placements;
    if (siteMap) {
        placements = setPlacements();
        // Before anything is written: a robot map needs every code once.
        if (!confirmSiteMapDuplicates(placements))
            return;
    }

    const SaveReport images = saveDMCodeImages(path, codeImages, codeImageNames);
    SaveReport report = images;
    SaveReport pdf;
    if (!report.cancelled && ui->checkBoxSavePDFImg->isChecked()) {
        pdf = saveDMCodeImagesPdf(path, codeImages);
        report.add(pdf);
    }
    // A cancelled save is not complete; its map would list files that are not there.
    if (siteMap && !report.cancelled) {
        SiteMapSave::attachSavedFiles(placements, codeImageNames, images.writtenPaths,
                                      ui->checkBoxSavePNGImg->isChecked(),
                                      ui->checkBoxSaveSVGImg->isChecked(),
                                      pdf.written > 0);
        report.add(SiteMapSave::save(path, placements, QDateTime::currentDateTime()));
    }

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

namespace {

// Runs a save on a worker thread while the window shows its progress; the
// dialog's Cancel asks the workers to stop starting files.
SaveReport runSave(QWidget *window, const QString &label, const QString &cancelText, int total,
                   const std::function<SaveReport(WorkProgress &, QThreadPool &)> &save)
{
    WorkProgress progress;
    QThreadPool pool;
    pool.setMaxThreadCount(std::min(QThreadPool::globalInstance()->maxThreadCount(),
                                    ImageSetSave::maxThreads));
    QFuture<SaveReport> job = QtConcurrent::run([&] { return save(progress, pool); });
    LongRun run(window, label, cancelText, total);
    while (!job.isFinished()) {
        run.wait(20);
        if (run.cancelled())
            progress.cancel();
        run.setDone(progress.done.load());
    }
    return job.result();
}

} // namespace

SaveReport Widget::saveDMCodeImages(const QString &path, const MarkerImageList &images,
                                    const QStringList &names)
{
    const bool png = ui->checkBoxSavePNGImg->isChecked();
    const bool svg = ui->checkBoxSaveSVGImg->isChecked();
    if (!png && !svg)
        return SaveReport();
    // The workers read a snapshot; nothing can change the set meanwhile, but
    // the copy costs nothing and keeps them off the window's members.
    const MarkerImageList set = images;
    const QStringList setNames = names;
    return runSave(this, tr("正在保存 PNG / SVG 文件：%1 / %2"), tr("取消"), set.size(),
                   [&](WorkProgress &progress, QThreadPool &pool) {
                       OutputPathReserver reserver;
                       return ImageSetSave::saveImages(path, set, setNames, png, svg, reserver,
                                                       [] { return QDateTime::currentDateTime(); },
                                                       &progress, &pool);
                   });
}

SaveReport Widget::saveDMCodeImagesPdf(const QString &path, const MarkerImageList &images)
{
    // Named after the moment the PDF is started, after the PNG and SVG files.
    const QDateTime when = QDateTime::currentDateTime();
    const MarkerImageList set = images;
    return runSave(this, tr("正在保存 PDF：%1 / %2 页"), tr("取消"), set.size(),
                   [&](WorkProgress &progress, QThreadPool &pool) {
                       OutputPathReserver reserver;
                       return ImageSetSave::savePdf(path, set, when, reserver, &progress, &pool);
                   });
}

MarkerPlacements Widget::setPlacements() const
{
    MarkerPlacements placements = codePlacements.mid(0, codeImages.size());
    // Markers appended without a record still get a row of their own.
    for (int i = placements.size(); i < codeImages.size(); ++i)
        placements.append(Placement::fromValue(QString(), PlacementMode::Unknown));
    return placements;
}

bool Widget::confirmSiteMapDuplicates(const MarkerPlacements &placements)
{
    const PlacementDuplicates found = PlacementChecks::findDuplicates(placements);
    if (found.isEmpty())
        return true;
    const auto markerList = [](const QVector<int> &indices) {
        QStringList numbers;
        for (int i : indices)
            numbers << QString::number(i + 1);
        return numbers.join(QStringLiteral(", "));
    };
    // Long lists are cut: the box has to fit the screen.
    constexpr int maxLines = 15;
    QStringList lines;
    int more = 0;
    for (const PlacementDuplicates::Group &g : found.values) {
        if (lines.size() < maxLines)
            lines << tr("重复码值 %1：第 %2 个二维码").arg(g.value, markerList(g.indices));
        else
            ++more;
    }
    for (const PlacementDuplicates::Group &g : found.positions) {
        if (lines.size() < maxLines)
            lines << tr("相同位置 (%1, %2) mm：第 %3 个二维码")
                         .arg(QString::number(g.xMm), QString::number(g.yMm),
                              markerList(g.indices));
        else
            ++more;
    }
    if (more > 0)
        lines << tr("另有 %1 处重复未列出").arg(QString::number(more));
    const QString text = tr("机器人地图中每个码只能出现一次，但二维码集中有：\n%1\n仍然保存吗？")
                             .arg(lines.join(QLatin1Char('\n')));
    return QMessageBox::warning(this, tr("警告"), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
        == QMessageBox::Yes;
}
