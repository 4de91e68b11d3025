// SPDX-License-Identifier: Apache-2.0
// The main window's state right after start and the behaviours that need only
// the form: the tab rule, the spin boxes each tab's run reads, the exclusive
// mode boxes, the rotation group and its pivot choice, and the spin box limits.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"
#include "operatorclicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QStyle>
#include <QStyleOption>

namespace {

// Spin boxes and the value of their tab's run that they set.
struct RunInput
{
    // Object name of the box in the form. It also serves as the row name in
    // runReadsTheSpinBoxes_data(), where the test reads it back through the data tag, so each name
    // must occur only once.
    const char *box;
    // A key that runValue() knows. A new key needs an entry in its table as well, or the assertion
    // there fires.
    const char *value;
};

// The order matters: runReadsTheSpinBoxes_data() pairs these entries by position with its own list
// of values. Adding, removing or moving an entry means changing that list in step.
const RunInput runInputs[] = {
    {"spinBox_Down_X_Start", "grid.xStart"},
    {"spinBox_Down_X_Count", "grid.xCount"},
    {"spinBox_Down_X_Step", "grid.xStep"},
    {"spinBox_Down_Y_Start", "grid.yStart"},
    {"spinBox_Down_Y_Count", "grid.yCount"},
    {"spinBox_Down_Y_Step", "grid.yStep"},
    {"doubleSpinBox_angle", "rotation.angle"},
    {"spinBox_Up_X_Start", "row.start"},
    {"spinBox_Up_X_Count", "row.count"},
    {"spinBox_Up_X_Step", "row.step"},
    {"spinBoxspinBoxObliqueStartX", "line.startX"},
    {"spinBoxspinBoxObliqueStartY", "line.startY"},
    {"spinBoxspinBoxObliqueEndX", "line.endX"},
    {"spinBoxspinBoxObliqueEndY", "line.endY"},
    {"spinBoxObliqueCodeDistance", "line.distance"},
};

// The value as the tab's controller reads it for a run now.
double runValue(Widget &w, const QString &value)
{
    // Everything is read again on each call, so a test can change a box and call once more to see
    // the effect.
    WidgetTestAccess a = access(w);
    const StepGrid grid = a.groundGrid();
    const RackRow row = a.rackRow();
    const ObliqueLine line = a.obliqueLine();
    const QHash<QString, int> ints = {
        {"grid.xStart", grid.xStart},   {"grid.xCount", grid.xCount},
        {"grid.xStep", grid.xStep},     {"grid.yStart", grid.yStart},
        {"grid.yCount", grid.yCount},   {"grid.yStep", grid.yStep},
        {"row.start", row.start},       {"row.count", row.count},
        {"row.step", row.step},         {"line.startX", line.startX},
        {"line.startY", line.startY},   {"line.endX", line.endX},
        {"line.endY", line.endY},       {"line.distance", line.distance},
    };
    // The angle is the one fractional value. It is answered before the lookup because the table
    // holds only ints and would cut 12.3 down to 12.
    if (value == QLatin1String("rotation.angle"))
        return a.groundRotation().angleDegrees;
    // For an unknown key, QHash::value() returns 0, which would pass as a match for a box that
    // stands at 0. The assertion catches a mistyped key in builds that keep assertions.
    Q_ASSERT(ints.contains(value));
    return ints.value(value);
}

// QAbstractSpinBox itself has no value(). Both QSpinBox and QDoubleSpinBox declare a "value"
// property, so reading it by name serves either kind without a cast.
double spinValue(const QAbstractSpinBox *box)
{
    return box->property("value").toDouble();
}

// A record unlike both program defaults, to see whether the tab rule replaced it.
CodeParam sentinel()
{
    // Fields not set below keep what the CodeParam constructor gives them. The three that are set
    // must go on differing from the ground and rack records, or the "unchanged" rows of tabRule()
    // prove nothing.
    CodeParam p;
    p.bigCircleDia = 1;
    p.textFontSize = 99;
    p.printAxis = false;
    return p;
}

} // namespace

