// SPDX-License-Identifier: Apache-2.0
// The window's "Command line" button: the command it shows, run through the
// tool, makes the markers the window makes for the same inputs: the same
// values, placements, names and pixels.
#include "testmain.h"
#include "testfiles.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include "core/command/clicommand.h"
#include "csvreader.h"
#include "modaldialoghelper.h"
#include "core/output/outputnames.h"
#include "core/render/pagesymbol.h"
#include "core/values/placement.h"
#include "core/output/saveoutputs.h"
#include "core/output/setidentity.h"
#include "core/verify/sitemaprows.h"

#include <cmath>

namespace {


// Drives the real window and holds what it makes against what the tool makes from the command the
// window shows. prepare fills in a page and hands back its generate button; the lighter tests then
// read commandLineArguments without generating, while the full ones generate, save and run the
// tool on the same inputs. settle follows a click that generates or saves, and the answers to a
// save's dialogs are queued in ModalDialogHelper before the click that opens them. The stamp ties
// both sides together: cut from a saved file's name, it goes into the tool's command.
void chooseLetters(QComboBox *first, QComboBox *second, const QString &a, const QString &b)
{
    first->setCurrentIndex(first->findText(a));
    second->setCurrentIndex(second->findText(b));
}

// For tests that ask for arguments without saving. It has the 17 characters of a stamp in a file
// name, the length the tests below cut out.
const QString stamp = QStringLiteral("2031-05-06-070809");

} // namespace

