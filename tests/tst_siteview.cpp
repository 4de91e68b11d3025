// SPDX-License-Identifier: Apache-2.0
// The site view: the set on a plan of the floor, in a window of its own.
// Markers where their placements put them (y up), turned by their angles,
// repeats in red, a click showing a marker with its details, the markers
// without a position listed, and the plan following the set as it grows and
// as it is cleared; driven through the window as an operator would.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"

#include <QGraphicsView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTranslator>
#include <QWheelEvent>

#include <cmath>
#include <functional>

#include "core/values/codevalues.h"
#include "modaldialoghelper.h"
#include "app/sitegraphicsview.h"
#include "app/siteview.h"
#include "windowtestcase.h"

namespace {

using Setup = std::function<void(Widget &)>;

void generateGrid(Widget &w, int xCount, int xStep, int yCount, int yStep, double angle = 0.0)
{
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
    chooseMode(w, ModeTab::Ground, ModeChoice::Step);
    field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(xCount);
    field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(xStep);
    field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(yCount);
    field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(yStep);
    field<QGroupBox>(w, "groupBox_7")->setChecked(angle != 0.0);
    field<QRadioButton>(w, "radioButtonCenterPoint")->setChecked(true);
    field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(angle);
    field<QPushButton>(w, "pButtonGenGCode")->click();
    settle(w);
}

void generateCross(Widget &w, int x, int y, int distance, double angle)
{
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
    field<QSpinBox>(w, "spinBoxspinBoxCrossCenterX")->setValue(x);
    field<QSpinBox>(w, "spinBoxspinBoxCrossCenterY")->setValue(y);
    field<QSpinBox>(w, "spinBoxCrossCodeDistance")->setValue(distance);
    field<QDoubleSpinBox>(w, "doubleSpinBoxCrossCodeAngle")->setValue(angle);
    field<QPushButton>(w, "pButtonGenCrossGCode")->click();
    settle(w);
}

void generateSingle(Widget &w, bool rack, const QString &value)
{
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(rack ? 1 : 0);
    chooseMode(w, rack ? ModeTab::Rack : ModeTab::Ground, ModeChoice::Single);
    (rack ? field<QLineEdit>(w, "lineEditSingleRCode") : field<QLineEdit>(w, "lineEditSingleGCode"))->setText(value);
    (rack ? field<QPushButton>(w, "pButtonGenRCode") : field<QPushButton>(w, "pButtonGenGCode"))->click();
    settle(w);
}

// Entries with the given placements and no pictures, as a set a test builds.
void plant(Widget &w, const MarkerPlacements &placements)
{
    for (const MarkerPlacement &p : placements) {
        setOf(w).append(QImage(), p.value, p);
    }
}

MarkerPlacement at(const QString &value, qint64 x, qint64 y)
{
    MarkerPlacement p;
    p.value = value;
    p.xMm = x;
    p.yMm = y;
    return p;
}

QPointF sceneOf(const QPointF &floor)
{
    return QPointF(floor.x(), -floor.y());
}

// A point at `distance` mm from `centre` in the floor direction `deg`
// (counter-clockwise from X+).
QPointF towards(const QPointF &centre, double deg, double distance)
{
    const double a = deg * 3.141592653589793 / 180.0;
    return centre + QPointF(std::cos(a), std::sin(a)) * distance;
}

// The colour the plan shows at a floor point.
QColor shownAt(QGraphicsView *view, const QPointF &floor)
{
    const QImage image = view->viewport()->grab().toImage();
    return image.pixelColor(view->mapFromScene(sceneOf(floor)));
}

bool isRed(const QColor &c)
{
    return c.red() > 180 && c.green() < 120 && c.blue() < 120;
}

bool isMarkerGrey(const QColor &c)
{
    return c.red() == c.green() && c.green() == c.blue() && c.red() >= 180 && c.red() <= 225;
}

// White, a grid line or an axis: grey, but not a marker's.
bool isGround(const QColor &c)
{
    return c.red() == c.green() && c.green() == c.blue() && !isMarkerGrey(c);
}

// The plan zoomed so that a marker is `pxPerMm` × 60 px, centred on a point.
void zoomOn(QGraphicsView *view, const QPointF &floor, double pxPerMm)
{
    view->setTransform(QTransform::fromScale(pxPerMm, pxPerMm));
    view->centerOn(sceneOf(floor));
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(MarkerPlacements)

class TestSiteView : public WindowTestCase
{
    Q_OBJECT

private:
    SiteView *open()
    {
        field<QPushButton>(w, "pushButtonSiteView")->click();
        auto *view = w->findChild<SiteView *>();
        if (view && !QTest::qWaitForWindowExposed(view))
            return nullptr;
        return view;
    }
    static QGraphicsView *planOf(SiteView *view)
    {
        return view->findChild<QGraphicsView *>(QStringLiteral("graphicsViewSite"));
    }
    template <class T>
    static T *part(SiteView *view, const char *name)
    {
        return view->findChild<T *>(QLatin1String(name));
    }

private slots:
    // A button of the top strip; one window, not modal, raised again when
    // pressed again, a new one once it was closed.
    void oneWindowBesideTheMainWindow()
    {
        QPushButton *button = field<QPushButton>(w, "pushButtonSiteView");
        QCOMPARE(button->text(), QStringLiteral("坐标图"));
        const QRect commandLine = field<QPushButton>(w, "pushButtonCommandLine")->geometry();
        QCOMPARE(button->geometry().top(), commandLine.top());
        for (QWidget *other : {static_cast<QWidget *>(field<QLabel>(w, "labelSetCount")),
                               static_cast<QWidget *>(field<QPushButton>(w, "pushButtonCheckPrint")),
                               static_cast<QWidget *>(field<QPushButton>(w, "pushButtonCommandLine"))})
            QVERIFY(!button->geometry().intersects(other->geometry()));
        SiteView *first = open();
        QVERIFY(first);
        QVERIFY(first->isWindow());
        QVERIFY(!first->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(first->windowTitle(), QStringLiteral("坐标图"));
        QVERIFY(planOf(first));
        first->showMinimized();
        button->click();
        QCOMPARE(w->findChildren<SiteView *>().size(), 1);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isMinimized());
        QPointer<SiteView> closed = first;
        first->close();
        QTRY_VERIFY(!closed);
        QVERIFY(open());
        QCOMPARE(w->findChildren<SiteView *>().size(), 1);
    }

    // Esc and Ctrl+W close it, as such windows close.
    void keysCloseIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void keysCloseIt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SiteView *view = open();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        QPointer<SiteView> closing = view;
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!closing);
    }