// Tests of the window w, driven mostly through clicks on its widgets. They count on the start
// state that startState() checks: modeExclusivity(), for instance, works out its patterns from a
// form where the single box is checked. Qt Test runs each private slot, taking rows from the slot
// of the same name ending in _data; the helpers above the slots are not run by themselves.
class TestWidgetState : public WindowTestCase
{
    Q_OBJECT

private:

    // Used where the name comes from test data. findChild() searches the whole widget tree and
    // gives null when no child has both this name and type T.
    template <typename T> T *find(const QString &name) { return w->findChild<T *>(name); }

    // The order is single, CSV, step. The click numbers, the check patterns, modeInputs() and the
    // list of modes in modeExclusivity() all index by it.
    QList<QGroupBox *> modeBoxes(const QString &tab)
    {
        if (tab == QLatin1String("ground"))
            return {field<QGroupBox>(w, "gBoxSingleGCode"), field<QGroupBox>(w, "gBoxFileWayBatchGCode"), field<QGroupBox>(w, "gBoxStepWayBatchGCode")};
        return {field<QGroupBox>(w, "gBoxSingleRCode"), field<QGroupBox>(w, "gBoxFileWayBatchRCode"), field<QGroupBox>(w, "gBoxStepWayBatchRCode")};
    }

    // One input inside each mode box, in the order of modeBoxes().
    QList<QWidget *> modeInputs(const QString &tab)
    {
        if (tab == QLatin1String("ground"))
            return {field<QLineEdit>(w, "lineEditSingleGCode"), field<QLineEdit>(w, "lineEditCSVPath"), field<QSpinBox>(w, "spinBox_Down_X_Start")};
        return {field<QLineEdit>(w, "lineEditSingleRCode"), field<QLineEdit>(w, "lineEditCSVPathRack"), field<QSpinBox>(w, "spinBox_Up_X_Start")};
    }

    // Gives one digit per box in list order, so with modeBoxes() "100" means single, "010" CSV,
    // "001" step and "000" no mode at all.
    static QString checkPattern(const QList<QGroupBox *> &boxes)
    {
        QString pattern;
        for (const QGroupBox *box : boxes)
            pattern += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return pattern;
    }

    // Brings the ground tab to the front, since the window starts on tab 3, then selects the step
    // mode and only after that ticks the rotation group. A failing QVERIFY returns from this
    // helper alone: the calling test is marked as failed but runs on.
    void switchOnRotation()
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        clickGroupBoxTitle(field<QGroupBox>(w, "gBoxStepWayBatchGCode"));
        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7"));
        QVERIFY(field<QGroupBox>(w, "groupBox_7")->isChecked());
    }

