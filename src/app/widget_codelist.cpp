#include "widget.h"
#include "ui_widget.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

#include "csvcodes.h"
#include "generationrun.h"
#include "markerbatch.h"
#include "runprogress.h"
#include "templatecsv.h"

bool Widget::readCsvCodes(const QString &path, QStringList &codes)
{
    return CsvCodeReader::read(path, codes).status != CsvCodeReader::Status::CannotOpen;
}

void Widget::renderCodeList(std::function<void()> afterwards)
{
    const QStringList codes = csvCodeList;
    if (codes.isEmpty() || runInProgress()) {
        if (afterwards)
            afterwards();
        return;
    }
    // Drawn on the thread pool, delivered here in run order: the set, the
    // messages (one box per refused value) and the preview come out as if
    // the values were rendered one after the other.
    auto *run = new GenerationRun(codes, activeParam, markerCanvas(), this);
    auto *progress = new RunProgress(this, tr("正在生成二维码：%1 / %2"), tr("取消"),
                                     codes.size());
    progress->setParent(run);
    generationRun = run;

    // The preview follows a few times a second and ends on the newest marker.
    struct Preview
    {
        MarkerResult newest;
        QString code;
        bool due = false;
        QElapsedTimer since;
    };
    auto preview = std::make_shared<Preview>();
    preview->since.start();
    const auto showPreview = [this, preview] {
        if (!preview->due)
            return;
        showMarker(preview->code, preview->newest, codeImages.last());
        preview->due = false;
        preview->since.restart();
    };

    connect(progress, &RunProgress::cancelRequested, run, &GenerationRun::cancel);
    connect(run, &GenerationRun::outcomeReady, this,
            [this, run, preview](int, const QString &code, const MarkerBatch::Outcome &outcome) {
                // A refusal box turns the event loop; the run waits meanwhile.
                run->pause();
                const bool ok = reportMarkerResult(code, outcome.result);
                run->resume();
                if (!ok)
                    return;
                codeImages.append(outcome.marker);
                codeImageNames.append(outcome.result.name);
                preview->newest = outcome.result;
                preview->code = code;
                preview->due = true;
            });
    connect(run, &GenerationRun::progressed, this,
            [progress, preview, showPreview](int done, int) {
                constexpr int previewMs = 250;
                if (preview->since.elapsed() >= previewMs)
                    showPreview();
                progress->setDone(done);
            });
    connect(run, &GenerationRun::finished, this, [this, run, showPreview, afterwards](bool) {
        showPreview();
        generationRun = nullptr;
        run->deleteLater();
        if (afterwards)
            afterwards();
    });
    run->start();
}

bool Widget::runInProgress() const
{
    return generationRun || saveRun;
}

void Widget::generateSingleCode(const QString &code)
{
    if (createDMCodeImage(code, currentImage, currentImageName)) {
        codeImages.append(currentImage);
        codeImageNames.append(currentImageName);
    }
}

void Widget::generateFromCsv(const QString &path, QLineEdit *pathEdit)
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
        csvCodeList.clear();
        showCsvOpenWarning(nullptr);
        return;
    }
    // A long file costs as much as a large grid: same question, same limit.
    if (!confirmRunSize(codes.size()))
        return;
    csvCodeList = codes;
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
