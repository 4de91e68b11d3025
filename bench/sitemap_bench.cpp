// SPDX-License-Identifier: Apache-2.0
// How long the site map of a large site takes: a 100 x 100 grid (10,000
// markers, turned by 12.5 degrees) as CSV, JSON, plan and overview, the
// written files, and the plan and overview of 100,000 markers. Prints the
// figures; not part of the test suite. With a directory argument the four
// files are left there to look at.
#include <QGuiApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/style/codeparam.h"
#include "core/values/codevalues.h"
#include "core/site/placementchecks.h"
#include "core/render/markerimagelist.h"
#include "core/output/outputnames.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/output/sitemaptable.h"
#include "core/output/siteoverview.h"
#include "core/output/siteplan.h"
#include "core/output/siteplanlayout.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);   // the overview paints texts
    QTextStream out(stdout);
    const CodeRun run = groundGridRun({0, 100, 100, 0, 100, 100}, "A", "B",
                                      {true, 12.5, RotationPivot::CentrePoint, {}});
    MarkerPlacements set = run.placements;
    const CodeParam param = CodeParam::groundDefaults();
    MarkerPlacement *all = set.data();
    for (int i = 0; i < set.size(); ++i) {
        Placement::setStyle(all[i], param);
        all[i].pdfPage = i + 1;
    }

    const auto time = [&out](const char *what, const auto &work) {
        QElapsedTimer t;
        t.start();
        const qint64 bytes = work();
        out << what << ": " << t.elapsed() << " ms, " << bytes << " bytes\n";
    };
    out << set.size() << " markers\n";
    time("duplicate check", [&] {
        return qint64(PlacementChecks::findDuplicates(set).positions.size());
    });
    time("csv", [&] { return qint64(SiteMapTable::csv(set).size()); });
    time("json", [&] { return qint64(SiteMapTable::json(set).size()); });
    time("plan svg", [&] { return qint64(SitePlan::svg(set).size()); });
    time("overview png", [&] { return qint64(SiteOverview::png(SitePlanLayout::make(set)).size()); });
    QTemporaryDir tmp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    time("four files written", [&] {
        SaveOutputs outputs(OutputRequest::window(dir, OutputNames::stamp(QDateTime::currentDateTime()),
                                                  false, false, false, false, true));
        MarkerPlacements records = set;
        return qint64(SetSave::feed(outputs, SaveOutputs::Stage::Map, MarkerImageList(), QStringList(),
                                    records).written);
    });

    MarkerPlacements large = groundGridRun({0, 400, 100, 0, 250, 100}, "A", "B",
                                           {true, 12.5, RotationPivot::CentrePoint, {}}).placements;
    out << large.size() << " markers\n";
    time("plan svg", [&] { return qint64(SitePlan::svg(large).size()); });
    time("overview png", [&] { return qint64(SiteOverview::png(SitePlanLayout::make(large)).size()); });
    out.flush();
    return 0;
}
