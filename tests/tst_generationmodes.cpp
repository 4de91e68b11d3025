// SPDX-License-Identifier: Apache-2.0
// The step grid, rack, cross and oblique modes driven through the window: which
// markers each generate button adds to the set, in which order, and what the
// window asks before runs too large to finish.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>

#include "modaldialoghelper.h"
#include "core/stream/runsize.h"

namespace {

// Ends every expected ground marker name. It belongs to the style defaults, so a change to the
// default ground size changes the names that the tests here expect.
const QString groundSize = QStringLiteral("-W504-L504");   // ground defaults
const QString rackSize = QStringLiteral("-W500-L500");     // rack defaults: 10x10

// Builds the names the set should hold. Only the first eight characters of a code go into its
// name: 1000ab2000 with the ground size gives D1000ab20-W504-L504. Names alone therefore cannot
// tell long codes apart, which is why the tests compare workingCodes as well.
QStringList markerNames(const QStringList &codes, const QString &size)
{
    QStringList names;
    for (const QString &code : codes)
        names.append(QLatin1Char('D') + code.left(8) + size);
    return names;
}

// Selects both letters by their text. findText gives -1 for a letter the box lacks, which would
// leave the box with no selection, so the texts are read back. A failing QCOMPARE marks the test
// as failed but returns only from this helper, and the caller carries on.
void chooseLetters(QComboBox *first, QComboBox *second, const QString &a, const QString &b)
{
    first->setCurrentIndex(first->findText(a));
    second->setCurrentIndex(second->findText(b));
    QCOMPARE(first->currentText(), a);
    QCOMPARE(second->currentText(), b);
}

// The directory is joined to the rest at compile time, so QIRA_TEST_DATA_DIR has to be defined as
// a string literal.
QString dataFile(const char *name)
{
    return QStringLiteral(QIRA_TEST_DATA_DIR "/generationmodes/") + QLatin1String(name);
}

} // namespace

// The tests set widget values by object name, click the real buttons and then compare the set, the
// working list and the dialogs seen. Several of them, such as crossTwice, compare the whole set
// without clearing it first, so they count on the window w starting out with an empty one.
// Renaming a widget in the form means renaming it here too.
class TestGenerationModes : public WindowTestCase
{
    Q_OBJECT

private:

    // A marker already in the set, so that a run is seen to append after it.
    void seedSet()
    {
        // A null image is enough here, because only the name and the number of images are
        // compared.
        setOf(w).append(QImage(), QStringLiteral("earlier"));
    }

    // Fills in the ground step form without generating. All six values are set each time, so
    // nothing is left to the form's defaults. QSpinBox clamps what it is given to its range, so a
    // value outside that range would show up later as a wrong count or code.
    void setGrid(int xStart, int xCount, int xStep, int yStart, int yCount, int yStep)
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Step);
        field<QSpinBox>(w, "spinBox_Down_X_Start")->setValue(xStart);
        field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(xCount);
        field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(xStep);
        field<QSpinBox>(w, "spinBox_Down_Y_Start")->setValue(yStart);
        field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(yCount);
        field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(yStep);
    }

    // The rack counterpart of setGrid: a single row of plain numbers, with no Y values and no
    // letters.
    void setRackRow(int start, int count, int step)
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
        chooseMode(w, ModeTab::Rack, ModeChoice::Step);
        field<QSpinBox>(w, "spinBox_Up_X_Start")->setValue(start);
        field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(count);
        field<QSpinBox>(w, "spinBox_Up_X_Step")->setValue(step);
    }

    // This tab needs no mode chosen. The number of points is not entered but follows from the two
    // ends and the distance: 0 to 1000 at distance 1 gives 1001, both ends included.
    void setObliqueLine(int sx, int sy, int ex, int ey, int distance)
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(3);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueStartX")->setValue(sx);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueStartY")->setValue(sy);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueEndX")->setValue(ex);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueEndY")->setValue(ey);
        field<QSpinBox>(w, "spinBoxObliqueCodeDistance")->setValue(distance);
    }

    // Any name other than grid or rack ends up at the oblique button, so a misspelt mode in a data
    // row would press that one.
    QPushButton *generateButton(const QString &mode)
    {
        if (mode == QLatin1String("grid"))
            return field<QPushButton>(w, "pButtonGenGCode");
        if (mode == QLatin1String("rack"))
            return field<QPushButton>(w, "pButtonGenRCode");
        return field<QPushButton>(w, "pButtonGenObliqueGCode");
    }

