// SPDX-License-Identifier: Apache-2.0
// The site view against a large set, through the window, under a display
// (xvfb-run -a): how long it takes to open on a 100,000-marker grid, how long
// each frame takes while the wheel zooms from the whole site to a single
// marker and back and while the plan is panned, what following a set that
// grows costs the event loop, and a real run of 10,000 markers with the view
// open and closed (`--no-run` leaves that out, `--run-only` does only
// that). `--demo SECONDS [--large] [--chinese]` instead makes a small site with planted
// mistakes, opens the view on it and keeps the windows up (for screenshots).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QGraphicsView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "peakmemory.h"
#include "core/values/codevalues.h"
#include "core/i18n/fontsetup.h"
#include "modaldialoghelper.h"
#include "app/sitegraphicsview.h"
#include "app/siteview.h"
#include "app/widget.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"

namespace {

QTextStream out(stdout);

// The longest the event loop went without turning, from a 2 ms timer.
struct StallWatch : QObject
{
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
    StallWatch()
    {
        timer.setInterval(2);
        connect(&timer, &QTimer::timeout, this, [this] { longest = std::max(longest, since.restart()); });
    }
    void start()
    {
        longest = 0;
        since.start();
        timer.start();
    }
    void stop() { timer.stop(); }
};

// Lets the event loop turn as the application's does until `done` or the timeout.
bool turnUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.exit(0);
    });
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(1); });
    check.start();
    return loop.exec() == 0;
}

void expose(QWidget *window)
{
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "a window did not show\n");
        std::exit(2);
    }
}

SiteView *siteViewOf(Widget &w)
{
    return w.findChild<SiteView *>();
}

SiteGraphicsView *planOf(SiteView *view)
{
    return view->findChild<SiteGraphicsView *>(QStringLiteral("graphicsViewSite"));
}

// The placements of an N-marker grid as the window makes them, turned 10°
// about its centre, with image entries of no picture (the plan never reads them).
MarkerPlacements plant(Widget &w, int columns, int rows)
{
    const CodeRun run = groundGridRun({0, columns, 1000, 0, rows, 1000}, "A", "B",
                                      {true, 10.0, RotationPivot::CentrePoint, {}});
    for (const MarkerPlacement &p : run.placements) {
        setOf(w).append(QImage(), p.value, p);
    }
    return run.placements;
}

struct Frames
{
    QVector<double> ms;
    void add(double t) { ms.append(t); }
    QString summary() const
    {
        QVector<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.isEmpty())
            return QStringLiteral("none");
        return QStringLiteral("%1 frames, median %2 ms, 90th percentile %3 ms, longest %4 ms")
            .arg(s.size()).arg(s.at(s.size() / 2), 0, 'f', 1).arg(s.at(s.size() * 9 / 10), 0, 'f', 1)
            .arg(s.last(), 0, 'f', 1);
    }
};

