// SPDX-License-Identifier: Apache-2.0
// A save to be killed: renders `count` markers, then saves them ("images":
// PNG and SVG on one thread; "pdf": the PDF) into `dir`. Once the phase has
// written a few markers it prints "running" and carries on, so the test
// that reads the line kills it in the middle of the phase.
#include <QGuiApplication>
#include <QDateTime>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>


#include <cstdio>

#include "core/i18n/fontsetup.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/render/markerrenderer.h"
#include "core/output/outputnames.h"
#include "core/workprogress.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    registerFontSubstitutes();   // the caption font, as in the window
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString dir = args.at(1);
    const bool pdf = args.at(2) == QLatin1String("pdf");
    const int count = args.at(3).toInt();

    // Fifty different markers, repeated: rendering is not what is tested.
    QList<MarkerImageList::Entry> packed;
    QStringList distinct;
    for (int i = 0; i < 50; ++i) {
        const MarkerResult r = renderMarker(QStringLiteral("%1AB0").arg(i * 1000), CodeParam::groundDefaults());
        if (!r.ok()) {
            std::printf("marker %d refused: %d\n", i, int(r.status));
            return 3;
        }
        packed << MarkerImageList::pack(r.image);
        distinct << r.name;
    }
    MarkerImageList set;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        set.append(packed.at(i % 50));
        names << distinct.at(i % 50);
    }
    WorkProgress progress;
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QFuture<void> watcher = QtConcurrent::run([&progress] {
        while (progress.done.load() < 5)
            QThread::usleep(200);
        std::printf("running\n");
        std::fflush(stdout);
    });
    SaveOutputs outputs(OutputRequest::window(dir, OutputNames::stamp(QDateTime::currentDateTime()),
                                              !pdf, !pdf, pdf, false, false));
    MarkerPlacements placements(set.size());
    const SaveReport report = SetSave::feed(
        outputs, pdf ? SaveOutputs::Stage::Pdf : SaveOutputs::Stage::Files, set, names, placements,
        &progress);
    std::printf("finished %d %s\n", report.written, qPrintable(report.firstFailure));
    std::fflush(stdout);
    watcher.waitForFinished();
    return report.ok() ? 0 : 1;
}