class TestCliCommand : public WindowTestCase
{
    Q_OBJECT

private:
    // Puts the window into `setup` and returns the generate button.
    QPushButton *prepare(const QString &setup)
    {
        // The setup names are also the data tags of sameMarkersAsTheWindow, so renaming one means
        // changing both. A name that matches no branch falls through to the oblique page at the
        // end.
        if (setup == QLatin1String("ground value")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
            chooseMode(w, ModeTab::Ground, ModeChoice::Single);
            field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("1234AB5678"));
            return field<QPushButton>(w, "pButtonGenGCode");
        }
        // Values that begin with a dash could be taken for options. Both must reach the tool as
        // values, through the shell's quoting and the tool's own parsing.
        if (setup == QLatin1String("ground value with dashes") || setup == QLatin1String("ground value like an option")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
            chooseMode(w, ModeTab::Ground, ModeChoice::Single);
            field<QLineEdit>(w, "lineEditSingleGCode")->setText(setup.endsWith(QLatin1String("option")) ? QStringLiteral("--5AB3")
                                                                                     : QStringLiteral("-5AB-3"));
            return field<QPushButton>(w, "pButtonGenGCode");
        }
        if (setup == QLatin1String("ground csv, own style")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
            chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
            access(w).useCsvFile(ModeTab::Ground, dataFile("generationmodes/ground.csv"));
            // Set directly in the window's parameters, so the command has to carry a style that
            // differs from the one the page opens with.
            access(w).groundParam.moduleSize = 20;
            access(w).groundParam.useInnerCircle = true;
            return field<QPushButton>(w, "pButtonGenGCode");
        }
        // Three columns by two rows give the six markers windowSaveEqualsTheTool counts. The
        // negative start, negative Y step, lower-case letter and fractional angle are each a value
        // the command must pass on exactly.
        if (setup == QLatin1String("turned grid")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
            chooseMode(w, ModeTab::Ground, ModeChoice::Step);
            field<QSpinBox>(w, "spinBox_Down_X_Start")->setValue(-300);
            field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(3);
            field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(700);
            field<QSpinBox>(w, "spinBox_Down_Y_Start")->setValue(1000);
            field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(2);
            field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(-450);
            chooseLetters(field<QComboBox>(w, "comboBoxLChar"), field<QComboBox>(w, "comboBoxRChar"), QStringLiteral("C"), QStringLiteral("d"));
            // The turn applies with this group checked; the angle and the centre below belong to
            // it.
            field<QGroupBox>(w, "groupBox_7")->setChecked(true);
            field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(33.5);
            w->findChild<QRadioButton *>(QStringLiteral("radioButtonCenterPoint"))->setChecked(true);
            return field<QPushButton>(w, "pButtonGenGCode");
        }
        // The start fields are left as the window opens. The turn is about a point that isn't on
        // the grid's 500 step, with a negative angle and a negative coordinate.
        if (setup == QLatin1String("grid about a point")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
            chooseMode(w, ModeTab::Ground, ModeChoice::Step);
            field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(2);
            field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(2);
            field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(500);
            field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(500);
            field<QGroupBox>(w, "groupBox_7")->setChecked(true);
            field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(-90);
            w->findChild<QRadioButton *>(QStringLiteral("radioButtonCustomPoint"))->setChecked(true);
            field<QSpinBox>(w, "spinBoxCustomX")->setValue(250);
            field<QSpinBox>(w, "spinBoxCustomY")->setValue(-40);
            return field<QPushButton>(w, "pButtonGenGCode");
        }
        // Four markers: saysWhichPartOfTheSet relies on that number, and on this start of 990
        // staying clear of its second run at 2000.
        if (setup == QLatin1String("rack row")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
            chooseMode(w, ModeTab::Rack, ModeChoice::Step);
            field<QSpinBox>(w, "spinBox_Up_X_Start")->setValue(990);
            field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(4);
            field<QSpinBox>(w, "spinBox_Up_X_Step")->setValue(5);
            return field<QPushButton>(w, "pButtonGenRCode");
        }
        if (setup == QLatin1String("rack csv")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
            chooseMode(w, ModeTab::Rack, ModeChoice::Csv);
            access(w).useCsvFile(ModeTab::Rack, dataFile("generationmodes/rack.csv"));
            return field<QPushButton>(w, "pButtonGenRCode");
        }
        // This page has no mode to choose, so no chooseMode call is needed before its fields are
        // set.
        if (setup == QLatin1String("cross")) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
            field<QSpinBox>(w, "spinBoxspinBoxCrossCenterX")->setValue(1500);
            field<QSpinBox>(w, "spinBoxspinBoxCrossCenterY")->setValue(-200);
            field<QSpinBox>(w, "spinBoxCrossCodeDistance")->setValue(300);
            field<QDoubleSpinBox>(w, "doubleSpinBoxCrossCodeAngle")->setValue(12.5);
            chooseLetters(field<QComboBox>(w, "comboBoxLCharCross"), field<QComboBox>(w, "comboBoxRCharCross"), QStringLiteral("X"), QStringLiteral("Y"));
            return field<QPushButton>(w, "pButtonGenCrossGCode");
        }
        // The oblique setup, reached when no name above matched. From (0, 0) to (-1000, 700) the
        // line is about 1220.7 long, which a distance of 400 doesn't divide evenly, so window and
        // tool must treat the remainder alike.
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(3);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueStartX")->setValue(0);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueStartY")->setValue(0);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueEndX")->setValue(-1000);
        field<QSpinBox>(w, "spinBoxspinBoxObliqueEndY")->setValue(700);
        field<QSpinBox>(w, "spinBoxObliqueCodeDistance")->setValue(400);
        return field<QPushButton>(w, "pButtonGenObliqueGCode");
    }