    // Every marker with a position, where its placement says (y up) and
    // turned by its angle: a point inside near a corner of the turned square
    // is the marker's, a point beyond its edge along its X+ is the ground.
    void markersWhereAndHowTheyLie_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::newRow("a 3 x 2 grid") << Setup([](Widget &w) { generateGrid(w, 3, 1000, 2, 1000); });
        QTest::newRow("a grid turned 30 degrees")
            << Setup([](Widget &w) { generateGrid(w, 3, 1000, 2, 800, 30.0); });
        QTest::newRow("a cross turned 45 degrees")
            << Setup([](Widget &w) { generateCross(w, 2000, 1000, 300, 45.0); });
        QTest::newRow("a cross below and left of the origin")
            << Setup([](Widget &w) { generateCross(w, -3000, -2000, 500, 10.0); });
    }
    void markersWhereAndHowTheyLie()
    {
        QFETCH(Setup, setup);
        setup(*w);
        const MarkerPlacements set = setOf(w).placements();
        QVERIFY(!set.isEmpty());
        SiteView *view = open();
        QVERIFY(view);
        QGraphicsView *plan = planOf(view);
        QCOMPARE(view->markers().placedCount(), set.size());
        QVERIFY(view->markers().unplaced().isEmpty());
        // All of them in view at first.
        for (const MarkerPlacement &p : set)
            QVERIFY(plan->viewport()->rect().contains(plan->mapFromScene(sceneOf(QPointF(*p.xMm, *p.yMm)))));
        for (int i = 0; i < set.size(); ++i) {
            const MarkerPlacement &p = set.at(i);
            const QPointF centre(double(*p.xMm), double(*p.yMm));
            const double angle = p.angleDeg.value_or(0.0);
            const int k = view->markers().placedOf(i);
            QVERIFY(k >= 0);
            QCOMPARE(view->markers().placedAt(k).floor, centre);
            QCOMPARE(view->markers().placedAt(k).angleDeg, angle);
            zoomOn(plan, centre, 2.0);   // the marker 120 px wide
            const QString where = QStringLiteral("marker %1 %2").arg(i).arg(p.value);
            for (double corner : {45.0, 135.0, 225.0, 315.0})
                QVERIFY2(isMarkerGrey(shownAt(plan, towards(centre, angle + corner, 38.0))),
                         qPrintable(where));
            for (double side : {0.0, 90.0, 180.0, 270.0})
                QVERIFY2(isGround(shownAt(plan, towards(centre, angle + side, 36.0))),
                         qPrintable(where));
        }
    }

    // A value set twice and two markers on one place are red, on the plan
    // and in the counts; the others are not.
    void repeatsInRed_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QVector<int>>("red");
        QTest::newRow("one value at two places")
            << Setup([](Widget &w) {
                   plant(w, {at("A", 0, 0), at("B", 1000, 0), at("A", 2000, 0), at("C", 3000, 0)});
               })
            << QVector<int>{0, 2};
        QTest::newRow("two values at one place")
            << Setup([](Widget &w) {
                   plant(w, {at("A", 0, 0), at("B", 1000, 0), at("C", 1000, 1000), at("D", 0, 0)});
               })
            << QVector<int>{0, 3};
        QTest::newRow("typed twice in the window")
            << Setup([](Widget &w) {
                   generateSingle(w, false, "1000AB2000");
                   generateSingle(w, false, "3000AB2000");
                   generateSingle(w, false, "1000CD2000");
               })
            << QVector<int>{0, 2};
        QTest::newRow("a turned grid has none")
            << Setup([](Widget &w) { generateGrid(w, 4, 1000, 3, 1000, 12.5); }) << QVector<int>{};
    }
    void repeatsInRed()
    {
        QFETCH(Setup, setup);
        QFETCH(QVector<int>, red);
        setup(*w);
        SiteView *view = open();
        QVERIFY(view);
        QGraphicsView *plan = planOf(view);
        const MarkerPlacements set = setOf(w).placements();
        QCOMPARE(view->markers().flaggedCount(), red.size());
        QVERIFY2(part<QLabel>(view, "labelSiteCounts")->text().endsWith(QString::number(red.size()) + " 个"),
                 qPrintable(part<QLabel>(view, "labelSiteCounts")->text()));
        for (int i = 0; i < set.size(); ++i) {
            const QPointF centre(double(*set.at(i).xMm), double(*set.at(i).yMm));
            zoomOn(plan, centre, 1.0);
            // Off the tick towards X+.
            const QColor c = shownAt(plan, towards(centre, set.at(i).angleDeg.value_or(0) + 90, 15));
            QVERIFY2(red.contains(i) ? isRed(c) : isMarkerGrey(c),
                     qPrintable(QStringLiteral("marker %1: %2").arg(i).arg(c.name())));
        }
    }

    // A click on a marker, at any zoom, shows its picture and its details;
    // one on the bare ground changes nothing.
    void clickShowsTheMarker_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("zoom");   // 0: as the view opens
        QTest::newRow("the first, as it opens") << 0 << 0.0;
        QTest::newRow("the last, zoomed in") << 5 << 3.0;
        QTest::newRow("a middle one, zoomed far out") << 3 << 0.004;
    }
    void clickShowsTheMarker()
    {
        QFETCH(int, index);
        QFETCH(double, zoom);
        generateGrid(*w, 3, 1000, 2, 1500, 20.0);
        SiteView *view = open();
        QVERIFY(view);
        QGraphicsView *plan = planOf(view);
        const MarkerPlacement p = setOf(w).placements().at(index);
        const QPointF centre(double(*p.xMm), double(*p.yMm));
        if (zoom > 0)
            zoomOn(plan, centre, zoom);
        QLabel *preview = part<QLabel>(view, "labelSitePreview");
        QVERIFY(preview->pixmap(Qt::ReturnByValue).isNull());
        // Beside the marker, nearer it than any other.
        QTest::mouseClick(plan->viewport(), Qt::LeftButton, {},
                          plan->mapFromScene(sceneOf(towards(centre, 200, 20))));
        QCOMPARE(view->pickedIndex(), index);
        const QImage marker = setOf(w).images().at(index);
        const QImage shown = preview->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 QPixmap::fromImage(marker.scaled(preview->contentsRect().size(), Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation))
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32));
        const QString details = part<QLabel>(view, "labelSiteDetails")->text();
        for (const QString &line : {QStringLiteral("第 %1 个，共 6 个").arg(index + 1),
                                    QStringLiteral("码值：%1").arg(p.value),
                                    QStringLiteral("位置：X %1 mm，Y %2 mm").arg(*p.xMm).arg(*p.yMm),
                                    QStringLiteral("角度：20°"),
                                    // What the page prints of the default 14 x 14 symbol, as the map states it.
                                    QStringLiteral("码图 14x14：22.67 × 22.67 mm"),
                                    QStringLiteral("模块：1.619 mm")})
            QVERIFY2(details.contains(line), qPrintable(details));
        // The ground far from every marker: still that one.
        zoomOn(plan, centre, 1.0);
        QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, plan->mapFromScene(sceneOf(centre + QPointF(400, 400))));
        QCOMPARE(view->pickedIndex(), index);
    }

    // Several on one place: each click there shows the next of them, and
    // the details name the others.
    void clicksGoRoundASharedPlace()
    {
        plant(*w, {at("A", 0, 0), at("B", 1000, 0), at("C", 0, 0), at("D", 0, 0)});
        SiteView *view = open();
        QVERIFY(view);
        QGraphicsView *plan = planOf(view);
        const QPoint spot = plan->mapFromScene(QPointF(0, 0));
        QVector<int> picked;
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, spot);
            picked << view->pickedIndex();
        }
        QCOMPARE(picked, (QVector<int>{0, 2, 3, 0}));
        QVERIFY2(part<QLabel>(view, "labelSiteDetails")->text().contains("位置相同，另见第 3, 4 个"),
                 qPrintable(part<QLabel>(view, "labelSiteDetails")->text()));
    }

    // Markers without a position are listed beside the plan, in set order,
    // red when their value repeats; picking a row shows the marker.
    void markersWithoutPositionListed()
    {
        generateSingle(*w, true, "R7");
        generateGrid(*w, 2, 1000, 1, 1000);
        generateSingle(*w, false, "shelf 9");
        generateSingle(*w, true, "R7");
        SiteView *view = open();
        QVERIFY(view);
        auto *list = part<QListView>(view, "listViewSiteUnplaced");
        QAbstractItemModel *rows = list->model();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("#1  R7"));
        QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("#4  shelf 9"));
        QCOMPARE(rows->index(2, 0).data().toString(), QStringLiteral("#5  R7"));
        for (int row : {0, 2})
            QVERIFY(isRed(rows->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color()));
        QVERIFY(!rows->index(1, 0).data(Qt::ForegroundRole).isValid());
        QCOMPARE(view->markers().placedCount(), 2);
        QVERIFY(part<QLabel>(view, "labelSiteUnplaced")->text().contains("3"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows->index(1, 0)).center());
        QCOMPARE(view->pickedIndex(), 3);
        QVERIFY(!part<QLabel>(view, "labelSitePreview")->pixmap(Qt::ReturnByValue).isNull());
        const QString details = part<QLabel>(view, "labelSiteDetails")->text();
        QVERIFY2(details.contains("码值：shelf 9") && details.contains("无坐标"), qPrintable(details));
    }

    // Open while the set grows and is cleared: the new markers come in, the
    // plan keeps them all in view, a clear empties it, and it fills again.
    void followsTheSet()
    {
        SiteView *view = open();
        QVERIFY(view);
        QGraphicsView *plan = planOf(view);
        QCOMPARE(view->markers().size(), 0);
        const auto allInView = [&] {
            for (const MarkerPlacement &p : setOf(w).placements()) {
                if (p.hasPosition()
                    && !plan->viewport()->rect().contains(plan->mapFromScene(sceneOf(QPointF(*p.xMm, *p.yMm)))))
                    return false;
            }
            return true;
        };
        generateGrid(*w, 10, 1000, 10, 1000);
        QTRY_COMPARE(view->markers().placedCount(), 100);
        QVERIFY(allInView());
        generateCross(*w, 30000, 20000, 1000, 0.0);
        generateSingle(*w, true, "R1");
        QTRY_COMPARE(view->markers().size(), 106);
        QCOMPARE(view->markers().placedCount(), 105);
        QCOMPARE(part<QListView>(view, "listViewSiteUnplaced")->model()->rowCount(), 1);
        QVERIFY(allInView());
        view->pick(3);
        ModalDialogHelper dialogs;
        dialogs.pressMessageBoxButton(QMessageBox::Yes);
        field<QPushButton>(w, "pushButtonClearDMCodeImages")->click();
        QTRY_COMPARE(view->markers().size(), 0);
        QCOMPARE(view->pickedIndex(), -1);
        QCOMPARE(part<QListView>(view, "listViewSiteUnplaced")->model()->rowCount(), 0);
        QVERIFY(part<QLabel>(view, "labelSitePreview")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(part<QLabel>(view, "labelSiteDetails")->text().isEmpty());
        generateCross(*w, 0, 0, 500, 0.0);
        QTRY_COMPARE(view->markers().placedCount(), 5);
        QVERIFY(allInView());
    }

    // The picked marker's details, the counts and the list follow the set
    // as it grows under an open view, also where the picked one's own
    // flags stay as they were.
    void detailsFollowTheSet_data()
    {
        QTest::addColumn<MarkerPlacements>("before");
        QTest::addColumn<MarkerPlacements>("added");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QStringList>("lines");   // the details hold these after the growth
        QTest::addColumn<QString>("counts");
        MarkerPlacement loose;
        loose.value = QStringLiteral("R5");
        QTest::newRow("the set grows")
            << MarkerPlacements{at("A", 0, 0), at("B", 1000, 0)} << MarkerPlacements{at("C", 2000, 0), loose} << 0
            << QStringList{"第 1 个，共 4 个"} << "有坐标 3 个，无坐标 1 个；红色：重复码值或相同位置 0 个";
        QTest::newRow("a repeat of a repeated value")
            << MarkerPlacements{at("A", 0, 0), at("B", 1000, 0), at("A", 2000, 0)}
            << MarkerPlacements{at("A", 3000, 0)} << 0
            << QStringList{"第 1 个，共 4 个", "码值重复，另见第 3, 4 个"}
            << "有坐标 4 个，无坐标 0 个；红色：重复码值或相同位置 3 个";
        QTest::newRow("a marker on a shared place")
            << MarkerPlacements{at("A", 0, 0), at("B", 0, 0)} << MarkerPlacements{at("C", 0, 0), loose} << 1
            << QStringList{"第 2 个，共 4 个", "位置相同，另见第 1, 3 个"}
            << "有坐标 3 个，无坐标 1 个；红色：重复码值或相同位置 3 个";
    }
    void detailsFollowTheSet()
    {
        QFETCH(MarkerPlacements, before);
        QFETCH(MarkerPlacements, added);
        QFETCH(int, picked);
        QFETCH(QStringList, lines);
        QFETCH(QString, counts);
        plant(*w, before);
        SiteView *view = open();
        QVERIFY(view);
        view->pick(picked);
        QLabel *details = part<QLabel>(view, "labelSiteDetails");
        QVERIFY(details->text().contains(QStringLiteral("共 %1 个").arg(before.size())));
        plant(*w, added);
        const int total = before.size() + added.size();
        QTRY_COMPARE(view->markers().size(), total);
        for (const QString &line : lines)
            QVERIFY2(details->text().split('\n').contains(line), qPrintable(details->text()));
        QCOMPARE(part<QLabel>(view, "labelSiteCounts")->text(), counts);
        int unplaced = 0;
        for (const MarkerPlacement &p : setOf(w).placements())
            unplaced += p.hasPosition() ? 0 : 1;
        QCOMPARE(part<QListView>(view, "listViewSiteUnplaced")->model()->rowCount(), unplaced);
        QVERIFY(part<QLabel>(view, "labelSiteUnplaced")->text().contains(QStringLiteral("（%1 个）").arg(unplaced)));
    }

    // The wheel zooms about the cursor; "Fit" shows everything again.
    void wheelZoomsAboutTheCursorAndFitShowsAll()
    {
        generateGrid(*w, 5, 1000, 4, 1000);
        SiteView *view = open();
        QVERIFY(view);
        auto *plan = qobject_cast<SiteGraphicsView *>(planOf(view));
        QVERIFY(plan);
        const double fitted = plan->zoom();
        const QPoint cursor(plan->viewport()->width() / 3, plan->viewport()->height() / 4);
        const QPointF under = plan->mapToScene(cursor);
        for (int step = 0; step < 3; ++step) {
            QWheelEvent wheel(cursor, plan->viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(plan->viewport(), &wheel);
        }
        QVERIFY(std::abs(plan->zoom() - fitted * std::pow(1.25, 3)) < 1e-9);
        QVERIFY((plan->mapFromScene(under) - cursor).manhattanLength() <= 2);
        QVERIFY(!plan->followsContent());
        part<QPushButton>(view, "pushButtonSiteFit")->click();
        QVERIFY(plan->followsContent());
        QVERIFY(std::abs(plan->zoom() - fitted) < 1e-9);
    }

    // "Fit" shows every marker inside the rulers with no scroll bar, as the
    // view opens, after zooming in and after the window is resized.
    void fitLeavesNoScrollBars_data()
    {
        QTest::addColumn<bool>("zoomFirst");
        QTest::addColumn<QSize>("resizedTo");   // null: the size it opens at
        QTest::newRow("as it opens") << false << QSize();
        QTest::newRow("zoomed in, then fitted") << true << QSize();
        QTest::newRow("fitted, then made smaller") << true << QSize(640, 460);
        QTest::newRow("fitted, then made wide and low") << true << QSize(1100, 440);
    }
    void fitLeavesNoScrollBars()
    {
        QFETCH(bool, zoomFirst);
        QFETCH(QSize, resizedTo);
        generateGrid(*w, 5, 1000, 4, 1000);
        SiteView *view = open();
        QVERIFY(view);
        auto *plan = qobject_cast<SiteGraphicsView *>(planOf(view));
        QVERIFY(plan);
        const auto barsShown = [&] {
            return plan->horizontalScrollBar()->isVisible() || plan->verticalScrollBar()->isVisible();
        };
        if (zoomFirst) {
            const QPoint cursor = plan->viewport()->rect().center();
            QWheelEvent wheel(cursor, plan->viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, 240),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(plan->viewport(), &wheel);
            // Zoomed in, there is somewhere to scroll to.
            QTRY_VERIFY(barsShown());
            part<QPushButton>(view, "pushButtonSiteFit")->click();
        }
        if (resizedTo.isValid()) {
            view->resize(resizedTo);
            QTRY_COMPARE(view->size(), resizedTo);
        }
        QCoreApplication::processEvents();
        QVERIFY(plan->followsContent());
        QVERIFY(!barsShown());
        // The frame and nothing else around the viewport.
        QCOMPARE(plan->viewport()->size(), plan->size() - 2 * QSize(plan->frameWidth(), plan->frameWidth()));
        const QRect plain = plan->viewport()->rect().adjusted(plan->leftRuler(), 0, 0, -plan->bottomRuler());
        for (const MarkerPlacement &p : setOf(w).placements()) {
            const QPoint shown = plan->mapFromScene(sceneOf(QPointF(*p.xMm, *p.yMm)));
            QVERIFY2(plain.contains(shown), qPrintable(QStringLiteral("%1 at %2,%3").arg(p.value).arg(shown.x()).arg(shown.y())));
        }
    }

    // Each tick of the Y ruler along the markers has its figure, none under
    // the Y name, also where the plan's height decides the fit.
    void yFiguresClearOfTheAxisName_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("resizedTo");   // null: the size it opens at
        QTest::newRow("tall grid") << 6 << QSize();
        QTest::newRow("tall grid, low window") << 6 << QSize(1000, 460);
        QTest::newRow("short grid, low window") << 3 << QSize(1100, 440);
    }
    void yFiguresClearOfTheAxisName()
    {
        QFETCH(int, rows);
        QFETCH(QSize, resizedTo);
        generateGrid(*w, 2, 1000, rows, 1000);
        SiteView *view = open();
        QVERIFY(view);
        if (resizedTo.isValid()) {
            view->resize(resizedTo);
            QTRY_COMPARE(view->size(), resizedTo);
        }
        QCoreApplication::processEvents();
        auto *plan = qobject_cast<SiteGraphicsView *>(planOf(view));
        QVERIFY(plan);
        const QRect name = plan->axisNameArea(false);
        QVERIFY(!name.isEmpty());
        QVector<double> labelled;
        for (const SiteGraphicsView::TickLabel &label : plan->yTickLabels()) {
            QVERIFY2(!label.rect.intersects(name), qPrintable(label.text));
            QVERIFY(plan->viewport()->rect().contains(label.rect));
            labelled << label.mm;
        }
        // Ticks come every metre or every few metres: the markers' rows
        // on a tick have a figure, the top one too.
        QVERIFY(!labelled.isEmpty());
        const double step = labelled.size() > 1 ? labelled.at(1) - labelled.at(0) : 1000.0;
        for (int row = 0; row < rows; ++row) {
            const double y = row * 1000.0;
            if (std::fmod(y, step) == 0)
                QVERIFY2(labelled.contains(y), qPrintable(QStringLiteral("no figure at %1 mm").arg(y)));
        }
        QVERIFY2(std::fmod((rows - 1) * 1000.0, step) != 0 || labelled.contains((rows - 1) * 1000.0), "top row");
    }

    // In English, the window's words are English.
    void speaksTheWindowsLanguage()
    {
        generateSingle(*w, true, "R7");
        SiteView *view = open();
        QVERIFY(view);
        view->pick(0);
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QIRA_QM_FILE)));
        QCoreApplication::installTranslator(&english);
        QCoreApplication::processEvents();
        QStringList texts{view->windowTitle()};
        for (QLabel *label : view->findChildren<QLabel *>())
            texts << label->text();
        for (QPushButton *button : view->findChildren<QPushButton *>())
            texts << button->text();
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
        for (const QString &text : texts)
            QVERIFY2(!text.contains(chinese), qPrintable(text));
        QVERIFY(texts.contains(QStringLiteral("Site view")));
        QVERIFY(texts.contains(QStringLiteral("Fit")));
        QCOMPARE(view->windowTitle(), QStringLiteral("坐标图"));
    }
};

QIRA_TEST_MAIN(TestSiteView)
#include "tst_siteview.moc"
