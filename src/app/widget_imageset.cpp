// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "app/labelchoice.h"
#include "app/printerchoice.h"
#include "app/recentdirectory.h"
#include "ui_widget.h"

#include "app/runprogress.h"
#include "app/saverun.h"
#include "core/output/outputnames.h"
#include "core/site/placementchecks.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/workprogress.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QThreadPool>

#include <memory>

void Widget::on_pushButtonClearDMCodeImages_clicked()
{
    if (runInProgress())
        return;
    // Hours of generation can go with one click: ask first.
    if (!markers.isEmpty()
        && QMessageBox::warning(this, tr("警告"),
                                tr("确定清除二维码集中的 %1 个二维码吗？")
                                    .arg(QLocale().toString(markers.size())),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    markers.clear();
    workingCodes.clear();
    workingPlacements.clear();
    ui->label->clear();
    ui->label_base->setText(tr("基本信息："));
    ui->label_base->setToolTip(QString());
    updateSetCount();
}

void Widget::on_pushButtonSaveDMCodeImages_clicked()
{
    if (runInProgress())
        return;
    // Nothing ever rendered; a cleared set is only noticed after the dialog.
    if (currentImage.isNull() && markers.isEmpty()) {
        QMessageBox::information(this, tr("信息"), tr("请输入二维码信息进行生成后再保存"));
        return;
    }
    // Asking for a directory and then writing nothing would look like success.
    const bool siteMap = ui->checkBoxSaveSiteMap->isChecked();
    const bool lif = ui->checkBoxLif->isChecked();
    const bool sheets = ui->checkBoxSaveSheets->isChecked();
    if (!anySaveOutputChosen()) {
        QMessageBox::information(this, tr("信息"),
                                 tr("请至少勾选一种保存格式（PNG、SVG 或 PDF）后再保存"));
        return;
    }

    const QString path = QFileDialog::getExistingDirectory(
        this, QString(), RecentDirectory::startDirectory(RecentDirectory::Purpose::Save),
        QFileDialog::ShowDirsOnly);
    if (path.isEmpty()) {
        QMessageBox::information(this, tr("信息"), tr("保存失败"));
        return;
    }
    RecentDirectory::rememberDirectory(RecentDirectory::Purpose::Save, path);
    lastSaveDirectory = path;
    // A directory that takes no file is said at once, nothing tried in it.
    {
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("qira-probe-XXXXXX")));
        if (!probe.open()) {
            QMessageBox::warning(this, tr("警告"), tr("目录 %1 无法写入文件：%2")
                                                       .arg(QDir::toNativeSeparators(QDir::cleanPath(path)),
                                                            probe.errorString()));
            return;
        }
    }
    if (markers.isEmpty()) {
        QMessageBox::information(this, tr("信息"), tr("请输入二维码信息进行生成后再保存"));
        return;
    }

    // The PDFs are drawn for the printer chosen; the map names it.
    QString printerError;
    const PrinterProfile printer = printerChoice->current(&printerError);
    if (!printerError.isEmpty()) {
        QMessageBox::warning(this, tr("警告"), tr("所选打印机的校准无法读取：\n%1").arg(printerError));
        return;
    }
    // One placement per marker: the outputs note in it where they put the
    // marker, and the site map is written from them.
    MarkerPlacements placements = markers.placements();
    for (MarkerPlacement &p : placements)
        p.printer = printer.name;
    // Before anything is written: a robot map (and a LIF layout's node ids) needs every code once.
    if ((siteMap || lif) && !confirmSiteMapDuplicates(placements))
        return;

    auto *run = new SaveRun(this);
    saveRun = run;
    // One save, one stamp, for every file it writes.
    const QString stamp = OutputNames::stamp(QDateTime::currentDateTime());
    lastSaveStamp = stamp;
    OutputRequest request = OutputRequest::window(path, stamp, ui->checkBoxSavePNGImg->isChecked(),
                                                  ui->checkBoxSaveSVGImg->isChecked(),
                                                  ui->checkBoxSavePDFImg->isChecked(), sheets, siteMap,
                                                  lif);
    request.printer = printer;
    addDrawingChoices(request);
    labelChoice->addTo(request, path, stamp);
    // The command line computes it the same way from the same values and style.
    request.setId = SetSave::setId(markers.images(), markers.names(), placements, activeParam);
    request.style = activeParam;
    addSavePhases(*run, request, placements);
    startSave(run, path);
}

void Widget::startSave(SaveRun *run, const QString &path)
{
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
    connect(run, &SaveRun::finished, this, [this, run, progress, path](const SaveReport &report) {
        delete *progress;
        *progress = nullptr;
        saveRun = nullptr;
        run->deleteLater();
        showSaveReport(report, path);
    });
    run->start();
}

void Widget::addDrawingChoices(OutputRequest &request) const
{
    request.vector = ui->checkBoxVector->isChecked();
    request.bleedMm = ui->checkBoxSavePDFImg->isChecked() ? ui->doubleSpinBoxBleed->value() : 0;
}