private slots:
    // The save boxes become the tool's outputs; with none ticked the command
    // still writes something, as the tool insists.
    void saveBoxesBecomeOutputs_data()
    {
        QTest::addColumn<QList<bool>>("boxes");   // PNG, SVG, PDF, A4 sheets, site map[, LIF]
        QTest::addColumn<int>("zplDpi");           // 0: ZPL not ticked
        // The order counts, since the test compares whole lists.
        QTest::addColumn<QStringList>("outputs");

        // DIR and STAMP stand for the working directory and the stamp asked for.
        QTest::newRow("none") << QList<bool>{false, false, false, false, false} << 0
                              << QStringList{"--png"};
        QTest::newRow("A4 sheets only") << QList<bool>{false, false, false, true, false} << 0
                                        << QStringList{"--sheets", "sheets_STAMP.pdf"};
        QTest::newRow("PDF and A4 sheets") << QList<bool>{false, false, true, true, false} << 0
                                           << QStringList{"--pdf", "m_STAMP.pdf", "--sheets", "sheets_STAMP.pdf"};
        // The site map box alone gives three options: a CSV map, a JSON map and an SVG plan. The
        // list stops at five boxes, so LIF stays off here.
        QTest::newRow("all") << QList<bool>{true, true, true, true, true} << 0
                             << QStringList{"--png", "--svg", "--pdf", "m_STAMP.pdf", "--sheets",
                                            "sheets_STAMP.pdf", "--map", "map_STAMP.csv", "--map", "map_STAMP.json", "--plan",
                                            "map_STAMP.svg"};
        QTest::newRow("LIF only") << QList<bool>{false, false, false, false, false, true} << 0
                                  << QStringList{"--lif", "lif_STAMP.json"};
        QTest::newRow("map and LIF") << QList<bool>{false, false, false, false, true, true} << 0
                                     << QStringList{"--map", "map_STAMP.csv", "--map", "map_STAMP.json", "--plan", "map_STAMP.svg",
                                                    "--lif", "lif_STAMP.json"};
        // The tool's own resolution goes without saying.
        QTest::newRow("ZPL only, 203 dpi") << QList<bool>{false, false, false, false, false} << 203
                                           << QStringList{"--zpl", "labels_STAMP.zpl"};
        // 600 differs from the tool's own 203, so --printer-dpi has to be spelled out after the
        // label file.
        QTest::newRow("PNG and ZPL, 600 dpi") << QList<bool>{true, false, false, false, false} << 600
                                              << QStringList{"--png", "--zpl", "labels_STAMP.zpl",
                                                             "--printer-dpi", "600"};
        QTest::newRow("map and ZPL, 300 dpi") << QList<bool>{false, false, false, false, true} << 300
                                              << QStringList{"--map", "map_STAMP.csv", "--map", "map_STAMP.json", "--plan", "map_STAMP.svg", "--zpl",
                                                             "labels_STAMP.zpl", "--printer-dpi", "300"};
    }

    // Reads the arguments straight from the page, with nothing generated or saved, and checks the
    // part from --out onwards. What comes before it, the mode and its values, is left to
    // sameMarkersAsTheWindow.
    void saveBoxesBecomeOutputs()
    {
        QFETCH(QList<bool>, boxes);
        QFETCH(int, zplDpi);
        QFETCH(QStringList, outputs);
        prepare(QStringLiteral("rack row"));
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(boxes.at(0));
        field<QCheckBox>(w, "checkBoxSaveSVGImg")->setChecked(boxes.at(1));
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(boxes.at(2));
        field<QCheckBox>(w, "checkBoxSaveSheets")->setChecked(boxes.at(3));
        field<QCheckBox>(w, "checkBoxSaveSiteMap")->setChecked(boxes.at(4));
        // Rows with five entries have no sixth, and value() then gives false where at() would stop
        // the program.
        field<QCheckBox>(w, "checkBoxLif")->setChecked(boxes.value(5, false));
        field<QCheckBox>(w, "checkBoxZpl")->setChecked(zplDpi > 0);
        // The list is searched by the number stored with each entry, not by its text. Without ZPL
        // the choice is left alone, as it then has no place in the command.
        if (zplDpi > 0)
            field<QComboBox>(w, "comboBoxPrinterDpi")->setCurrentIndex(field<QComboBox>(w, "comboBoxPrinterDpi")->findData(zplDpi));
        const QStringList args = access(w).commandLineArguments(stamp);
        const int out = args.indexOf(QStringLiteral("--out"));
        // The mode word comes first, so --out at 0 is as wrong as --out missing (-1).
        QVERIFY(out > 0);
        // Before any save: the working directory, absolute, and the window's names.
        QStringList expected{"--out", QDir::toNativeSeparators(QDir::currentPath()), "--stamp", stamp};
        // replace() changes the string it is called on, hence the copy: m_STAMP.pdf becomes
        // m_2031-05-06-070809.pdf.
        for (const QString &o : outputs)
            expected << QString(o).replace(QLatin1String("STAMP"), stamp);
        // Compared to the very end, so an option too many fails as surely as one missing.
        QCOMPARE(args.mid(out), expected);
    }

    // The vector box and the bleed become the tool's --vector and --bleed,
    // and the save asks for the same; the bleed only with the PDF.
    void drawingChoicesBecomeOptions_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("svg");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<QStringList>("outputs");

        QTest::newRow("vector SVG files") << false << true << true << 0.0
                                          << QStringList{"--svg", "--vector"};
        QTest::newRow("PDF with a bleed") << true << false << false << 2.5
                                          << QStringList{"--pdf", "m_STAMP.pdf", "--bleed", "2.5"};
        // A whole number is written without decimals: 5.0 becomes "5", while 2.5 above stays
        // "2.5".
        QTest::newRow("vector PDF, the largest bleed")
            << true << false << true << 5.0 << QStringList{"--pdf", "m_STAMP.pdf", "--bleed", "5", "--vector"};
        // A bleed of 0 is left out altogether and not passed as --bleed 0.
        QTest::newRow("PDF without a bleed") << true << false << false << 0.0
                                             << QStringList{"--pdf", "m_STAMP.pdf"};
        // The 3 mm stay in the window's field but must not reach the command, as nothing would use
        // them.
        QTest::newRow("a bleed but no PDF") << false << true << false << 3.0 << QStringList{"--svg"};
    }

    // Checks the same choices on two routes: the arguments shown to the user, and the request the
    // window's own save fills in. If just one of them changed, the command would no longer make
    // what the window saves.
    void drawingChoicesBecomeOptions()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, svg);
        QFETCH(bool, vector);
        QFETCH(double, bleed);
        QFETCH(QStringList, outputs);
        prepare(QStringLiteral("rack row"));
        field<QDoubleSpinBox>(w, "doubleSpinBoxBleed")->setValue(bleed);
        // The other save boxes aren't touched. The expected lists hold no --png or --map, so they
        // rely on those boxes being unticked when the window opens.
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(pdf);
        field<QCheckBox>(w, "checkBoxSaveSVGImg")->setChecked(svg);
        field<QCheckBox>(w, "checkBoxVector")->setChecked(vector);
        const QStringList args = access(w).commandLineArguments(stamp);
        const int out = args.indexOf(QStringLiteral("--out"));
        QVERIFY(out > 0);
        QStringList expected{"--out", QDir::toNativeSeparators(QDir::currentPath()), "--stamp", stamp};
        for (const QString &o : outputs)
            expected << QString(o).replace(QLatin1String("STAMP"), stamp);
        QCOMPARE(args.mid(out), expected);

        // addDrawingChoices has to drop the bleed without a PDF too: the last row has 3.0 in the
        // field and must give 0.0.
        OutputRequest request;
        access(w).addDrawingChoices(request);
        QCOMPARE(request.vector, vector);
        QCOMPARE(request.bleedMm, pdf ? bleed : 0.0);
    }

    void sameMarkersAsTheWindow_data()
    {
        QTest::addColumn<QString>("mode");   // the tool's mode word
        // The tag on the left goes to prepare; the word on the right must open the command. Ground
        // and rack CSV files share one mode word, as do the two grids.
        QTest::newRow("ground value") << "values";
        QTest::newRow("ground value with dashes") << "values";
        QTest::newRow("ground value like an option") << "values";
        QTest::newRow("ground csv, own style") << "csv";
        QTest::newRow("turned grid") << "grid";
        QTest::newRow("grid about a point") << "grid";
        QTest::newRow("rack row") << "rack";
        QTest::newRow("rack csv") << "csv";
        QTest::newRow("cross") << "cross";
        QTest::newRow("oblique") << "oblique";
    }

    // The whole round trip: generate and save in the window, copy the command, run it in a shell,
    // then hold the tool's site map and PNG files against the window's set, marker by marker.
    void sameMarkersAsTheWindow()
    {
        QFETCH(QString, mode);
        ModalDialogHelper helper;
        QPushButton *generate = prepare(QString::fromLatin1(QTest::currentDataTag()));
        // PNG files give the pixels to compare and the site map tells which file belongs to which
        // marker, so both are needed below.
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(false);
        field<QCheckBox>(w, "checkBoxSaveSiteMap")->setChecked(true);
        generate->click();
        QVERIFY(settle(w));
        const int count = setOf(w).images().size();
        QVERIFY(count > 0);
        // The loop below uses one index for placements, names and images, so their lists must be
        // equally long.
        QCOMPARE(setOf(w).placements().size(), count);
        // A save first: the command writes where the last one went.
        QTemporaryDir saved;
        helper.chooseDirectory(saved.path());
        // Queued before the click, because the save opens a directory dialog and then a message
        // box. Those are the two that waitForSeen(2) waits for.
        helper.acceptMessageBox();
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        QVERIFY(settle(w));
        QVERIFY2(helper.waitForSeen(2), qPrintable(helper.seenSummary()));
        // Listed before the tool runs, so that the tool's files can later be told from the
        // window's in the same directory.
        const QStringList windowFiles = QDir(saved.path()).entryList(QDir::Files);
        const QStringList windowMaps = QDir(saved.path()).entryList({QStringLiteral("map_*.csv")});
        QCOMPARE(windowMaps.size(), 1);
        // The stamp follows the four characters of "map_" and is 17 long, as in
        // map_2031-05-06-070809.csv.
        const QString saveStamp = windowMaps.first().mid(4, 17);

        // What the button shows and copies: one line, then what it makes again.
        const int before = helper.seen.size();
        field<QPushButton>(w, "pushButtonCommandLine")->click();
        // Exactly one box more, and it has been dealt with by the time click() returns.
        QCOMPARE(helper.seen.size(), before + 1);
        const QString shown = QGuiApplication::clipboard()->text();
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        // The box's lines have fixed places: the command at 1, the share of the set at 3, the
        // stamp at 4. value() gives an empty string for a line that isn't there, so a shorter text
        // fails the comparison and doesn't crash.
        const QStringList said = helper.seen.last().text.split(QLatin1Char('\n'));
        QCOMPARE(said.value(1), shown);
        // The text says that all markers of the set come from this run's values;
        // saysWhichPartOfTheSet covers the other wording.
        QCOMPARE(said.value(3), QStringLiteral("二维码集的 %1 个二维码都出自这次运行的码值。").arg(count));
        QCOMPARE(said.value(4), QStringLiteral("文件名的时间戳与上次保存相同：%1。").arg(saveStamp));
        QVERIFY2(shown.startsWith(QStringLiteral("qira-dmcode-cli ") + CliCommand::quoted(mode) + ' '),
                 qPrintable(shown));
        // The last save's stamp, so the command makes that save's files.
        const QRegularExpressionMatch stampIn =
            QRegularExpression(QStringLiteral(" --stamp (\\d{4}-\\d{2}-\\d{2}-\\d{6})( |$)")).match(shown);
        QVERIFY2(stampIn.hasMatch(), qPrintable(shown));
        QCOMPARE(stampIn.captured(1), saveStamp);
        // Building the command again from the arguments must give the same text, so tests that
        // look at commandLineArguments speak for the button as well.
        QCOMPARE(CliCommand::commandLine(access(w).commandLineArguments(saveStamp)), shown);

        // Run as shown by a shell in another directory (the tool found on the
        // PATH, as after an install): it writes beside the window's save.
        QTemporaryDir elsewhere;
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Put in front of the old PATH, so this build's tool is found before one that may be
        // installed.
        env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(QIRA_CLI)).absolutePath()
                                               + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(elsewhere.path());
        // A real shell takes the text apart, which tests the quoting itself; handing QProcess a
        // list of arguments would bypass it.
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), shown});
        QVERIFY(shell.waitForFinished(120000));
        QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
        // Nothing may land in the working directory: the command's --out must name the save's
        // directory in full.
        QVERIFY(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

        // Into the same directory, so under the next free names.
        QStringList toolMaps = QDir(saved.path()).entryList({QStringLiteral("map_*.csv")});
        // With the window's own map taken out, the one left is the tool's. Were the tool to
        // overwrite instead of choosing a free name, none would be left.
        toolMaps.removeAll(windowMaps.first());
        QCOMPARE(toolMaps.size(), 1);
        const QList<QStringList> rows = mapRows(QDir(saved.path()).filePath(toolMaps.first()));
        QCOMPARE(rows.size(), count);
        // Row i must be marker i, so this checks the order as well as the content. The column
        // numbers are fixed places in the site map; a column added in front of them shifts them.
        for (int i = 0; i < count; ++i) {
            const MarkerPlacement &p = setOf(w).placements().at(i);
            const QStringList &row = rows.at(i);
            QCOMPARE(row.at(0), p.value);
            QCOMPARE(row.at(1), Placement::modeName(p.mode));
            // A placement may have no coordinate, and the map must then have an empty field and
            // not a 0.
            QCOMPARE(row.at(2), p.xMm ? QString::number(*p.xMm) : QString());
            QCOMPARE(row.at(3), p.yMm ? QString::number(*p.yMm) : QString());
            QCOMPARE(row.at(8), p.symbolSize);
            // The printed side, and the style's setting at the end.
            const PageSymbol page = pageSymbol(*p.moduleSizeMm, SiteMapRows::symbolSize(p.symbolSize));
            // The map holds the width as decimal text, so it is compared with a small tolerance
            // and not for equality.
            QVERIFY2(std::abs(row.at(9).toDouble() - page.widthMm) < 1e-4, qPrintable(row.at(9)));
            QCOMPARE(row.at(18), QString::number(*p.moduleSizeMm));
            // The window's name with the save's stamp, numbered where it repeats.
            const QString file = row.at(11);
            // Just the beginning is compared, since the tool adds a number when the name is
            // already taken.
            QVERIFY2(file.startsWith(setOf(w).names().at(i) + QLatin1Char('-') + saveStamp),
                     qPrintable(file));
            QVERIFY2(!windowFiles.contains(file), qPrintable(file + " in " + windowFiles.join(" ")));
            // The tool's PNG file must equal the window's encoded image byte for byte, which is
            // stricter than equal pixels.
            QCOMPARE(readFile(QDir(saved.path()).filePath(file)), setOf(w).images().pngData(i));
        }
    }

    // A set of two runs: the box says the command makes one of them, and,
    // before any save, names no save's stamp.
    void saysWhichPartOfTheSet()
    {
        ModalDialogHelper helper;
        // Two runs of four values each, from 990 and from 2000. The second adds to the set and
        // doesn't replace it, hence the 8 below.
        prepare(QStringLiteral("rack row"))->click();
        QVERIFY(settle(w));
        field<QSpinBox>(w, "spinBox_Up_X_Start")->setValue(2000);
        field<QPushButton>(w, "pButtonGenRCode")->click();
        QVERIFY(settle(w));
        QCOMPARE(setOf(w).size(), 8);
        field<QPushButton>(w, "pushButtonCommandLine")->click();
        QVERIFY2(helper.waitForSeen(1), qPrintable(helper.seenSummary()));
        const QStringList said = helper.seen.last().text.split(QLatin1Char('\n'));
        QCOMPARE(said.mid(2), (QStringList{QStringLiteral("它重现当前页的运行：货架行，4 个码值。"),
                                           QStringLiteral("二维码集的 8 个二维码中，4 个出自这次运行的码值；"
                                                          "其余的不在这条命令中。")}));
    }

    // The oblique tab as it opens draws a line from a point to itself, one
    // marker in the window, which the tool refuses: the box says so.
    void sayWhenTheToolRefusesTheLine()
    {
        ModalDialogHelper helper;
        // The page's fields are left as they open, as the equal start and end points are what is
        // being tested.
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(3);
        field<QPushButton>(w, "pushButtonCommandLine")->click();
        QVERIFY2(helper.waitForSeen(1), qPrintable(helper.seenSummary()));
        // The text says that start and end are the same, that the tool won't take such a line, and
        // that the end should be changed first. It must be the box's last line.
        QCOMPARE(helper.seen.last().text.split(QLatin1Char('\n')).last(),
                 QStringLiteral("起点与终点相同：命令行工具不接受这样的斜线，请先改动终点。"));
        QProcess cli;
        // The same arguments go to the tool itself, so the box's warning is checked against a real
        // refusal: status 2 and its own words.
        cli.start(QStringLiteral(QIRA_CLI), access(w).commandLineArguments(QStringLiteral("2031-05-06-070809")));
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(cli.readAllStandardError().contains("same point"));

        // Once the line has two points, no such line.
        field<QSpinBox>(w, "spinBoxspinBoxObliqueEndX")->setValue(3000);
        // Moving the end to X 3000 is enough. The warning must depend on the fields at the time of
        // the click, not on an earlier one.
        field<QPushButton>(w, "pushButtonCommandLine")->click();
        QVERIFY(helper.waitForSeen(2));
        QVERIFY(!helper.seen.last().text.contains(QStringLiteral("起点与终点相同")));
    }

    // The tool is named by its absolute path where it lies beside the window.
    void toolBesideTheWindow()
    {
        const QFileInfo tool(QStringLiteral(QIRA_CLI));
        // The tool's own directory stands in for the window's, and the full path must come back.
        QCOMPARE(CliCommand::toolPath(tool.absolutePath()), QDir::toNativeSeparators(tool.absoluteFilePath()));
        QTemporaryDir empty;
        // Where no tool lies in the directory, the bare name is left for the shell to find on the
        // PATH.
        QCOMPARE(CliCommand::toolPath(empty.path()), QStringLiteral("qira-dmcode-cli"));
        // A space in the tool's path calls for quotes around it, while plain arguments stay as
        // they are.
        QCOMPARE(CliCommand::commandLine({QStringLiteral("values"), QStringLiteral("1")},
                                         QStringLiteral("/opt/qira tools/qira-dmcode-cli")),
                 QStringLiteral("'/opt/qira tools/qira-dmcode-cli' values 1"));
    }

    // The window's save and the tool, given the same markers and the same
    // stamp, write the same files, byte for byte, format by format.
    void windowSaveEqualsTheTool_data()
    {
        // A file name pattern. A row repeats the whole save and tool run but compares just the
        // files that match, so a failure names the format at fault.
        QTest::addColumn<QString>("files");
        QTest::addColumn<bool>("drawn");   // vector markers and a 3 mm bleed
        QTest::newRow("PNG") << "D*.png" << false;
        QTest::newRow("SVG") << "D*.svg" << false;
        QTest::newRow("60 mm PDF") << "m_*.pdf" << false;
        QTest::newRow("A4 sheets") << "sheets_*.pdf" << false;
        QTest::newRow("site map CSV") << "map_*.csv" << false;
        QTest::newRow("site map JSON") << "map_*.json" << false;
        QTest::newRow("site plan SVG") << "map_*.svg" << false;
        // This PNG shares the map's name. The "D*.png" pattern of the first row doesn't match it,
        // so it needs a row of its own.
        QTest::newRow("site plan overview") << "map_*.png" << false;
        QTest::newRow("LIF layout") << "lif_*.json" << false;
        QTest::newRow("ZPL labels") << "labels_*.zpl" << false;
        QTest::newRow("SVG, vector") << "D*.svg" << true;
        QTest::newRow("60 mm PDF, vector, bleed") << "m_*.pdf" << true;
        QTest::newRow("A4 sheets, vector") << "sheets_*.pdf" << true;
    }
    void windowSaveEqualsTheTool()
    {
        QFETCH(QString, files);
        QFETCH(bool, drawn);
        // The tool speaks English; so does the window here (the sheets' scale label).
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QIRA_QM_FILE)));
        // In force while the window generates and saves, since text drawn into the files would
        // otherwise differ by language. It is taken out again after the tool has run.
        QCoreApplication::installTranslator(&english);
        ModalDialogHelper helper;
        QPushButton *generate = prepare(QStringLiteral("turned grid"));
        generate->click();
        QVERIFY(settle(w));
        // The turned grid's 3 by 2 markers.
        QCOMPARE(setOf(w).images().size(), 6);
        // One save writes the formats together, whichever of them the row then compares.
        for (QCheckBox *box : {field<QCheckBox>(w, "checkBoxSavePNGImg"), field<QCheckBox>(w, "checkBoxSaveSVGImg"), field<QCheckBox>(w, "checkBoxSavePDFImg"),
                               field<QCheckBox>(w, "checkBoxSaveSheets"), field<QCheckBox>(w, "checkBoxSaveSiteMap"), field<QCheckBox>(w, "checkBoxZpl"),
                               field<QCheckBox>(w, "checkBoxLif")})
            box->setChecked(true);
        // Chosen by its stored number. 300 differs from the tool's own resolution, so the ZPL
        // files can match only if the command carries it.
        field<QComboBox>(w, "comboBoxPrinterDpi")->setCurrentIndex(field<QComboBox>(w, "comboBoxPrinterDpi")->findData(300));
        field<QCheckBox>(w, "checkBoxVector")->setChecked(drawn);
        field<QDoubleSpinBox>(w, "doubleSpinBoxBleed")->setValue(drawn ? 3 : 0);

        QTemporaryDir windowDir, toolDir;
        helper.chooseDirectory(windowDir.path());
        helper.acceptMessageBox();
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        QVERIFY(settle(w));
        QVERIFY2(helper.waitForSeen(2), qPrintable(helper.seenSummary()));
        const QStringList pdfs = QDir(windowDir.path()).entryList({QStringLiteral("m_*.pdf")});
        QCOMPARE(pdfs.size(), 1);
        // The stamp follows the two characters of "m_". With the same one, the tool's files in an
        // empty directory get the window's names.
        const QString saveStamp = pdfs.first().mid(2, 17);

        // The window's own command, into the other directory, naming the
        // documents as the window did.
        QStringList args = access(w).commandLineArguments(saveStamp);
        const int out = args.indexOf(QStringLiteral("--out"));
        // First shown to be where the window saved, then replaced. Apart from that one argument
        // the command runs as the window gives it.
        QCOMPARE(args.at(out + 1), QDir::toNativeSeparators(windowDir.path()));
        args[out + 1] = toolDir.path();
        QCOMPARE(args.contains(QStringLiteral("--vector")), drawn);
        // With `drawn` false the bleed is 0, and the option must then be absent.
        QCOMPARE(args.contains(QStringLiteral("--bleed")), drawn);
        QProcess cli;
        cli.start(QStringLiteral(QIRA_CLI), args);
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCoreApplication::removeTranslator(&english);

        // Sorted by name on both sides, so the two lists can be compared entry by entry.
        const QStringList fromWindow = QDir(windowDir.path()).entryList({files}, QDir::Files, QDir::Name);
        const QStringList fromTool = QDir(toolDir.path()).entryList({files}, QDir::Files, QDir::Name);
        // Two empty lists would be equal, so a pattern that matches nothing must fail here and not
        // pass unnoticed.
        QVERIFY(!fromWindow.isEmpty());
        QCOMPARE(fromTool, fromWindow);
        for (const QString &name : fromWindow) {
            const QByteArray fromWindowBytes = readFile(windowDir.filePath(name));
            const bool same = fromWindowBytes == readFile(toolDir.filePath(name));
            // With this variable set, both versions are kept for a look, since the temporary
            // directories vanish when the test ends. The copies come before QVERIFY2, which leaves
            // the function on a difference. QFile::copy doesn't overwrite, so clear out earlier
            // copies first.
            if (!same && qEnvironmentVariableIsSet("QIRA_KEEP_DIFFERENCES")) {
                QFile::copy(windowDir.filePath(name), "/tmp/diff-window-" + name);
                QFile::copy(toolDir.filePath(name), "/tmp/diff-tool-" + name);
            }
            QVERIFY2(same, qPrintable(name));
        }
        // Both name the set alike: its values in the style they were drawn in.
        if (files == QLatin1String("map_*.csv")) {
            // Checked in the CSV row alone, and on the window's file alone: the tool's is already
            // known to have the same bytes.
            QStringList values;
            for (int i = 0; i < setOf(w).images().size(); ++i)
                values << setOf(w).placements().at(i).value;
            // Computed afresh from the values in set order and the style now active, so a wrong
            // identity shows even though both files agree on it.
            const QString id = SetIdentity::of(values, access(w).activeParam);
            const QList<QStringList> rows = mapRows(windowDir.filePath(fromWindow.first()));
            QCOMPARE(rows.size(), values.size());
            for (const QStringList &row : rows)
                QCOMPARE(row.at(17), id);   // set_id
        }
    }
};

QIRA_TEST_MAIN(TestCliCommand)
#include "tst_clicommand.moc"