// One wheel notch at `at`, then the frame painted: the time of both.
double wheelFrame(SiteGraphicsView *plan, const QPoint &at, int notch)
{
    QElapsedTimer clock;
    clock.start();
    QWheelEvent wheel(at, plan->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plan->viewport(), &wheel);
    plan->viewport()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

void openAndZoom(int columns, int rows)
{
    Widget w;
    w.show();
    expose(&w);
    const MarkerPlacements set = plant(w, columns, rows);
    out << QStringLiteral("site: %1 x %2 grid 1 m apart, turned 10 degrees: %3 markers\n")
               .arg(columns).arg(rows).arg(set.size());
    QElapsedTimer clock;
    clock.start();
    field<QPushButton>(w, "pushButtonSiteView")->click();
    const double built = clock.nsecsElapsed() / 1e6;
    SiteView *view = siteViewOf(w);
    SiteGraphicsView *plan = planOf(view);
    expose(view);
    QApplication::processEvents();
    plan->viewport()->repaint();
    const double shown = clock.nsecsElapsed() / 1e6;
    out << QStringLiteral("open: window built with every marker taken %1 ms, shown and painted %2 ms "
                          "(target at most 2000)\n").arg(built, 0, 'f', 0).arg(shown, 0, 'f', 0);
    out << QStringLiteral("  peak resident memory %1\n").arg(peakRss());

    // From the whole site to the largest zoom and back, about a few places.
    const QRect vp = plan->viewport()->rect();
    const QVector<QPoint> cursors = {vp.center(), QPoint(vp.width() / 4, vp.height() / 3),
                                     QPoint(vp.width() * 3 / 4, vp.height() * 2 / 3)};
    Frames in, outFrames, pans;
    double worst = 0, worstSide = 0;
    for (const QPoint &cursor : cursors) {
        plan->fitContent();
        plan->viewport()->repaint();
        while (plan->zoom() < SiteGraphicsView::maxZoom) {
            const double t = wheelFrame(plan, cursor, 1);
            in.add(t);
            if (t > worst) {
                worst = t;
                worstSide = plan->zoom() * 60;
            }
        }
        while (plan->zoom() > plan->minZoom()) {
            const double t = wheelFrame(plan, cursor, -1);
            outFrames.add(t);
            if (t > worst) {
                worst = t;
                worstSide = plan->zoom() * 60;
            }
        }
    }
    out << "zoom in (wheel notch + frame):  " << in.summary() << "\n";
    out << "zoom out (wheel notch + frame): " << outFrames.summary() << "\n";
    out << QStringLiteral("  longest zoom frame %1 ms with a marker %2 px wide (target at most 100)\n")
               .arg(worst, 0, 'f', 1).arg(worstSide, 0, 'f', 1);
    // Panning at three zooms: whole, dots a few px, squares with values.
    for (double zoom : {0.0, 0.08, 0.5}) {
        plan->fitContent();
        if (zoom > 0)
            plan->setTransform(QTransform::fromScale(zoom, zoom));
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer frame;
            frame.start();
            plan->horizontalScrollBar()->setValue(plan->horizontalScrollBar()->value() + 37);
            plan->verticalScrollBar()->setValue(plan->verticalScrollBar()->value() + 23);
            plan->viewport()->repaint();
            pans.add(frame.nsecsElapsed() / 1e6);
        }
    }
    out << "pan (scroll + frame):           " << pans.summary() << "\n";
    // A click finds its marker among them all.
    QElapsedTimer pick;
    plan->fitContent();
    pick.start();
    QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, vp.center());
    out << QStringLiteral("click to preview: %1 ms (marker %2)\n")
               .arg(pick.nsecsElapsed() / 1e6, 0, 'f', 1).arg(view->pickedIndex() + 1);
    out.flush();
}

// The set growing by `chunk` markers every `everyMs` with the view open, as a
// run appends them (but faster than any run): the longest event-loop stall
// and how long after the last append the view holds them all.
void follow(int columns, int rows, int chunk, int everyMs)
{
    Widget w;
    w.show();
    expose(&w);
    field<QPushButton>(w, "pushButtonSiteView")->click();
    SiteView *view = siteViewOf(w);
    expose(view);
    const CodeRun run = groundGridRun({0, columns, 1000, 0, rows, 1000}, "A", "B",
                                      {true, 10.0, RotationPivot::CentrePoint, {}});
    const int total = run.placements.size();
    StallWatch stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    QTimer feed;
    int fed = 0;
    double lastAppend = 0;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        const int from = fed, n = std::min(chunk, total - fed);
        for (int i = 0; i < n; ++i) {
            setOf(w).append(QImage(), run.placements.at(from + i).value, run.placements.at(from + i));
        }
        fed += n;
        if (fed == total) {
            feed.stop();
            lastAppend = clock.nsecsElapsed() / 1e6;
        }
    });
    feed.start(everyMs);
    turnUntil([&] { return view->markers().size() == total; }, 600000);
    const double all = clock.nsecsElapsed() / 1e6;
    stalls.stop();
    out << QStringLiteral("follow: %1 markers appended %2 every %3 ms (%4 markers/s) in %5 s; "
                          "all shown %6 ms after the last; longest event-loop stall %7 ms\n")
               .arg(total).arg(chunk).arg(everyMs).arg(chunk * 1000 / everyMs)
               .arg(lastAppend / 1000, 0, 'f', 2).arg(all - lastAppend, 0, 'f', 0).arg(stalls.longest);
    out.flush();
}

// A real run of the window's ground grid, with the view open or not.
void realRun(int side, bool withView)
{
    Widget w;
    w.show();
    expose(&w);
    if (withView) {
        field<QPushButton>(w, "pushButtonSiteView")->click();
        expose(siteViewOf(w));
    }
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
    chooseMode(w, ModeTab::Ground, ModeChoice::Step);
    field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(side);
    field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(1000);
    field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(side);
    field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(1000);
    ModalDialogHelper dialogs;
    dialogs.leaveProgressDialogsAlone();
    dialogs.pressMessageBoxButton(QMessageBox::Yes);   // the large run's question, if asked
    StallWatch stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    field<QPushButton>(w, "pButtonGenGCode")->click();
    turnUntil([&] { return !w.runInProgress(); }, 3600 * 1000);
    const double generated = clock.nsecsElapsed() / 1e6;
    if (withView)
        turnUntil([&] { return siteViewOf(w)->markers().size() == setOf(w).images().size(); }, 60000);
    stalls.stop();
    out << QStringLiteral("real run, %1 markers, site view %2: generated in %3 s, longest event-loop stall %4 ms\n")
               .arg(setOf(w).images().size()).arg(withView ? "open" : "closed")
               .arg(generated / 1000, 0, 'f', 2).arg(stalls.longest);
    out.flush();
}

