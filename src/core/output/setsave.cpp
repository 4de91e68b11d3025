// SPDX-License-Identifier: Apache-2.0
#include "core/output/setsave.h"

#include "core/label/labelmakers.h"
#include "core/output/markerfiles.h"
#include "core/render/markerrefusal.h"
#include "core/render/markerrenderer.h"
#include "core/output/setidentity.h"
#include "core/workprogress.h"

#include <QtConcurrent>

#include <atomic>
#include <functional>

namespace SetSave {

QByteArray pngFile(const MarkerImageList &images, int i)
{
    const QByteArray png = images.pngData(i);
    return png.isEmpty() ? MarkerFiles::pngFile(images.at(i)) : png;
}

QString setId(const MarkerImageList &images, const QStringList &names,
              const MarkerPlacements &placements, const CodeParam &fallback)
{
    SetIdentity identity;
    for (int i = 0; i < images.size(); ++i) {
        const QString value = i < placements.size() ? placements.at(i).value : QString();
        const std::shared_ptr<const CodeParam> &style = images.entry(i).style;
        identity.add(value.isEmpty() ? names.value(i) : value, style ? *style : fallback);
    }
    return identity.id();
}

namespace {

// What the map says of a document of the save that was not written: nothing.
void forgetUnwritten(const SaveOutputs &outputs, MarkerPlacements &placements)
{
    using Stage = SaveOutputs::Stage;
    const bool pdf = !outputs.has(Stage::Pdf) || outputs.report(Stage::Pdf).written > 0;
    const bool sheets = !outputs.has(Stage::Sheets) || outputs.report(Stage::Sheets).written > 0;
    const bool labels = !outputs.has(Stage::Labels) || outputs.report(Stage::Labels).written > 0;
    if (pdf && sheets && labels)
        return;
    MarkerPlacement *all = placements.data();   // detached once, written in place
    for (int i = 0; i < placements.size(); ++i) {
        if (!pdf)
            all[i].pdfPage.reset();
        if (!sheets) {
            all[i].sheet.reset();
            all[i].cell.reset();
        }
        if (!labels) {
            all[i].zplFile.clear();
            all[i].zplLabel.reset();
        }
    }
}

} // namespace

namespace {

// One stage's pass over the set: `step` after each marker, `stop` asked
// before each and of the finish.
SaveReport pass(SaveOutputs &outputs, SaveOutputs::Stage stage, const MarkerImageList &images,
                const QStringList &names, MarkerPlacements &placements,
                const std::function<void()> &step, const std::function<bool()> &stop)
{
    const bool map = stage == SaveOutputs::Stage::Map;
    if (map)
        forgetUnwritten(outputs, placements);
    bool cancelled = false;
    MarkerPlacement *records = placements.data();   // detached once, written in place
    OutputMarker marker;
    // The map needs only the records; every marker has one.
    const int count = map ? placements.size() : images.size();
    for (int i = 0; i < count; ++i) {
        if (stop()) {
            cancelled = true;
            break;
        }
        marker.index = i;
        marker.name = names.value(i);
        marker.png = map ? QByteArray() : pngFile(images, i);
        marker.style = i < images.size() ? images.entry(i).style : nullptr;
        marker.placement = placements.value(i);
        outputs.add(stage, marker);
        if (i < placements.size())
            records[i] = marker.placement;
        if (step)
            step();
    }
    if (cancelled)
        outputs.abandon(stage);
    else
        outputs.finish(stage, stop);
    if (stage == SaveOutputs::Stage::Files)
        outputs.correctFileNames(placements);
    SaveReport report = outputs.report(stage);
    report.cancelled = cancelled || stop();
    return report;
}

} // namespace

SaveReport feed(SaveOutputs &outputs, SaveOutputs::Stage stage, const MarkerImageList &images,
                const QStringList &names, MarkerPlacements &placements, WorkProgress *progress)
{
    const auto step = [progress] {
        if (progress)
            progress->step();
    };
    const auto stop = [progress] { return progress && progress->isCancelled(); };
    return pass(outputs, stage, images, names, placements, step, stop);
}

SaveReport feedFilesWithPdf(SaveOutputs &outputs, const MarkerImageList &images,
                            const QStringList &names, MarkerPlacements &placements,
                            WorkProgress *progress)
{
    // The PDF keeps its own records while both run; only its pages come back.
    MarkerPlacements pdfPlacements = placements;
    const auto stop = [progress] { return progress && progress->isCancelled(); };
    QFuture<SaveReport> pdf = QtConcurrent::run([&] {
        return pass(outputs, SaveOutputs::Stage::Pdf, images, names, pdfPlacements, {}, stop);
    });
    SaveReport report = feed(outputs, SaveOutputs::Stage::Files, images, names, placements, progress);
    const SaveReport pdfReport = pdf.result();
    MarkerPlacement *records = placements.data();
    for (int i = 0; i < placements.size() && i < pdfPlacements.size(); ++i)
        records[i].pdfPage = pdfPlacements.at(i).pdfPage;
    report.add(pdfReport);
    return report;
}

namespace {

QString labelRefusal(const LabelResult &made, int dpi)
{
    MarkerResult as;
    switch (made.status) {
    case LabelResult::Ok:
        return QString();
    case LabelResult::QuietZoneBlocked:
    case LabelResult::Unreadable:
        return MarkerRefusal::label(made.status == LabelResult::QuietZoneBlocked, dpi);
    case LabelResult::NoSymbol:
        as.status = MarkerStatus::EncodingFailed;
        break;
    case LabelResult::OutOfMemory:
        as.status = MarkerStatus::OutOfMemory;
        break;
    }
    return MarkerRefusal::reason(as);
}

} // namespace

SaveReport feedLabels(SaveOutputs &outputs, const LabelGrid &grid, const CodeParam &fallback,
                      const MarkerImageList &images, const QStringList &names,
                      MarkerPlacements &placements, QThreadPool &pool,
                      WorkProgress *progress)
{
    using Stage = SaveOutputs::Stage;
    const auto stop = [progress] { return progress && progress->isCancelled(); };
    LabelMakers makers(grid);
    const auto fallbackStyle = std::make_shared<const CodeParam>(fallback);
    const int threads = std::max(1, pool.maxThreadCount());
    // Enough labels a batch to keep every thread busy; few enough that the
    // batch's ZPL (a few KB a label) stays small.
    const int batch = 16 * threads;
    bool cancelled = false;
    OutputMarker marker;
    QVector<LabelResult> made;
    for (int from = 0; from < images.size(); from += batch) {
        if (stop()) {
            cancelled = true;
            break;
        }
        const int n = std::min(batch, images.size() - from);
        made.fill(LabelResult(), n);
        std::atomic<int> next{0};
        const auto work = [&] {
            for (int j = next++; j < n; j = next++) {
                const int i = from + j;
                const std::shared_ptr<const CodeParam> style = images.entry(i).style;
                made[j] = makers.make(placements.value(i).value, style ? style : fallbackStyle);
            }
        };
        QVector<QFuture<void>> running;
        for (int t = 0; t < std::min(threads, n); ++t)
            running.append(QtConcurrent::run(&pool, work));
        for (QFuture<void> &f : running)
            f.waitForFinished();
        for (int j = 0; j < n; ++j) {
            const int i = from + j;
            marker.index = i;
            marker.name = names.value(i);
            marker.placement = placements.value(i);
            marker.label = std::move(made[j].zpl);
            marker.labelRefusal = labelRefusal(made[j], grid.dpi);
            outputs.add(Stage::Labels, marker);
            if (marker.placement.zplLabel) {
                MarkerPlacement &p = placements[i];
                p.zplFile = marker.placement.zplFile;
                p.zplLabel = marker.placement.zplLabel;
            }
            if (progress)
                progress->step();
        }
    }
    if (cancelled)
        outputs.abandon(Stage::Labels);
    else
        outputs.finish(Stage::Labels, stop);
    SaveReport report = outputs.report(Stage::Labels);
    report.cancelled = cancelled || stop();
    return report;
}

} // namespace SetSave
