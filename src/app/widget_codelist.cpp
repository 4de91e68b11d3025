// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>

#include <memory>
#include <new>

#include "core/values/csvcodes.h"
#include "app/csvreadrun.h"
#include "core/values/csvrefusal.h"
#include "app/generationrun.h"
#include "app/modechoice.h"
#include "core/values/placement.h"
#include "app/runprogress.h"
#include "core/set/setrepeats.h"
#include "core/workprogress.h"

void Widget::readCsv(const QString &path, bool values, qint64 limit,
                     std::function<void(const CsvCodeReader::Result &, const QStringList &)> then)
{
    // On a worker, so the window paints and a long read can be cancelled.
    auto *run = new CsvReadRun(this, path,
                               values ? CsvReadRun::Pass::Read : CsvReadRun::Pass::Count, limit,
                               tr("正在读取 CSV 文件：%1 / %2 KB"), tr("取消"));
    csvReadRun = run;
    connect(run, &CsvReadRun::finished, this,
            [this, run, then](const CsvCodeReader::Result &result, const QStringList &codes) {
                run->deleteLater();
                // Still "at work" while `then` asks its questions, unless it
                // started the next pass or a run itself.
                then(result, codes);
                if (csvReadRun == run)
                    csvReadRun = nullptr;
            });
    run->start();
}

void Widget::showCsvRefusal(const CsvCodeReader::Result &result)
{
    const QString reason = CsvRefusal::reason(result, QLocale());
    if (reason.isEmpty())
        return;
    // Moved, deleted or locked since it was loaded. The path stays shown so
    // the operator sees which file it was.
    if (CsvRefusal::couldNotRead(result))
        setWorkingList(QStringList(), MarkerPlacements());
    // The described text, and below it why, as the system says it.
    QMessageBox box(QMessageBox::Warning, tr("警告"), reason, QMessageBox::Ok, this);
    box.setInformativeText(result.systemError);
    box.exec();
}

// What one generation run gathers on its way: the placements of its values,
// the preview to show next, and the refusals to sum up at the end.
struct Widget::RunOutcomes
{
    MarkerPlacements placements;
    std::function<void()> afterwards;
    RunRefusals refusals;
    // The preview follows a few times a second and ends on the newest marker.
    MarkerResult newest;
    QString newestCode;
    bool previewDue = false;
    QElapsedTimer sincePreview;
    // Markers that would not read are not boxed one by one: a run of
    // thousands would open thousands of boxes. One summary at the end.
    int notKept = 0;
    QStringList notKeptExamples;
    int setSizeBefore = 0;
};