// A small site with mistakes an installer would miss in a list: a value
// typed twice, a marker typed onto a grid point, a turned grid beside a
// plain one, a cross, rack values without a position.
void demo(int seconds, bool chinese, bool large)
{
    Widget w;
    w.show();
    expose(&w);
    if (chinese && access(w).englishSelected)
        field<QPushButton>(w, "pushButtonTransformLanuage")->click();
    const auto settle = [&] { turnUntil([&] { return !w.runInProgress(); }, 600000); };
    const auto grid = [&](int x0, int nx, int ny, double angle) {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Step);
        field<QSpinBox>(w, "spinBox_Down_X_Start")->setValue(x0);
        field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(nx);
        field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(1000);
        field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(ny);
        field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(1000);
        field<QGroupBox>(w, "groupBox_7")->setChecked(angle != 0);
        field<QRadioButton>(w, "radioButtonCenterPoint")->setChecked(true);
        field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(angle);
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle();
    };
    const auto single = [&](bool rack, const QString &value) {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(rack ? 1 : 0);
        chooseMode(w, rack ? ModeTab::Rack : ModeTab::Ground, ModeChoice::Single);
        (rack ? field<QLineEdit>(w, "lineEditSingleRCode") : field<QLineEdit>(w, "lineEditSingleGCode"))->setText(value);
        (rack ? field<QPushButton>(w, "pButtonGenRCode") : field<QPushButton>(w, "pButtonGenGCode"))->click();
        settle();
    };
    if (large) {
        // The benchmark's 100,000, one of its values typed again.
        const MarkerPlacements planted = plant(w, 400, 250);
        single(false, planted.at(60123).value);
        single(false, "300000AB120000");
    } else {
        grid(0, 12, 8, 0);
        grid(14000, 8, 8, 6);
    }
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
    field<QSpinBox>(w, "spinBoxspinBoxCrossCenterX")->setValue(6000);
    field<QSpinBox>(w, "spinBoxspinBoxCrossCenterY")->setValue(11000);
    field<QSpinBox>(w, "spinBoxCrossCodeDistance")->setValue(1200);
    field<QDoubleSpinBox>(w, "doubleSpinBoxCrossCodeAngle")->setValue(30);
    field<QPushButton>(w, "pButtonGenCrossGCode")->click();
    settle();
    single(false, "3000AA2000");
    single(false, "7000AC5000");
    for (const char *rack : {"R101", "R102", "R103", "R102"})
        single(true, rack);
    field<QPushButton>(w, "pushButtonSiteView")->click();
    SiteView *view = siteViewOf(w);
    expose(view);
    view->move(150, 60);
    // The marker typed twice, picked.
    view->pick(setOf(w).images().size() - 6);
    out << "demo: " << setOf(w).images().size() << " markers; three views, " << seconds << " s each\n";
    out.flush();
    QTest::qWait(seconds * 1000);
    // Nearer: the corner of the plain grid and the turned one's values.
    SiteGraphicsView *plan = planOf(view);
    plan->setTransform(QTransform::fromScale(0.12, 0.12));
    plan->centerOn(large ? QPointF(200000, -125000) : QPointF(12000, -4000));
    QTest::qWait(seconds * 1000);
    // The cross close up, its squares turned and their X+ ticks.
    plan->setTransform(QTransform::fromScale(0.6, 0.6));
    plan->centerOn(large ? QPointF(200000, -125000) : QPointF(6000, -11000));
    QTest::qWait(seconds * 1000);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerFontSubstitutes();
    // The window's trace of every value would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const QStringList args = app.arguments();
    const int demoAt = args.indexOf(QStringLiteral("--demo"));
    if (demoAt > 0) {
        demo(args.value(demoAt + 1, QStringLiteral("20")).toInt(), args.contains(QStringLiteral("--chinese")),
             args.contains(QStringLiteral("--large")));
        return 0;
    }
    if (!args.contains(QStringLiteral("--run-only"))) {
        openAndZoom(400, 250);
        follow(400, 250, 1000, 20);
    }
    if (!args.contains(QStringLiteral("--no-run"))) {
        realRun(100, false);
        realRun(100, true);
    }
    return 0;
}
