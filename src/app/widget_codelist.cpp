#include "widget.h"
#include "ui_widget.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "csvcodes.h"
#include "longrun.h"
#include "markerbatch.h"
#include "placement.h"
#include "templatecsv.h"

bool Widget::readCsvCodes(const QString &path, QStringList &codes)
{
    return readCsvCodeValues(path, codes);
}

void Widget::renderCodeList()
{
    // A copy: message boxes run the event loop while the run goes on.
    const QStringList codes = csvCodeList;
    const MarkerPlacements placements = csvCodePlacements;
    if (codes.isEmpty())
        return;
    // Drawn on the thread pool, taken back here in run order: the set, the
    // messages (one box per refused value) and the preview come out as if
    // the values were rendered one after the other.
    MarkerBatch batch(codes, activeParam, markerCanvas());
    batch.start();
    LongRun run(this, tr("正在生成二维码：%1 / %2"), tr("取消"), codes.size());
    // Short turns keep the window painting and the Cancel button answering;
    // the preview follows a few times a second and ends on the newest marker.
    constexpr int turnMs = 30;
    constexpr int previewMs = 250;
    QElapsedTimer sincePreview;
    sincePreview.start();
    MarkerResult newest;
    QString newestCode;
    bool previewDue = false;
    int next = 0;
    while (next < codes.size() && !run.cancelled()) {
        QElapsedTimer turn;
        turn.start();
        while (next < codes.size() && batch.isReady(next) && turn.elapsed() < turnMs) {
            const MarkerBatch::Outcome outcome = batch.take(next);
            const QString &code = codes.at(next++);
            if (!reportMarkerResult(code, outcome.result))
                continue;
            codeImages.append(outcome.marker);
            codeImageNames.append(outcome.result.name);
            // A list set without its placements (none of the modes does)
            // still gets a record of its value.
            MarkerPlacement placement = placements.size() == codes.size()
                ? placements.at(next - 1)
                : Placement::fromValue(code, PlacementMode::Unknown);
            Placement::setStyle(placement, activeParam);
            codePlacements.append(placement);
            newest = outcome.result;
            newestCode = code;
            previewDue = true;
        }
        if (previewDue && (next == codes.size() || sincePreview.elapsed() >= previewMs)) {
            showMarker(newestCode, newest, codeImages.last());
            previewDue = false;
            sincePreview.restart();
        }
        run.setDone(next);
        if (next < codes.size() && !batch.isReady(next))
            run.wait(10);
    }
    if (previewDue)   // cancelled since the last preview
        showMarker(newestCode, newest, codeImages.last());
}

void Widget::generateSingleCode(const QString &code, PlacementMode mode)
{
    if (createDMCodeImage(code, currentImage, currentImageName)) {
        codeImages.append(currentImage);
        codeImageNames.append(currentImageName);
        MarkerPlacement placement = Placement::fromValue(code, mode);
        Placement::setStyle(placement, activeParam);
        codePlacements.append(placement);
    }
}

void Widget::setWorkingList(const QStringList &codes, const MarkerPlacements &placements)
{
    csvCodeList = codes;
    csvCodePlacements = placements;
}

void Widget::generateFromCsv(const QString &path, QLineEdit *pathEdit, PlacementMode mode)
{
    if (path.isEmpty()) {
        showCsvOpenWarning(pathEdit);
        return;
    }
    // Read afresh at every press so edits to the file are picked up.
    QStringList codes;
    if (!readCsvCodes(path, codes)) {
        // Moved, deleted or locked since it was loaded. The path stays shown
        // so the operator sees which file it was.
        setWorkingList(QStringList(), MarkerPlacements());
        showCsvOpenWarning(nullptr);
        return;
    }
    // A long file costs as much as a large grid: same question, same limit.
    if (!confirmRunSize(codes.size()))
        return;
    MarkerPlacements placements;
    placements.reserve(codes.size());
    for (const QString &code : qAsConst(codes))
        placements.append(Placement::fromValue(code, mode));
    setWorkingList(codes, placements);
    renderCodeList();
}

void Widget::chooseCsvFile(QString &path, QLineEdit *pathEdit)
{
    path = QFileDialog::getOpenFileName(this, tr("Open CSV File"), QStringLiteral("./"),
                                        tr("File (*.csv)"));
    if (!path.isEmpty())
        pathEdit->setText(path);
    else
        showCsvOpenWarning(pathEdit);
}

void Widget::showCsvOpenWarning(QLineEdit *pathEdit)
{
    QMessageBox::warning(this, tr("警告"), tr("打开csv文件失败!"));
    if (pathEdit)
        pathEdit->clear();
}

void Widget::saveTemplateCsv(const QStringList &exampleCodes)
{
    QString path = QFileDialog::getSaveFileName(this, tr("保存模板文件"),
                                                QStringLiteral("./template.csv"),
                                                tr("File (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (writeTemplateCsv(path, exampleCodes))
        QMessageBox::information(this, tr("信息"), tr("模板文件已保存"));
    else
        QMessageBox::warning(this, tr("警告"), tr("模板文件保存失败!"));
}