private slots:

    // The expected codes pin down order, rounding and signs. The X loop is the outer one, so all Y
    // values of one column come before the next column.
    void groundGrid_data()
    {
        QTest::addColumn<QVector<int>>("grid");   // x start, count, step, y start, count, step
        QTest::addColumn<QString>("pivot");       // radio button, empty: no rotation
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("codes");

        const QVector<int> six{0, 3, 100, 0, 2, 100};
        QTest::newRow("six points, X outer") << six << QString() << 0.0 << "A" << "B"
            << QStringList{"0AB0", "0AB100", "100AB0", "100AB100", "200AB0", "200AB100"};
        // Turning (0, 100) by 30 degrees about (0, 0) gives about (-49.99, 86.6), written 49MB86:
        // fractions are cut off, not rounded, and a negative X is shown by M in place of its
        // letter instead of a minus sign.
        QTest::newRow("30 deg about the start point") << six << "radioButtonStartPoint" << 30.0
            << "A" << "B"
            << QStringList{"0AB0", "49MB86", "86AB49", "36AB136", "173AB99", "123AB186"};
        // The pivot is the middle of the grid, (100, 50). The turned offset is cut to whole
        // numbers before the pivot is added: (0, 0) has the offset (-100, -50), which turns to
        // about (-61.6, -93.3), is cut to (-61, -93) and lands on (39, -43), written 39AM43.
        // Cutting the final sum instead would give 38.
        QTest::newRow("30 deg about the centre point") << six << "radioButtonCenterPoint" << 30.0
            << "A" << "B"
            << QStringList{"39AM43", "11MB44", "124AB7", "76AB93", "211AB56", "161AB143"};
        // Without rotation a negative coordinate keeps its minus sign. The M in these codes is the
        // second letter picked in the combo box, not a sign.
        QTest::newRow("letters from the combo boxes, negative step")
            << QVector<int>{100, 3, -100, 7, 1, 1} << QString() << 0.0 << "z" << "M"
            << QStringList{"100zM7", "0zM7", "-100zM7"};
        // The M notation depends on an actual turn, not on the rotation box being checked: at
        // angle 0 the codes are the same as without rotation.
        QTest::newRow("rotation on, angle 0: minus sign kept")
            << QVector<int>{100, 3, -100, 0, 1, 1} << "radioButtonStartPoint" << 0.0 << "A"
            << "B" << QStringList{"100AB0", "0AB0", "-100AB0"};
        // Rotation about the centre is left on here, so that an empty grid also goes through the
        // choice of a pivot.
        QTest::newRow("count 0") << QVector<int>{0, 0, 100, 0, 2, 100} << "radioButtonCenterPoint"
                                 << 30.0 << "A" << "B" << QStringList{};
    }

    void groundGrid()
    {
        QFETCH(QVector<int>, grid);
        QFETCH(QString, pivot);
        QFETCH(double, angle);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, codes);

        ModalDialogHelper helper;
        seedSet();
        // Stale content that the run has to replace. With count 0 the working list must end up
        // empty, not keep this entry.
        access(w).workingCodes = QStringList{"left over"};
        setGrid(grid[0], grid[1], grid[2], grid[3], grid[4], grid[5]);
        chooseLetters(field<QComboBox>(w, "comboBoxLChar"), field<QComboBox>(w, "comboBoxRChar"), first, second);
        if (!pivot.isEmpty()) {
            // The box is touched only for rows that name a pivot; the others run with rotation as
            // the window starts. A checkable group box disables its children while unchecked, so
            // it is checked before they are set.
            field<QGroupBox>(w, "groupBox_7")->setChecked(true);
            field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(angle);
            // The name comes from the data row, and findChild returns null for an unknown one, so
            // the pivot column has to match the object names exactly.
            w->findChild<QRadioButton *>(pivot)->setChecked(true);
        }

        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);

        QCOMPARE(access(w).workingCodes, codes);
        QCOMPARE(setOf(w).names(), QStringList{"earlier"} + markerNames(codes, groundSize));
        QCOMPARE(setOf(w).images().size(), codes.size() + 1);
        // An empty grid says so rather than doing nothing.
        if (codes.isEmpty()) {
            QCOMPARE(helper.seen.size(), 1);
            QCOMPARE(helper.seen.first().text, QStringLiteral("数量为 0，没有生成任何二维码"));
        }
    }

    // The values differ before and after the radio button is chosen, so a pivot stored at that
    // moment would give other codes. With the later pivot (-50, 99) and 10 degrees, (0, 0) has the
    // offset (50, -99), which turns to about (66.4, -88.8), is cut to (66, -88) and gives 16AB11.
    void customPivotReadAtPress()
    {
        setGrid(0, 3, 100, 0, 2, 100);
        chooseLetters(field<QComboBox>(w, "comboBoxLChar"), field<QComboBox>(w, "comboBoxRChar"), "A", "B");
        field<QGroupBox>(w, "groupBox_7")->setChecked(true);
        field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(10.0);
        field<QSpinBox>(w, "spinBoxCustomX")->setValue(100);
        field<QSpinBox>(w, "spinBoxCustomY")->setValue(50);
        field<QRadioButton>(w, "radioButtonCustomPoint")->setChecked(true);
        // Changed after the pivot was chosen: the press reads these.
        field<QSpinBox>(w, "spinBoxCustomX")->setValue(-50);
        field<QSpinBox>(w, "spinBoxCustomY")->setValue(99);

        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);

        const QStringList codes{"16AB11", "1MB108", "114AB28", "97AB126", "213AB45", "196AB143"};
        QCOMPARE(access(w).workingCodes, codes);
        QCOMPARE(setOf(w).names(), markerNames(codes, groundSize));
    }

    // The order is the centre, then the arms at Y - 100, Y + 100, X - 100 and X + 100, each turned
    // by the angle. Here coordinates are rounded to the nearest number, unlike in the grid: the
    // third point lies at Y 2086.6 and is written 2087.
    void crossTwice()
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
        field<QSpinBox>(w, "spinBoxspinBoxCrossCenterX")->setValue(1000);
        field<QSpinBox>(w, "spinBoxspinBoxCrossCenterY")->setValue(2000);
        field<QSpinBox>(w, "spinBoxCrossCodeDistance")->setValue(100);
        field<QDoubleSpinBox>(w, "doubleSpinBoxCrossCodeAngle")->setValue(30.0);
        chooseLetters(field<QComboBox>(w, "comboBoxLCharCross"), field<QComboBox>(w, "comboBoxRCharCross"), "a", "b");

        field<QPushButton>(w, "pButtonGenCrossGCode")->click();
        settle(w);
        field<QPushButton>(w, "pButtonGenCrossGCode")->click();
        settle(w);

        const QStringList codes{"1000ab2000", "1050ab1913", "950ab2087", "913ab1950",
                                "1087ab2050"};
        // The second press replaces the working list, so it holds the five codes once, while the
        // set keeps the markers of both runs.
        QCOMPARE(access(w).workingCodes, codes);
        QCOMPARE(setOf(w).names(), markerNames(codes + codes, groundSize));
    }

    void obliqueInfoTextAndClipboard()
    {
        seedSet();
        // The length is not a multiple of the distance: steps of 300 reach 1000, 700, 400 and 100,
        // and the end point 0 is still added, although it is only 100 further on.
        setObliqueLine(1000, 0, 0, 0, 300);
        chooseLetters(field<QComboBox>(w, "comboBoxLCharOblique"), field<QComboBox>(w, "comboBoxRCharOblique"), "Q", "r");
        // The run has to replace this text, not add its codes below it.
        field<QTextEdit>(w, "textEditObliqueCodeInfo")->setPlainText(QStringLiteral("old text"));

        field<QPushButton>(w, "pButtonGenObliqueGCode")->click();
        settle(w);

        const QStringList codes{"1000Qr0", "700Qr0", "400Qr0", "100Qr0", "0Qr0"};
        QCOMPARE(setOf(w).names(), QStringList{"earlier"} + markerNames(codes, groundSize));
        const QString info = QStringLiteral("1000Qr0\n700Qr0\n400Qr0\n100Qr0\n0Qr0");
        QCOMPARE(field<QTextEdit>(w, "textEditObliqueCodeInfo")->toPlainText(), info);

        // Other text is put on the clipboard first, so that the comparison can only succeed if the
        // copy button wrote to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        field<QPushButton>(w, "pushButtonCopyObliqueCodeInfo")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), info);

        field<QPushButton>(w, "pushButtonClearObliqueCodeInfo")->click();
        QCOMPARE(field<QTextEdit>(w, "textEditObliqueCodeInfo")->toPlainText(), QString());
        QCOMPARE(setOf(w).names().size(), 6);    // clearing the box leaves the set
        QCOMPARE(access(w).workingCodes, codes);

        // Copying the cleared box empties the clipboard; the codes copied earlier do not stay
        // there.
        field<QPushButton>(w, "pushButtonCopyObliqueCodeInfo")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void rackModes()
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);

        // Single, drawn with the rack record.
        chooseMode(w, ModeTab::Rack, ModeChoice::Single);
        field<QLineEdit>(w, "lineEditSingleRCode")->setText(QStringLiteral("R7"));
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        QCOMPARE(setOf(w).names(), QStringList{"DR7" + rackSize});
        QCOMPARE(access(w).currentImageName, QStringLiteral("DR7") + rackSize);

        // Step row of plain numbers, walking down.
        setRackRow(10, 3, -10);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        QCOMPARE(access(w).workingCodes, (QStringList{"10", "0", "-10"}));
        QCOMPARE(setOf(w).names(),
                 QStringList{"DR7" + rackSize} + markerNames({"10", "0", "-10"}, rackSize));

        // Count 0 renders nothing, not the earlier row again, and says so.
        ModalDialogHelper helper;
        field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(0);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        // Four names are the single R7 and the three of the step row.
        QCOMPARE(setOf(w).names().size(), 4);
        QVERIFY(access(w).workingCodes.isEmpty());
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(helper.seen.last().text, QStringLiteral("数量为 0，没有生成任何二维码"));

        // No mode checked: nothing but the hint.
        chooseMode(w, ModeTab::Rack, ModeChoice::NoMode);
        // A count above 0 is put back, so the missing markers and the new message come from the
        // missing mode and not from the empty row.
        field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(2);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        QCOMPARE(setOf(w).names().size(), 4);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.last().text, QStringLiteral("请先选择一种生成方式"));
    }

    // Each tab keeps its own path, and a run reads the one of its own tab. The file for the ground
    // is chosen first but the rack is generated first, so the order in the set shows which button
    // was pressed, not which file was loaded.
    void csvPathsIndependent()
    {
        ModalDialogHelper helper;
        // The load buttons work only inside their checked mode box.
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        chooseMode(w, ModeTab::Rack, ModeChoice::Csv);

        helper.chooseFile(dataFile("ground.csv"));
        field<QPushButton>(w, "pushButtonBulkPrint")->click();
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), dataFile("ground.csv"));
        QCOMPARE(field<QLineEdit>(w, "lineEditCSVPath")->text(), dataFile("ground.csv"));
        QVERIFY(access(w).chosenCsvFile(ModeTab::Rack).isEmpty());
        QVERIFY(field<QLineEdit>(w, "lineEditCSVPathRack")->text().isEmpty());

        helper.chooseFile(dataFile("rack.csv"));
        field<QPushButton>(w, "pushButtonBulkPrintRack")->click();
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Rack), dataFile("rack.csv"));
        QCOMPARE(field<QLineEdit>(w, "lineEditCSVPathRack")->text(), dataFile("rack.csv"));
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), dataFile("ground.csv"));
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).className, QStringLiteral("QFileDialog"));

        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        QCOMPARE(setOf(w).names(), markerNames({"R1", "R2", "R3"}, rackSize));

        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        QCOMPARE(setOf(w).names(),
                 markerNames({"R1", "R2", "R3"}, rackSize) + markerNames({"G1", "G2"}, groundSize));

        // Cancelling the rack dialog empties only the rack path.
        helper.cancel();
        field<QPushButton>(w, "pushButtonBulkPrintRack")->click();
        // Cancelling brings two more dialogs after the two file choices: the file dialog itself
        // and then the message about it, which is the fourth seen.
        QVERIFY(helper.waitForSeen(4));
        QVERIFY(access(w).chosenCsvFile(ModeTab::Rack).isEmpty());
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), dataFile("ground.csv"));
        QCOMPARE(helper.seen.at(3).text, w->tr("打开csv文件失败!"));
    }

    // The threshold itself still passes without a question; one marker more asks.
    void confirmAnswers()
    {
        ModalDialogHelper helper;
        QVERIFY(access(w).confirmRunSize(confirmRunMarkers));
        QVERIFY(helper.seen.isEmpty());

        // The answer is queued beforehand, because confirmRunSize returns only once the question
        // has been answered.
        helper.pressMessageBoxButton(QMessageBox::Yes);
        QVERIFY(access(w).confirmRunSize(confirmRunMarkers + 1));
        helper.pressMessageBoxButton(QMessageBox::No);
        QVERIFY(!access(w).confirmRunSize(confirmRunMarkers + 1));

        QCOMPARE(helper.seen.size(), 2);
        const ModalDialogHelper::Seen asked = helper.seen.at(0);
        QCOMPARE(asked.title, w->tr("警告"));
        QCOMPARE(asked.icon, int(QMessageBox::Warning));
        QVERIFY2(asked.text.contains(QLocale().toString(confirmRunMarkers + 1)),
                 qPrintable(asked.text));
    }

    // The cast to qint64 is needed because QTest checks each value against the column's exact
    // type, and a plain int would not match.
    void largeRunCancelled_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("count");

        QTest::newRow("grid 1001 x 1") << "grid" << qint64(1001);
        QTest::newRow("rack row of 1001") << "rack" << qint64(1001);
        QTest::newRow("oblique 1001 points") << "oblique" << qint64(1001);
    }

    // Answering No must leave everything as it was. The working list and the text box are filled
    // beforehand because a run replaces both, so their old content shows that the question comes
    // before either is touched.
    void largeRunCancelled()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, count);

        if (mode == QLatin1String("grid"))
            setGrid(0, 1001, 1, 0, 1, 1);
        else if (mode == QLatin1String("rack"))
            setRackRow(0, 1001, 1);
        else
            setObliqueLine(0, 0, 1000, 0, 1);
        seedSet();
        access(w).workingCodes = QStringList{"left over"};
        field<QTextEdit>(w, "textEditObliqueCodeInfo")->setPlainText(QStringLiteral("old text"));

        ModalDialogHelper helper;
        helper.pressMessageBoxButton(QMessageBox::No);
        generateButton(mode)->click();
        settle(w);

        QCOMPARE(helper.seen.size(), 1);
        QVERIFY2(helper.seen.at(0).text.contains(QLocale().toString(count)),
                 qPrintable(helper.seen.at(0).text));
        QCOMPARE(setOf(w).names(), QStringList{"earlier"});
        QCOMPARE(setOf(w).images().size(), 1);
        QCOMPARE(access(w).workingCodes, QStringList{"left over"});
        QCOMPARE(field<QTextEdit>(w, "textEditObliqueCodeInfo")->toPlainText(), QStringLiteral("old text"));
    }

    // The grid count is 16,000,000 times 16,000,000, far beyond 32 bits, so it also shows that the
    // product is formed in 64 bits. The oblique line runs from -999,999 to 16,000,000, which is
    // 16,999,999 steps and one point more.
    void impossibleRunRefused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("count");

        QTest::newRow("largest grid") << "grid" << qint64(256000000000000);
        QTest::newRow("longest rack row") << "rack" << qint64(16000000);
        QTest::newRow("longest oblique line, distance 1") << "oblique" << qint64(17000000);
    }

    void impossibleRunRefused()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, count);

        // With the memory unknown the set has its fixed bound.
        access(w).physicalMemoryBytes = 0;
        if (mode == QLatin1String("grid"))
            setGrid(0, 16000000, 1, 0, 16000000, 1);
        else if (mode == QLatin1String("rack"))
            setRackRow(0, 16000000, 1);
        else
            setObliqueLine(-999999, 0, 16000000, 0, 1);

        // No answer is queued, since a run of this size is refused and not asked about.
        ModalDialogHelper helper;
        QElapsedTimer clock;
        clock.start();
        generateButton(mode)->click();
        settle(w);

        // At once: nothing was generated before the refusal.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(helper.seen.size(), 1);
        const ModalDialogHelper::Seen refusal = helper.seen.at(0);
        QCOMPARE(refusal.title, w->tr("警告"));
        QCOMPARE(refusal.icon, int(QMessageBox::Warning));
        QVERIFY2(refusal.text.contains(QLocale().toString(count)), qPrintable(refusal.text));
        QVERIFY2(refusal.text.contains(QLocale().toString(maxImageSetMarkers)),
                 qPrintable(refusal.text));
        QVERIFY(setOf(w).names().isEmpty());
        QVERIFY(access(w).workingCodes.isEmpty());
    }

    // The bound applies to what the set holds plus what the run adds. With two places left, a run
    // of three is refused although it is tiny, and a run of two fills the set exactly to the
    // bound.
    void smallRunRefusedOnFullSet()
    {
        access(w).physicalMemoryBytes = 0;   // the fixed bound
        // Null images stand in for markers already held.
        const int held = int(maxImageSetMarkers) - 2;
        for (int i = 0; i < held; ++i) {
            setOf(w).append(QImage(), QStringLiteral("held"));
        }
        setRackRow(1, 3, 1);

        ModalDialogHelper helper;
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);

        QCOMPARE(helper.seen.size(), 1);
        QVERIFY2(helper.seen.at(0).text.contains(QLocale().toString(qint64(held))),
                 qPrintable(helper.seen.at(0).text));
        QCOMPARE(setOf(w).names().size(), held);

        // Two more still fit.
        field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(2);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        // Still the one dialog from before: the run that just fits raises neither a refusal nor a
        // question.
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(setOf(w).names().mid(held), markerNames({"1", "2"}, rackSize));
    }

    // The bound follows the machine's memory and the run's own style: on a
    // 16 GiB machine a row of 250,000 rack codes is asked about in the rack
    // defaults and refused in the busiest style, whose markers pack larger.
    void boundFollowsMemoryAndStyle_data()
    {
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<bool>("busiest");
        QTest::addColumn<bool>("refused");
        const qint64 GiB = 1024LL * 1024 * 1024;
        // Neighbouring rows change one thing at a time: the first two differ only in style, the
        // second and third only in memory. The last shows that little memory refuses even the
        // default style.
        QTest::newRow("16 GiB, rack defaults") << 16 * GiB << false << false;
        QTest::newRow("16 GiB, busiest style") << 16 * GiB << true << true;
        QTest::newRow("64 GiB, busiest style") << 64 * GiB << true << false;
        QTest::newRow("2 GiB, rack defaults") << 2 * GiB << false << true;
    }
    void boundFollowsMemoryAndStyle()
    {
        QFETCH(qint64, memory);
        QFETCH(bool, busiest);
        QFETCH(bool, refused);
        const int count = 250000;
        // Memory and style are set before the press, because the bound is worked out for the run
        // when the button is clicked.
        access(w).physicalMemoryBytes = memory;
        if (busiest) {
            access(w).rackParam.encodeFormat = 22;   // 132x132
            access(w).rackParam.moduleSize = 9;
        }
        setRackRow(1, count, 1);

        ModalDialogHelper helper;
        // Answers the question in the rows that are not refused, so that a run of 250,000 markers
        // never starts.
        helper.pressMessageBoxButton(QMessageBox::No);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);

        QCOMPARE(helper.seen.size(), 1);
        const QString text = helper.seen.at(0).text;
        QVERIFY2(text.contains(QLocale().toString(count)), qPrintable(text));
        // A question offers Yes and No; a refusal only OK.
        QCOMPARE(helper.seen.at(0).text.contains(w->tr("是否继续？")), !refused);
        QVERIFY(setOf(w).names().isEmpty());
    }

    // A CSV value with a control character: one warning naming its line,
    // nothing generated, the set and the working list left alone.
    void csvControlCharacterNamesLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nul.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("0AB0\n1AB0\n2AB0\n\0\n4AB0\n", 20));
        file.close();
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        // Sets the path directly, without going through the load button and its file dialog.
        access(w).useCsvFile(ModeTab::Ground, path);

        ModalDialogHelper helper;
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(helper.seen.at(0).icon, int(QMessageBox::Warning));
        QCOMPARE(helper.seen.at(0).text,
                 w->tr("CSV 文件第 %1 行含有控制字符（不可见字符），未生成任何二维码。").arg(4));
        QVERIFY(setOf(w).names().isEmpty());
    }

    // A marker that cannot be allocated (a canvas far beyond any memory) is
    // reported as memory running out, once, not as a failed encoding; the
    // set keeps what it held and the rest of the run is dropped.
    void outOfMemoryKeepsTheSet()
    {
        // An ordinary run comes first, so that the set has real markers to lose when the next one
        // fails.
        setRackRow(1, 2, 1);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);
        QCOMPARE(setOf(w).names().size(), 2);

        // That is 40 billion pixels for a single marker. The centre is moved along with the size,
        // to the middle of the new canvas.
        access(w).canvasWidth = access(w).canvasHeight = 200000;
        access(w).canvasCenterX = access(w).canvasCenterY = 100000;
        setRackRow(10, 5, 1);
        ModalDialogHelper helper;
        field<QPushButton>(w, "pButtonGenRCode")->click();
        settle(w);

        // Five codes were asked for but one message appears, so the run stops at the first marker
        // that fails and does not report each one.
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(helper.seen.at(0).icon, int(QMessageBox::Warning));
        QVERIFY2(helper.seen.at(0).text.contains(w->tr("内存不足")), qPrintable(helper.seen.at(0).text));
        QVERIFY(!helper.seen.at(0).text.contains(QStringLiteral("编码失败")));
        QCOMPARE(setOf(w).names().size(), 2);
        QCOMPARE(setOf(w).images().size(), 2);
        // The count alone would not show it if an earlier marker had lost its pixels.
        QVERIFY(!setOf(w).images().at(1).isNull());

        // The single mode says the same.
        chooseMode(w, ModeTab::Rack, ModeChoice::Single);
        field<QLineEdit>(w, "lineEditSingleRCode")->setText(QStringLiteral("7"));
        field<QPushButton>(w, "pButtonGenRCode")->click();
        QCOMPARE(helper.seen.size(), 2);
        QVERIFY(helper.seen.at(1).text.contains(w->tr("内存不足")));
        QCOMPARE(setOf(w).names().size(), 2);
    }
};

QIRA_TEST_MAIN(TestGenerationModes)
#include "tst_generationmodes.moc"