private slots:

    void startState()
    {
        // A modal dialog left open during start would block input to the window, and the clicks in
        // the other tests would not reach it.
        QVERIFY(!QApplication::activeModalWidget());

        QCOMPARE(field<QTabWidget>(w, "tabWidget")->currentIndex(), 3);
        QCOMPARE(access(w).groundParam, CodeParam::groundDefaults());
        QCOMPARE(access(w).rackParam, CodeParam::rackDefaults());
        // The constructor refreshed activeParam after setting the defaults.
        QVERIFY(CodeParam::groundDefaults() != CodeParam());
        // As the ground defaults differ from a plain CodeParam, this cannot hold for a record that
        // was merely constructed and never filled.
        QCOMPARE(access(w).activeParam, access(w).groundParam);

        QCOMPARE(checkPattern(modeBoxes(QStringLiteral("ground"))), QStringLiteral("100"));
        QCOMPARE(checkPattern(modeBoxes(QStringLiteral("rack"))), QStringLiteral("100"));

        QCOMPARE(shownMode(w, ModeTab::Ground), int(ModeChoice::Single));
        QCOMPARE(shownMode(w, ModeTab::Rack), int(ModeChoice::Single));

        const GridRotation rotation = access(w).groundRotation();
        // The pivot is the start point although none of the three radio buttons is checked yet, as
        // the checks below show. StartPoint is thus also the answer for "no button chosen".
        QCOMPARE(rotation.pivot, RotationPivot::StartPoint);
        QCOMPARE(rotation.enabled, false);
        QCOMPARE(rotation.angleDegrees, 0.0);
        QVERIFY(!field<QGroupBox>(w, "groupBox_7")->isChecked());
        QVERIFY(!field<QRadioButton>(w, "radioButtonStartPoint")->isChecked());
        QVERIFY(!field<QRadioButton>(w, "radioButtonCenterPoint")->isChecked());
        QVERIFY(!field<QRadioButton>(w, "radioButtonCustomPoint")->isChecked());
        QVERIFY(!field<QGroupBox>(w, "groupBox_customXY")->isEnabled());

        QVERIFY(setOf(w).images().isEmpty());
        QVERIFY(setOf(w).names().isEmpty());
        QVERIFY(access(w).workingCodes.isEmpty());
        QVERIFY(access(w).currentImage.isNull());
        QVERIFY(access(w).currentImageName.isEmpty());
        QVERIFY(access(w).chosenCsvFile(ModeTab::Ground).isEmpty());
        QVERIFY(access(w).chosenCsvFile(ModeTab::Rack).isEmpty());

        QCOMPARE(access(w).canvasWidth, 1334);
        QCOMPARE(access(w).canvasHeight, 1334);
        // The centre is half the side: 1334 / 2 = 667.
        QCOMPARE(access(w).canvasCenterX, 667);
        QCOMPARE(access(w).canvasCenterY, 667);
        QCOMPARE(access(w).pixelsPerMm, 22);

        // Whether or not a translation was found.
        QCOMPARE(access(w).englishSelected, true);

        // Compares each run value with what its box shows, not with fixed numbers, so other
        // initial values in the form do not break this test.
        for (const RunInput &input : runInputs) {
            auto *box = find<QAbstractSpinBox>(QLatin1String(input.box));
            // Passing the name as the message tells which box is missing, as the loop has no data
            // tag of its own.
            QVERIFY2(box, input.box);
            QCOMPARE(runValue(*w, QLatin1String(input.value)), spinValue(box));
        }
    }

    void tabRule_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        // Only tab 1 uses the rack record; the other three tabs share the ground one. QTabWidget
        // reports -1 when it has no current tab, and 4 lies just past the last tab: neither may
        // touch the active record.
        QTest::newRow("ground") << 0 << "ground";
        QTest::newRow("rack") << 1 << "rack";
        QTest::newRow("cross") << 2 << "ground";
        QTest::newRow("oblique") << 3 << "ground";
        QTest::newRow("-1") << -1 << "unchanged";
        QTest::newRow("4") << 4 << "unchanged";
    }

    void tabRule()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);

        // An edited ground record, to see that the current one is copied.
        access(w).groundParam.bigCircleDia = 61;
        // Flipping the flag makes a difference whatever its default is.
        access(w).groundParam.useInnerCircle = !access(w).groundParam.useInnerCircle;
        // Without this, activeParam could already equal the expected record and a slot that did
        // nothing would pass.
        access(w).activeParam = sentinel();

        // The slot is called directly because setCurrentIndex() ignores an index out of range and
        // sends no signal for tab 3, which is already current.
        w->on_tabWidget_currentChanged(index);

        if (expected == QLatin1String("ground"))
            QCOMPARE(access(w).activeParam, access(w).groundParam);
        else if (expected == QLatin1String("rack"))
            QCOMPARE(access(w).activeParam, access(w).rackParam);
        else
            QCOMPARE(access(w).activeParam, sentinel());

        // A tab change renders nothing.
        QVERIFY(setOf(w).images().isEmpty());
        QVERIFY(access(w).currentImage.isNull());
    }

    void switchingTabsFollowsTheRule()
    {
        // Makes the rack record an edited one, so the comparisons below show that the current
        // record is copied and not the rack defaults.
        access(w).rackParam.moduleSize = 17;
        QTabWidget *tabs = field<QTabWidget>(w, "tabWidget");

        // Unlike tabRule(), this goes through the tab widget, so it also covers the connection
        // from its signal to the slot.
        tabs->setCurrentIndex(1);
        QCOMPARE(access(w).activeParam, access(w).rackParam);
        tabs->setCurrentIndex(2);
        QCOMPARE(access(w).activeParam, access(w).groundParam);
        // Going back to the rack tab first puts the rack record in place. Going straight from tab
        // 2 to tab 0 would find the ground record already active and show nothing.
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        QCOMPARE(access(w).activeParam, access(w).groundParam);
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(3);
        QCOMPARE(access(w).activeParam, access(w).groundParam);
    }

    void runReadsTheSpinBoxes_data()
    {
        QTest::addColumn<QString>("runValueName");
        QTest::addColumn<double>("value");

        // One value per entry of runInputs, in the same order: the seventh, 12.3, goes to
        // doubleSpinBox_angle and the last, 70, to spinBoxObliqueCodeDistance. Each must lie
        // within its box's range and below the maximum, because the test then steps up once and
        // expects a larger value.
        const double values[] = {250, 7, -3, 125, 9, 40, 12.3, 100, 3, -10, -500, 800, 420, -999999, 70};
        int i = 0;
        for (const RunInput &input : runInputs)
            QTest::newRow(input.box) << QString::fromLatin1(input.value) << values[i++];
    }

    void runReadsTheSpinBoxes()
    {
        QFETCH(QString, runValueName);
        QFETCH(double, value);

        // Step modes and rotation on, or their boxes ignore the keyboard.
        switchOnRotation();
        clickGroupBoxTitle(field<QGroupBox>(w, "gBoxStepWayBatchRCode"));
        // The data tag is the box's object name, set as the row name in the data function.
        auto *box = find<QAbstractSpinBox>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(box);
        QVERIFY(box->isEnabled());

        // Set by property for the same reason as in spinValue(): the box may be of either kind.
        // The int boxes get whole numbers, so nothing is lost in the conversion.
        box->setProperty("value", value);
        QCOMPARE(runValue(*w, runValueName), value);

        // The operator steps the value up with the arrow key.
        QTest::keyClick(box, Qt::Key_Up);
        // Compared with the box itself, so the size of a step need not be known here.
        QCOMPARE(runValue(*w, runValueName), spinValue(box));
        // Needed beside the check above: if the box ignored the key, the run value and the box
        // would still agree.
        QVERIFY(spinValue(box) > value);
    }

    void modeExclusivity_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QList<int>>("clicks"); // 0 single, 1 CSV, 2 step
        QTest::addColumn<QString>("expected");

        // The same rows run for both tabs. Clicks start from "100", so {2, 1} goes from "100" to
        // "001" to "010", while {0} unchecks the single box and leaves "000". A tab may therefore
        // have no mode, and {0, 0} brings the single mode back.
        for (const char *tab : {"ground", "rack"}) {
            const QString t = QString::fromLatin1(tab);
            QTest::addRow("%s: CSV", tab) << t << QList<int>{1} << "010";
            QTest::addRow("%s: step", tab) << t << QList<int>{2} << "001";
            QTest::addRow("%s: step then CSV", tab) << t << QList<int>{2, 1} << "010";
            QTest::addRow("%s: checked single clicked", tab) << t << QList<int>{0} << "000";
            QTest::addRow("%s: checked step clicked", tab) << t << QList<int>{2, 2} << "000";
            QTest::addRow("%s: single off and on", tab) << t << QList<int>{0, 0} << "100";
            QTest::addRow("%s: none, then step", tab) << t << QList<int>{0, 2} << "001";
        }
    }

    void modeExclusivity()
    {
        QFETCH(QString, tab);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, expected);

        const bool ground = tab == QLatin1String("ground");
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(ground ? 0 : 1);
        const QList<QGroupBox *> boxes = modeBoxes(tab);
        for (int i : clicks)
            clickGroupBoxTitle(boxes.at(i));

        QCOMPARE(checkPattern(boxes), expected);
        // And that is the mode the generate button runs.
        const ModeChoice::Mode modes[] = {ModeChoice::Single, ModeChoice::Csv, ModeChoice::Step};
        // indexOf() gives -1 for "000", which must not be used as an index and stands for NoMode.
        // For "001" it gives 2, which picks Step.
        const int checked = expected.indexOf(QLatin1Char('1'));
        QCOMPARE(shownMode(w, ground ? ModeTab::Ground : ModeTab::Rack),
                 int(checked < 0 ? ModeChoice::NoMode : modes[checked]));
        // Only the checked mode's inputs can be edited.
        const QList<QWidget *> inputs = modeInputs(tab);
        // The digit at position i belongs to the input at position i, so "010" expects only the
        // CSV path to be enabled, and "000" expects all three to be disabled.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(inputs.at(i)->isEnabled(), expected.at(i) == QLatin1Char('1'));
        // The other tab keeps its own choice.
        QCOMPARE(checkPattern(modeBoxes(ground ? QStringLiteral("rack") : QStringLiteral("ground"))),
                 QStringLiteral("100"));
    }

    // The label printer's resolution is chosen only for the ZPL box, from
    // the three label printers have, and keeps its choice while unticked and
    // across a language switch.
    void labelPrinterResolutionFollowsTheZplBox()
    {
        QCheckBox *zpl = field<QCheckBox>(w, "checkBoxZpl");
        QComboBox *dpis = field<QComboBox>(w, "comboBoxPrinterDpi");
        QVERIFY(!zpl->isChecked());
        QVERIFY(!dpis->isEnabled());
        // The lambda holds only the pointer and reads the list at each call, so the second call
        // sees the entries as they are after the language switch. It joins the text and the item
        // data, for example "300 dpi=300", to check both at once.
        const auto entries = [dpis] {
            QStringList texts;
            for (int i = 0; i < dpis->count(); ++i)
                texts << QStringLiteral("%1=%2").arg(dpis->itemText(i)).arg(dpis->itemData(i).toInt());
            return texts;
        };
        const QStringList expected{"203 dpi=203", "300 dpi=300", "600 dpi=600"};
        QCOMPARE(entries(), expected);
        QCOMPARE(dpis->currentIndex(), 0);

        // Clicks near the left edge at mid-height, where the tick mark is. The middle of a wide
        // check box can lie beyond its text, where a click does nothing.
        QTest::mouseClick(zpl, Qt::LeftButton, {}, QPoint(8, zpl->height() / 2));
        QVERIFY(zpl->isChecked());
        QVERIFY(dpis->isEnabled());
        // The last entry and not the first, so that a list refilled by the language switch and
        // fallen back to index 0 would be noticed.
        dpis->setCurrentIndex(2);
        QTest::mouseClick(zpl, Qt::LeftButton, {}, QPoint(8, zpl->height() / 2));
        QVERIFY(!zpl->isChecked());
        QVERIFY(!dpis->isEnabled());

        // Switched while the ZPL box is unticked, so this covers a choice kept in a disabled list.
        field<QPushButton>(w, "pushButtonTransformLanuage")->click();
        QCOMPARE(entries(), expected);
        QCOMPARE(dpis->currentIndex(), 2);
        QCOMPARE(zpl->text(), QStringLiteral("ZPL"));
    }

    // Only the 60 mm PDF has a bleed: it is chosen while the PDF box is
    // ticked and keeps its value while unticked.
    void bleedFollowsThePdfBox()
    {
        QCheckBox *pdf = field<QCheckBox>(w, "checkBoxSavePDFImg");
        QDoubleSpinBox *bleed = field<QDoubleSpinBox>(w, "doubleSpinBoxBleed");
        // The PDF box starts ticked, the reverse of the ZPL box, so the bleed is available from
        // the start and the first click turns it off.
        QVERIFY(pdf->isChecked());
        QVERIFY(bleed->isEnabled());
        QVERIFY(field<QLabel>(w, "labelBleed")->isEnabled());
        bleed->setValue(2.5);
        QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(8, pdf->height() / 2));
        QVERIFY(!pdf->isChecked());
        QVERIFY(!bleed->isEnabled());
        QVERIFY(!field<QLabel>(w, "labelBleed")->isEnabled());
        QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(8, pdf->height() / 2));
        QVERIFY(bleed->isEnabled());
        QVERIFY(field<QLabel>(w, "labelBleed")->isEnabled());
        // The value set before the box was unticked must come through both clicks.
        QCOMPARE(bleed->value(), 2.5);
    }

    void uncheckedRotationGroupDisablesItsInputs()
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        clickGroupBoxTitle(field<QGroupBox>(w, "gBoxStepWayBatchGCode"));
        // With the step mode on, its inputs are enabled. What is still disabled below is therefore
        // due to the unticked rotation group and not to the mode box.
        QVERIFY(field<QSpinBox>(w, "spinBox_Down_X_Start")->isEnabled());

        QVERIFY(!field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->isEnabled());
        QVERIFY(!field<QGroupBox>(w, "groupBox")->isEnabled());
        QVERIFY(!field<QRadioButton>(w, "radioButtonCenterPoint")->isEnabled());
        // A click on a disabled pivot button does nothing.
        clickRadioIndicator(field<QRadioButton>(w, "radioButtonCenterPoint"));
        QVERIFY(!field<QRadioButton>(w, "radioButtonCenterPoint")->isChecked());
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::StartPoint);

        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7"));
        QVERIFY(field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->isEnabled());
        QVERIFY(field<QGroupBox>(w, "groupBox")->isEnabled());
        QVERIFY(field<QRadioButton>(w, "radioButtonCenterPoint")->isEnabled());
        // Ticking the group enables the pivot buttons, but the custom coordinates also need the
        // custom pivot to be chosen.
        QVERIFY(!field<QGroupBox>(w, "groupBox_customXY")->isEnabled());

        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7"));
        QVERIFY(!field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->isEnabled());
        QVERIFY(!field<QGroupBox>(w, "groupBox")->isEnabled());
        QVERIFY(!field<QRadioButton>(w, "radioButtonStartPoint")->isEnabled());
    }

    void rotationGroupResetsToStartPoint()
    {
        switchOnRotation();
        QCOMPARE(field<QGroupBox>(w, "groupBox_7")->isChecked(), true);
        // No button was checked at the start, so ticking the group is what selected this one.
        QVERIFY(field<QRadioButton>(w, "radioButtonStartPoint")->isChecked());
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::StartPoint);

        clickRadioIndicator(field<QRadioButton>(w, "radioButtonCustomPoint"));
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::CustomPoint);
        QVERIFY(field<QGroupBox>(w, "groupBox_customXY")->isEnabled());

        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7")); // off
        QCOMPARE(field<QGroupBox>(w, "groupBox_7")->isChecked(), false);
        QVERIFY(field<QRadioButton>(w, "radioButtonStartPoint")->isChecked());
        QVERIFY(!field<QRadioButton>(w, "radioButtonCustomPoint")->isChecked());
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::StartPoint);
        // With the rotation group off, isEnabled() would be false for everything inside it.
        // isEnabledTo() looks only at the levels below groupBox, so this shows that the custom
        // coordinates were themselves switched off by the reset.
        QVERIFY(!field<QGroupBox>(w, "groupBox_customXY")->isEnabledTo(field<QGroupBox>(w, "groupBox")));

        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7")); // on again
        QCOMPARE(field<QGroupBox>(w, "groupBox_7")->isChecked(), true);
        clickRadioIndicator(field<QRadioButton>(w, "radioButtonCenterPoint"));
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::CentrePoint);
        // Off and on again: the centre choice is not remembered, and the group comes back with the
        // start point.
        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7"));
        clickGroupBoxTitle(field<QGroupBox>(w, "groupBox_7"));
        QVERIFY(field<QRadioButton>(w, "radioButtonStartPoint")->isChecked());
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::StartPoint);
    }

    void pivotChoice_data()
    {
        QTest::addColumn<QStringList>("clicks");
        // Held as a number in the table and compared with the enum cast to int: 1 is the start
        // point, 2 the centre, 3 the custom point. Renumbering RotationPivot breaks these rows.
        QTest::addColumn<int>("pivot");   // RotationPivot
        QTest::addColumn<bool>("customEnabled");

        QTest::newRow("centre") << QStringList{"radioButtonCenterPoint"} << 2 << false;
        QTest::newRow("custom") << QStringList{"radioButtonCustomPoint"} << 3 << true;
        QTest::newRow("centre, start")
            << QStringList{"radioButtonCenterPoint", "radioButtonStartPoint"} << 1 << false;
        QTest::newRow("custom, centre")
            << QStringList{"radioButtonCustomPoint", "radioButtonCenterPoint"} << 2 << false;
        QTest::newRow("custom, start")
            << QStringList{"radioButtonCustomPoint", "radioButtonStartPoint"} << 1 << false;
        QTest::newRow("centre, custom")
            << QStringList{"radioButtonCenterPoint", "radioButtonCustomPoint"} << 3 << true;
    }

    void pivotChoice()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, pivot);
        QFETCH(bool, customEnabled);

        switchOnRotation();
        for (const QString &name : clicks)
            clickRadioIndicator(find<QRadioButton>(name));

        // Only the last click counts; the radio buttons release the earlier choice.
        QVERIFY(find<QRadioButton>(clicks.last())->isChecked());
        QCOMPARE(int(access(w).groundRotation().pivot), pivot);
        QCOMPARE(field<QGroupBox>(w, "groupBox_customXY")->isEnabled(), customEnabled);
        QCOMPARE(field<QSpinBox>(w, "spinBoxCustomY")->isEnabled(), customEnabled);
    }

    // The pivot follows the three pivot buttons themselves: another button
    // named like one of them, inside their group, changes nothing.
    void pivotFollowsOnlyItsButtons()
    {
        switchOnRotation();
        clickRadioIndicator(field<QRadioButton>(w, "radioButtonCenterPoint"));
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::CentrePoint);

        // The group box is the parent and deletes the check box along with itself. Being a
        // QCheckBox, it does not take part in the radio buttons' exclusion, so ticking it leaves
        // the centre button checked.
        auto *stranger = new QCheckBox(field<QGroupBox>(w, "groupBox"));
        stranger->setObjectName(QStringLiteral("radioButtonCustomPoint"));
        stranger->setChecked(true);
        QCOMPARE(access(w).groundRotation().pivot, RotationPivot::CentrePoint);
        QVERIFY(field<QRadioButton>(w, "radioButtonCenterPoint")->isChecked());
        QVERIFY(!field<QGroupBox>(w, "groupBox_customXY")->isEnabled());
    }

    void limits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("set");
        // Number of steps taken after setting the value. With 0 the row tests how a value out of
        // range is cut off; otherwise it tests where stepping stops or how large a step is.
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("expected");

        QTest::newRow("custom Y above 99") << "spinBoxCustomY" << 150.0 << 0 << 99.0;
        QTest::newRow("custom Y stops at 99") << "spinBoxCustomY" << 99.0 << 1 << 99.0;
        QTest::newRow("custom Y below 0") << "spinBoxCustomY" << -5.0 << 0 << 0.0;
        QTest::newRow("custom X lowest") << "spinBoxCustomX" << -10000000.0 << 0 << -10000000.0;
        QTest::newRow("custom X below") << "spinBoxCustomX" << -10000001.0 << 0 << -10000000.0;
        QTest::newRow("custom X above") << "spinBoxCustomX" << 10000001.0 << 0 << 10000000.0;
        QTest::newRow("angle above 36") << "doubleSpinBox_angle" << 40.0 << 0 << 36.0;
        QTest::newRow("angle stops at 36") << "doubleSpinBox_angle" << 35.95 << 1 << 36.0;
        QTest::newRow("angle steps 0.1") << "doubleSpinBox_angle" << 0.0 << 3 << 0.3;
        QTest::newRow("angle not negative") << "doubleSpinBox_angle" << 0.0 << -1 << 0.0;
        // The cross angle runs to 360 and not to 36 like the rotation angle, so 36.5 must stay as
        // it is.
        QTest::newRow("cross angle above 36") << "doubleSpinBoxCrossCodeAngle" << 36.5 << 0 << 36.5;
        QTest::newRow("cross angle stops at 360") << "doubleSpinBoxCrossCodeAngle" << 359.95 << 1 << 360.0;
        QTest::newRow("cross angle above 360") << "doubleSpinBoxCrossCodeAngle" << 400.0 << 0 << 360.0;
        QTest::newRow("cross angle steps 0.1") << "doubleSpinBoxCrossCodeAngle" << 0.0 << 1 << 0.1;
        QTest::newRow("distance below 70") << "spinBoxCrossCodeDistance" << 69.0 << 0 << 70.0;
        QTest::newRow("distance stops at 70") << "spinBoxCrossCodeDistance" << 70.0 << -1 << 70.0;
        QTest::newRow("distance above 500") << "spinBoxCrossCodeDistance" << 501.0 << 0 << 500.0;
        QTest::newRow("oblique end X not negative") << "spinBoxspinBoxObliqueEndX" << -1.0 << 0 << 0.0;
        QTest::newRow("oblique end X high") << "spinBoxspinBoxObliqueEndX" << 16000000.0 << 1 << 16000000.0;
        QTest::newRow("oblique end Y lowest") << "spinBoxspinBoxObliqueEndY" << -999999.0 << 0 << -999999.0;
        QTest::newRow("oblique end Y below") << "spinBoxspinBoxObliqueEndY" << -999999.0 << -1 << -999999.0;
        QTest::newRow("oblique start X lowest") << "spinBoxspinBoxObliqueStartX" << -1000000.0 << 0 << -999999.0;
        QTest::newRow("oblique start Y lowest") << "spinBoxspinBoxObliqueStartY" << -999999.0 << 0 << -999999.0;
        QTest::newRow("oblique start Y highest") << "spinBoxspinBoxObliqueStartY" << 1000000.0 << 0 << 999999.0;
        QTest::newRow("X step lowest") << "spinBox_Down_X_Step" << -16000001.0 << 0 << -16000000.0;
        QTest::newRow("X count not negative") << "spinBox_Down_X_Count" << 0.0 << -1 << 0.0;
        QTest::newRow("bleed above 5 mm") << "doubleSpinBoxBleed" << 6.0 << 0 << 5.0;
        // Two steps of 0.5 from 4.5 would give 5.5; the box stops at 5.0.
        QTest::newRow("bleed stops at 5 mm") << "doubleSpinBoxBleed" << 4.5 << 2 << 5.0;
        QTest::newRow("bleed steps 0.5 mm") << "doubleSpinBoxBleed" << 0.0 << 3 << 1.5;
        QTest::newRow("bleed not negative") << "doubleSpinBoxBleed" << 0.0 << -1 << 0.0;
        // The box keeps one decimal, so 2.34 is rounded to 2.3.
        QTest::newRow("bleed to a tenth") << "doubleSpinBoxBleed" << 2.34 << 0 << 2.3;
        QTest::newRow("rack step lowest") << "spinBox_Up_X_Step" << -16000000.0 << -1 << -16000000.0;
    }

    void limits()
    {
        QFETCH(QString, box);
        QFETCH(double, set);
        QFETCH(int, steps);
        QFETCH(double, expected);

        auto *spin = find<QAbstractSpinBox>(box);
        QVERIFY(spin);
        // The limits already apply here, before any stepping: 150 in the custom Y box becomes 99
        // at once.
        spin->setProperty("value", set);
        // A direct call works on a disabled box too, so this test need not select a mode or tick
        // the rotation group first. A count of 0 leaves the value alone.
        spin->stepBy(steps);
        // QCOMPARE allows a tiny relative difference between doubles, so three steps of 0.1 match
        // 0.3 despite binary rounding.
        QCOMPARE(spinValue(spin), expected);
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so the moc file included below has to come
// after the class definition.
QIRA_TEST_MAIN(TestWidgetState)
#include "tst_widgetstate.moc"