void Widget::showSaveReport(const SaveReport &report, const QString &dir)
{
    // One separator between the directory and the name, whatever the
    // file's own name keeps.
    const QString firstFailure = report.firstFailedPath.isEmpty()
        ? report.firstFailure
        : QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QDir::cleanPath(report.firstFailedPath)),
                                       report.firstFailedReason);
    const QString failures = report.written == 0
        ? tr("%1 个文件未能写入。\n第一个未写入的文件：%2").arg(QString::number(report.failed), firstFailure)
        : tr("%1 个文件未能写入，其余 %2 个文件已写入。\n第一个未写入的文件：%3")
              .arg(QString::number(report.failed), QString::number(report.written), firstFailure);
    if (report.cancelled) {
        // What was written stays; it is not a complete save.
        const QString text = tr("保存已取消，已写入的 %1 个文件保留在目录中。")
                           .arg(QString::number(report.written));
        if (!report.ok())
            QMessageBox::warning(this, tr("警告"), text + QLatin1Char('\n') + failures);
        else
            QMessageBox::information(this, tr("信息"), text);
    } else if (report.ok()) {
        QMessageBox::information(this, tr("信息"),
                                 tr("保存成功") + QLatin1Char('\n')
                                     + tr("%1 个文件已写入 %2")
                                           .arg(QLocale().toString(report.written),
                                                QDir::toNativeSeparators(dir)));
    } else {
        QMessageBox::warning(this, tr("警告"), failures);
    }
}

namespace {

// What the phases of one save share: the set as it was when the save began
// (copies cost nothing, the PNG bytes are shared), the outputs, and the
// placements they fill in, for the map at the end.
struct SaveState
{
    OutputRequest request;
    MarkerImageList images;
    QStringList names;
    MarkerPlacements placements;
    std::unique_ptr<SaveOutputs> outputs;
    CodeParam labelStyle;   // for markers that kept no style of their own
};

// One phase's stage of the set into the outputs.
SaveReport feedStage(SaveState &state, SaveOutputs::Stage stage, bool pdfBeside, QThreadPool &pool,
                     WorkProgress *progress)
{
    using Stage = SaveOutputs::Stage;
    if (stage == Stage::Files && pdfBeside)
        return SetSave::feedFilesWithPdf(*state.outputs, state.images, state.names, state.placements,
                                         progress);
    if (stage == Stage::Labels)
        return SetSave::feedLabels(*state.outputs, state.request.label, state.labelStyle, state.images,
                                   state.names, state.placements, pool, progress);
    return SetSave::feed(*state.outputs, stage, state.images, state.names, state.placements, progress);
}

} // namespace

void Widget::addSavePhases(SaveRun &run, const OutputRequest &request,
                           const MarkerPlacements &placements)
{
    auto state = std::make_shared<SaveState>();
    state->request = request;
    const MarkerSet::Snapshot set = markers.snapshot();
    state->images = set.images;
    state->names = set.names;
    state->placements = placements;
    state->labelStyle = currentTabStyle();
    using Stage = SaveOutputs::Stage;
    const int count = markers.size();
    // With marker files, the 60 mm PDF is written beside them, in their phase.
    const bool files = request.png || request.svg;
    const bool pdfBeside = files && !request.pdf.isEmpty();
    // The set goes into the outputs stage by stage, each with its own
    // progress; the map comes last, naming the files, pages and cells, and a
    // cancelled save has none, it would list files that are not there.
    const struct
    {
        bool asked;
        QString label;
        int total;
        Stage stage;
    } phases[] = {{files, tr("正在保存 PNG / SVG 文件：%1 / %2"), count, Stage::Files},
                  {!request.pdf.isEmpty() && !pdfBeside, tr("正在保存 PDF：%1 / %2 页"), count, Stage::Pdf},
                  {!request.sheets.isEmpty(), tr("正在保存 A4 拼版：%1 / %2 个二维码"), count, Stage::Sheets},
                  {!request.zpl.isEmpty(), tr("正在保存 ZPL 标签：%1 / %2"), count, Stage::Labels},
                  {!request.mapCsv.isEmpty(), tr("正在保存坐标表：%1 / %2"), 1, Stage::Map}};
    for (const auto &phase : phases) {
        if (!phase.asked)
            continue;
        const Stage stage = phase.stage;
        run.addPhase({phase.label, phase.total,
                      [state, stage, pdfBeside](WorkProgress &progress, QThreadPool &pool, const QList<SaveReport> &) {
                          // Made on the worker: preparing the directory touches the disk.
                          // The marker files are written on the save's own threads.
                          if (!state->outputs)
                              state->outputs = std::make_unique<SaveOutputs>(state->request, &pool);
                          // The map is one step, whatever the set's size.
                          WorkProgress *counted = stage == Stage::Map ? nullptr : &progress;
                          SaveReport report = feedStage(*state, stage, pdfBeside, pool, counted);
                          if (stage == Stage::Map)
                              progress.step();
                          return report;
                      }});
    }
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