void Widget::renderCodeList(std::function<void()> afterwards, bool fromCsv)
{
    const QStringList codes = workingCodes;
    // A CSV read hands over to its run from its own end; nothing else may.
    if (codes.isEmpty() || generationRun || saveRun) {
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

    auto state = std::make_shared<RunOutcomes>();
    state->placements = workingPlacements;
    state->afterwards = std::move(afterwards);
    state->refusals.fromCsv = fromCsv;
    state->sincePreview.start();
    state->setSizeBefore = markers.size();
    repeats->startGeneration();

    connect(progress, &RunProgress::cancelRequested, run, &GenerationRun::cancel);
    connect(run, &GenerationRun::outcomeReady, this,
            [this, run, state](int index, const QString &code, const RenderStream::Item &outcome) {
                keepOutcome(*run, *state, index, code, outcome.result, outcome.marker);
            });
    connect(run, &GenerationRun::progressed, this, [this, progress, state](int done, int) {
        constexpr int previewMs = 250;
        if (state->sincePreview.elapsed() >= previewMs)
            showRunPreview(*state);
        updateSetCount();
        progress->setDone(done);
    });
    connect(run, &GenerationRun::finished, this, [this, run, state](bool) {
        showRunPreview(*state);
        updateSetCount();
        showGenerationNotes(state->refusals.fromCsv ? run->total() : -1, markers.size() - state->setSizeBefore);
        generationRun = nullptr;
        run->deleteLater();
        showRunSummary(state->refusals);
        showNotKept(*state);
        if (state->afterwards)
            state->afterwards();
    });
    run->start();
}

void Widget::keepOutcome(GenerationRun &run, RunOutcomes &state, int index, const QString &code,
                         const MarkerResult &result, const MarkerImageList::Entry &marker)
{
    if (isLayoutRefusal(result)) {
        constexpr int shownExamples = 5;
        if (++state.notKept <= shownExamples)
            state.notKeptExamples << tr("%1：%2").arg(code, layoutRefusalReason(result));
        return;
    }
    // A refusal box turns the event loop; the run waits meanwhile.
    run.pause();
    const bool ok = reportMarkerResult(code, result, &state.refusals, index);
    run.resume();
    if (!ok) {
        // Memory ran out: what is held stays, the rest of the run goes.
        if (result.status == MarkerStatus::OutOfMemory)
            run.cancel();
        return;
    }
    // A list set without its placements still gets a record of its value.
    MarkerPlacement placement = index < state.placements.size()
        ? state.placements.at(index)
        : Placement::fromValue(code, PlacementMode::Unknown);
    Placement::setStyle(placement, activeParam);
    placement.readBack = marker.readBack ? ReadBack::Yes : ReadBack::No;
    if (!markers.append(marker, result.name, placement)) {
        showOutOfMemory();
        run.cancel();
        return;
    }
    state.newest = result;
    state.newestCode = code;
    state.previewDue = true;
}

void Widget::showRunPreview(RunOutcomes &state)
{
    if (!state.previewDue)
        return;
    showMarker(state.newestCode, state.newest, markers.images().last());
    state.previewDue = false;
    state.sincePreview.restart();
}

void Widget::showNotKept(const RunOutcomes &state)
{
    if (state.notKept == 0)
        return;
    QString text = tr("%1 个二维码读不出或文字显示不全，未加入二维码集：").arg(state.notKept);
    text += QLatin1Char('\n') + state.notKeptExamples.join(QLatin1Char('\n'));
    if (state.notKept > state.notKeptExamples.size())
        text += QLatin1Char('\n') + tr("……");
    QMessageBox::warning(this, tr("警告"), text);
}

void Widget::setWorkingList(const QStringList &codes, const MarkerPlacements &placements)
{
    workingCodes = codes;
    workingPlacements = placements;
}

void Widget::showGenerationNotes(int csvValues, int added)
{
    QStringList notes;
    if (csvValues >= 0)
        notes << tr("CSV：读取 %1 个码值，加入 %2 个")
                     .arg(QLocale().toString(csvValues), QLocale().toString(added));
    const int count = repeats->generationCount();
    if (count > 0) {
        QStringList which;
        for (const SetRepeats::Repeat &r : repeats->generationFirst()) {
            const QString value = fontMetrics().elidedText(r.value, Qt::ElideMiddle, 160);
            which << (r.sameValue ? tr("%1（码值）").arg(value) : tr("%1（位置）").arg(value));
        }
        if (count > which.size())
            which << tr("……");
        QString list = which.first();
        for (int i = 1; i < which.size(); ++i)
            list = tr("%1、%2").arg(list, which.at(i));
        notes << tr("重复 %1 个：%2").arg(QLocale().toString(count), list);
    }
    // One line under the preview's details, the whole of it in the tooltip;
    // a run that showed no marker replaces the last run's line.
    const QString details = ui->label_base->text().section(QLatin1Char('\n'), 0, 0);
    if (notes.isEmpty()) {
        ui->label_base->setText(details);
        ui->label_base->setToolTip(QString());
        return;
    }
    QString line = notes.first();
    if (notes.size() > 1)
        line = tr("%1；%2").arg(notes.at(0), notes.at(1));
    ui->label_base->setText(details + QLatin1Char('\n')
                            + ui->label_base->fontMetrics().elidedText(
                                line, Qt::ElideRight, ui->layoutWidget->contentsRect().width()));
    ui->label_base->setToolTip(line);
}

void Widget::generateSingleCode(const QString &code, PlacementMode mode)
{
    repeats->startGeneration();
    MarkerImageList::Entry marker;
    if (!createDMCodeImage(code, currentImage, currentImageName, marker.png))
        return;
    marker.readBack = currentImageReadBack;
    MarkerPlacement placement = Placement::fromValue(code, mode);
    Placement::setStyle(placement, activeParam);
    placement.readBack = marker.readBack ? ReadBack::Yes : ReadBack::No;
    if (marker.png.isEmpty() || !markers.append(marker, currentImageName, placement)) {
        showOutOfMemory();
        return;
    }
    updateSetCount();
    showGenerationNotes();
}

void Widget::generateFromCsv(const QString &path, PlacementMode mode)
{
    // Read afresh at every press so edits to the file are picked up. First
    // counted, holding nothing: a long file costs as much as a large grid,
    // same question, same limit, asked before its values are held.
    readCsv(path, false, 0, [this, path, mode](const CsvCodeReader::Result &counted,
                                               const QStringList &) {
        if (counted.status != CsvCodeReader::Status::Read) {
            showCsvRefusal(counted);
            return;
        }
        if (!confirmRunSize(counted.values, counted.firstValues))
            return;
        // No more than were counted and admitted, should the file have grown.
        readCsv(path, true, counted.values,
                [this, mode](const CsvCodeReader::Result &read, const QStringList &codes) {
                    if (read.status != CsvCodeReader::Status::Read) {
                        showCsvRefusal(read);
                        return;
                    }
                    MarkerPlacements placements;
                    placements.reserve(codes.size());
                    for (const QString &code : codes)
                        placements.append(Placement::fromValue(code, mode));
                    setWorkingList(codes, placements);
                    renderCodeList({}, true);
                });
    });
}
