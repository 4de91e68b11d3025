// SPDX-License-Identifier: Apache-2.0
// The site map through the window: every mode's markers get their row with
// position, PNG file and PDF page; repeated codes are warned about before
// anything is written; unticked, the save writes what it always wrote.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <functional>

#include "core/values/codevalues.h"
#include "csvreader.h"
#include "markerdecoder.h"
#include "modaldialoghelper.h"
#include "core/output/setidentity.h"

namespace {

// First line of the message box that ends a successful save. The box goes on with counts, so the
// tests compare only the text before the first line break.
const QString saved = QStringLiteral("保存成功");

// Bare names sorted by name, so callers join them with filePath() and may rely on their order.
// Hidden files are listed too; without that flag a leftover file starting with a dot would escape
// the counts taken with "*".
QStringList files(const QString &dir, const QString &pattern)
{
    return QDir(dir).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened reads as empty bytes, so a missing file shows up in the caller's
// check of the parsed records or markers.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Draws one page, counted from 1, at 200 dpi with the external pdftoppm and reads the marker in
// the picture. It checks what is really on the page, not what the save reports about it.
QString decodedPdfPage(const QString &pdf, int page, const QString &workDir)
{
    // With -singlefile pdftoppm adds no page number to the prefix, so the picture is exactly
    // page.png whatever page is asked for.
    const QString prefix = workDir + "/page";
    QProcess::execute("pdftoppm", {"-r", "200", "-f", QString::number(page), "-l",
                                   QString::number(page), "-png", "-singlefile", pdf, prefix});
    const QString text = QString::fromUtf8(decodeMarker(QImage(prefix + ".png")).bytes);
    // The next call uses the same file name. If its pdftoppm run failed with this picture still
    // there, the previous page's value would be decoded again.
    QFile::remove(prefix + ".png");
    return text;
}

// value, mode, x_mm, y_mm, angle_deg of one expected row.
using Row = QStringList;
using Setup = std::function<void(Widget &, const QString &workDir)>;

// Expected rows taken from the generator's own run, for positions too awkward to write out by
// hand. A missing coordinate or angle becomes an empty string and not "0", because 0 is a real
// position. A row built this way checks that window and files agree with the generator, not the
// generator's arithmetic.
QList<Row> rowsOf(const CodeRun &run, const QString &mode)
{
    QList<Row> rows;
    for (const MarkerPlacement &p : run.placements)
        rows << Row{p.value, mode, p.xMm ? QString::number(*p.xMm) : QString(),
                    p.yMm ? QString::number(*p.yMm) : QString(),
                    p.angleDeg ? QString::number(*p.angleDeg) : QString()};
    return rows;
}

} // namespace

// Lets a QVariant hold a Setup, which addColumn and QFETCH need. The macro specialises a Qt
// template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestSiteMapSave : public QObject
{
    Q_OBJECT

private:
    // Clicks the save button and lets the window settle. Callers queue the answers to the expected
    // dialogs on the helper first; an answer still pending afterwards means that a dialog never
    // came. A failing QVERIFY2 returns from this method only, so the calling test runs on to its
    // own checks.
    void save(Widget &w, ModalDialogHelper &helper)
    {
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        settle(w);
        QVERIFY2(helper.pending() == 0, qPrintable(helper.seenSummary()));
    }

    // Adds a cross of five markers around (0, 0) with arms of 70 mm, in the order centre, down,
    // up, left, right: 0AA0, 0AM70, 0AA70, 70MA0, 70AA0. It adds to the set and does not replace
    // it, so a second call makes ten markers in which number n and number n + 5 are the same.
    static void generateCross(Widget &w)
    {
        // The tabs are picked by position: 0 is ground, 1 rack, 2 cross and 3 oblique. Reordering
        // them in the window breaks the setups here.
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
        field<QSpinBox>(w, "spinBoxspinBoxCrossCenterX")->setValue(0);
        field<QSpinBox>(w, "spinBoxspinBoxCrossCenterY")->setValue(0);
        field<QSpinBox>(w, "spinBoxCrossCodeDistance")->setValue(70);
        field<QPushButton>(w, "pButtonGenCrossGCode")->click();
        settle(w);
    }

private slots:
    void siteMapUntickedAtStart()
    {
        Widget w;
        QVERIFY(!field<QCheckBox>(w, "checkBoxSaveSiteMap")->isChecked());
        // The label is compared literally, so this also requires the window to start with its
        // Chinese texts.
        QCOMPARE(field<QCheckBox>(w, "checkBoxSaveSiteMap")->text(), QString("坐标表"));
    }

    // The sheets box sits beside the site map's, unticked; what can be
    // clicked of the two never overlaps, in either language's texts.
    void sheetsBoxUntickedBesideTheSiteMap()
    {
        Widget w;
        QCheckBox *sheets = field<QCheckBox>(w, "checkBoxSaveSheets");
        QCheckBox *map = field<QCheckBox>(w, "checkBoxSaveSiteMap");
        QVERIFY(!sheets->isChecked());
        QCOMPARE(sheets->text(), QString("A4 拼版"));
        // The click areas below are moved by pos(), which is relative to the parent. They can be
        // compared with each other only because both boxes have the same one.
        QCOMPARE(sheets->parentWidget(), map->parentWidget());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The area that reacts to a click, as the style computes it in the box's own coordinates,
        // moved into those of the parent.
        const auto clickRect = [](QCheckBox *box) {
            QStyleOptionButton option;
            // initFrom() takes over the general widget state such as rectangle, font and
            // direction, but not the text. The text is set by hand so that the style measures the
            // label as well as the tick square.
            option.initFrom(box);
            option.text = box->text();
            const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
            return r.translated(box->pos());
        };
        // The English texts are put straight on the boxes, without switching the window's
        // language, so both pairs are measured in the same window.
        for (const auto &texts : {QStringList{"坐标表", "A4 拼版"}, QStringList{"Site map", "A4 sheets"}}) {
            map->setText(texts.at(0));
            sheets->setText(texts.at(1));
            const QRect mapRect = clickRect(map), sheetsRect = clickRect(sheets);
            QVERIFY2(!mapRect.intersects(sheetsRect), qPrintable(texts.join(", ")));
            // The label has to fit into its box. A longer translation would make the click area
            // stick out here even if the two boxes still did not touch.
            QVERIFY(sheets->geometry().contains(sheetsRect));
            QVERIFY(w.rect().contains(sheets->geometry()));
        }
    }

    // Ticked, the sheets are a phase of their own before the map: written,
    // counted in the report, and named by the map's sheet and cell columns.
    void sheetsSavedAsTheirOwnPhase_data()
    {
        QTest::addColumn<bool>("siteMap");
        QTest::addColumn<int>("written");
        // Six files are the marker PDF, the sheets PDF and the map's four (CSV, JSON, PNG, SVG);
        // without the map the two PDFs remain.
        QTest::newRow("PDF, sheets and the map") << true << 6;
        QTest::newRow("PDF and sheets") << false << 2;
    }
    void sheetsSavedAsTheirOwnPhase()
    {
        QFETCH(bool, siteMap);
        QFETCH(int, written);
        QTemporaryDir work, out;
        Widget w;
        generateCross(w);
        // Read from the set before saving and used as the count for the sheet text and the map
        // rows alike.
        const int markers = setOf(w).names().size();
        QCOMPARE(markers, 5);
        field<QCheckBox>(w, "checkBoxSaveSheets")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSaveSiteMap")->setChecked(siteMap);
        ModalDialogHelper helper;
        helper.chooseDirectory(out.path());
        helper.acceptMessageBox();
        save(w, helper);
        // The first dialog seen is the folder choice, the second the closing report. A warning
        // about repeats would make it three.
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).text.section(QLatin1Char('\n'), 0, 0), saved);
        QVERIFY2(helper.seen.at(1).text.contains(QString("%1 个文件已写入").arg(written)),
                 qPrintable(helper.seen.at(1).text));
        // The number in the report and the number of files in the folder are checked separately,
        // so a file written but not counted is noticed.
        QCOMPARE(files(out.path(), "*").size(), written);
        const QStringList sheets = files(out.path(), "sheets_*.pdf");
        QCOMPARE(sheets.size(), 1);
        const QString pdf = out.filePath(sheets.first());
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString infoText = QString::fromLatin1(info.readAllStandardOutput());
        // Five markers fit on one sheet. The line end in the pattern keeps a count such as 10 from
        // passing as 1.
        QVERIFY(infoText.contains(QRegularExpression("Pages:\\s+1\\n")));
        // The set's id, of its values in the one style they were drawn in.
        QStringList values;
        for (int i = 0; i < markers; ++i)
            values << setOf(w).placements().at(i).value;
        // The id is worked out afresh from the values in set order and the window's current
        // drawing parameters. It must then turn up unchanged in three places: the PDF's keywords,
        // the printed sheet and the map's last column.
        const QString id = SetIdentity::of(values, access(w).activeParam);
        QVERIFY2(infoText.contains(QRegularExpression("Keywords:\\s+set_id=" + id + "\\n")), qPrintable(infoText));
        // The "-" sends the extracted text to standard output, so no extra file appears in the
        // output folder.
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString onSheet = QString::fromUtf8(text.readAllStandardOutput());
        for (int i = 0; i < markers; ++i) {
            QVERIFY2(onSheet.contains(setOf(w).placements().at(i).value), qPrintable(onSheet));
            // Cells are numbered from 1, so the marker at index 0 is printed as #1.
            QVERIFY(onSheet.contains(QString("#%1").arg(i + 1)));
        }
        QVERIFY2(onSheet.contains("Set " + id), qPrintable(onSheet));
        // What follows reads the map's CSV, which exists only in the run with the site map ticked.
        if (!siteMap)
            return;
        QList<QStringList> records;
        const QString csv = out.filePath(files(out.path(), "map_*.csv").value(0));
        // The first three bytes are cut off before parsing; otherwise they would be read as part
        // of the first header field.
        QVERIFY(readRfc4180(QString::fromUtf8(readAll(csv).mid(3)), &records));
        QCOMPARE(records.size(), markers + 1);
        // Columns 13 to 17, counted from 0. The rows below are cut at the same place, so a column
        // inserted earlier fails here first, with the names in the message.
        QCOMPARE(records.at(0).mid(13, 5), (QStringList{"pdf_page", "sheet", "cell", "printer", "set_id"}));
        // The window saves for no printer profile; every row names the set.
        for (int i = 0; i < markers; ++i)
            QCOMPARE(records.at(i + 1).mid(13, 5),
                     (QStringList{QString::number(i + 1), "1", QString::number(i + 1), QString(), id}));
    }

    // Position to value, file and page, for every mode.
    void everyModeMapsToValueFileAndPage_data()
    {
        // A row carries the steps that fill in the window as a function, because the window does
        // not exist yet when the table is built. The test calls it later with its own window and
        // work folder.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QList<Row>>("rows");

        // A value typed by hand still gets a position when it has the grid form. In 300MB1500 the
        // M before the second letter makes the first number negative: x is -300, y is 1500. No
        // angle is known, so that field stays empty.
        QTest::newRow("ground single, grid format")
            << Setup([](Widget &w, const QString &) {
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
                   chooseMode(w, ModeTab::Ground, ModeChoice::Single);
                   field<QLineEdit>(w, "lineEditSingleGCode")->setText("300MB1500");
                   field<QPushButton>(w, "pButtonGenGCode")->click();
                   settle(w);
               })
            << QList<Row>{{"300MB1500", "ground_single", "-300", "1500", ""}};
        // Three kinds of line: a plain grid value, one with a written minus sign, and a text that
        // gives no position. The last must still get its row, with empty coordinates, and its own
        // PNG and page.
        QTest::newRow("ground CSV")
            << Setup([](Widget &w, const QString &dir) {
                   QFile csv(dir + "/codes.csv");
                   QVERIFY(csv.open(QIODevice::WriteOnly));
                   csv.write("0AB0\n-5AB7\nR9 shelf\n");
                   csv.close();
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
                   chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
                   // Hands the file over directly, so no file dialog opens during the setup, where
                   // a dialog counts as a failure.
                   access(w).useCsvFile(ModeTab::Ground, csv.fileName());
                   field<QPushButton>(w, "pButtonGenGCode")->click();
                   settle(w);
               })
            << QList<Row>{{"0AB0", "ground_csv", "0", "0", ""},
                          {"-5AB7", "ground_csv", "-5", "7", ""},
                          {"R9 shelf", "ground_csv", "", "", ""}};
        // Two by two markers, 500 and 300 mm apart, turned by 30 degrees. The setup leaves the
        // start values and letters as the window has them, so these must match the zeros and the
        // "A", "A" passed to groundGridRun() below.
        QTest::newRow("ground grid turned about its centre")
            << Setup([](Widget &w, const QString &) {
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
                   chooseMode(w, ModeTab::Ground, ModeChoice::Step);
                   field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(2);
                   field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(500);
                   field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(2);
                   field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(300);
                   field<QGroupBox>(w, "groupBox_7")->setChecked(true);
                   field<QRadioButton>(w, "radioButtonCenterPoint")->setChecked(true);
                   field<QDoubleSpinBox>(w, "doubleSpinBox_angle")->setValue(30.0);
                   field<QPushButton>(w, "pButtonGenGCode")->click();
                   settle(w);
               })
            << rowsOf(groundGridRun({0, 2, 500, 0, 2, 300}, "A", "A",
                                    {true, 30.0, RotationPivot::CentrePoint, {}}),
                      "ground_grid");
        QTest::newRow("rack single")
            << Setup([](Widget &w, const QString &) {
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
                   chooseMode(w, ModeTab::Rack, ModeChoice::Single);
                   field<QLineEdit>(w, "lineEditSingleRCode")->setText("R7");
                   field<QPushButton>(w, "pButtonGenRCode")->click();
                   settle(w);
               })
            << QList<Row>{{"R7", "rack_single", "", "", ""}};
        // The value 42 is a number, yet a rack list gives it no position. Only the generated rack
        // row below fills in x.
        QTest::newRow("rack CSV")
            << Setup([](Widget &w, const QString &dir) {
                   QFile csv(dir + "/rack.csv");
                   QVERIFY(csv.open(QIODevice::WriteOnly));
                   csv.write("R1\n42\n");
                   csv.close();
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
                   chooseMode(w, ModeTab::Rack, ModeChoice::Csv);
                   access(w).useCsvFile(ModeTab::Rack, csv.fileName());
                   field<QPushButton>(w, "pButtonGenRCode")->click();
                   settle(w);
               })
            << QList<Row>{{"R1", "rack_csv", "", "", ""}, {"42", "rack_csv", "", "", ""}};
        // A negative step counts downwards: from 10 by -20 gives 10 and -10. A rack row knows x
        // alone, so y and angle stay empty.
        QTest::newRow("rack row")
            << Setup([](Widget &w, const QString &) {
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
                   chooseMode(w, ModeTab::Rack, ModeChoice::Step);
                   field<QSpinBox>(w, "spinBox_Up_X_Start")->setValue(10);
                   field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(2);
                   field<QSpinBox>(w, "spinBox_Up_X_Step")->setValue(-20);
                   field<QPushButton>(w, "pButtonGenRCode")->click();
                   settle(w);
               })
            << QList<Row>{{"10", "rack_row", "10", "", ""}, {"-10", "rack_row", "-10", "", ""}};
        // The arms are turned with the angle and rounded to whole millimetres. With 100 mm and 30
        // degrees the offsets are 86.6 and 50, so the lower marker goes from (1000, 1900) to
        // (1050, 1913.4) and is written 1050AA1913. The five rows share the angle 30.
        QTest::newRow("cross")
            << Setup([](Widget &w, const QString &) {
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
                   field<QSpinBox>(w, "spinBoxspinBoxCrossCenterX")->setValue(1000);
                   field<QSpinBox>(w, "spinBoxspinBoxCrossCenterY")->setValue(2000);
                   field<QSpinBox>(w, "spinBoxCrossCodeDistance")->setValue(100);
                   field<QDoubleSpinBox>(w, "doubleSpinBoxCrossCodeAngle")->setValue(30.0);
                   field<QPushButton>(w, "pButtonGenCrossGCode")->click();
                   settle(w);
               })
            << QList<Row>{{"1000AA2000", "cross", "1000", "2000", "30"},
                          {"1050AA1913", "cross", "1050", "1913", "30"},
                          {"950AA2087", "cross", "950", "2087", "30"},
                          {"913AA1950", "cross", "913", "1950", "30"},
                          {"1087AA2050", "cross", "1087", "2050", "30"}};
        // From the origin to (300, -400) is 500 mm, so a distance of 250 gives three markers with
        // the middle one at (150, -200). The direction of the line is not entered as an angle.
        QTest::newRow("oblique")
            << Setup([](Widget &w, const QString &) {
                   field<QTabWidget>(w, "tabWidget")->setCurrentIndex(3);
                   field<QSpinBox>(w, "spinBoxspinBoxObliqueEndX")->setValue(300);
                   field<QSpinBox>(w, "spinBoxspinBoxObliqueEndY")->setValue(-400);
                   field<QSpinBox>(w, "spinBoxObliqueCodeDistance")->setValue(250);
                   field<QPushButton>(w, "pButtonGenObliqueGCode")->click();
                   settle(w);
               })
            << QList<Row>{{"0AA0", "oblique", "0", "0", ""},
                          {"150AM200", "oblique", "150", "-200", ""},
                          {"300AM400", "oblique", "300", "-400", ""}};
    }

    void everyModeMapsToValueFileAndPage()
    {
        QFETCH(Setup, setup);
        QFETCH(QList<Row>, rows);
        // Input lists and page pictures go to the work folder, so that the output folder holds
        // nothing but what the save wrote and its files can be counted exactly.
        QTemporaryDir work, out;
        Widget w;
        {
            // A message while generating would be a refused value.
            ModalDialogHelper unexpected;
            // No answers are queued on this helper, which only watches. Its block ends before the
            // save's helper is created, so the two are never active together.
            setup(w, work.path());
            QVERIFY2(unexpected.seen.isEmpty(), qPrintable(unexpected.seenSummary()));
        }
        // Names and placements are parallel lists; the row, file and page checks below pair them
        // by index.
        QCOMPARE(setOf(w).names().size(), rows.size());
        QCOMPARE(setOf(w).placements().size(), rows.size());

        // PNG is ticked as well, since otherwise the rows would have no image name to open and
        // decode.
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSaveSiteMap")->setChecked(true);
        ModalDialogHelper helper;
        helper.chooseDirectory(out.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).text.section(QLatin1Char('\n'), 0, 0), saved);

        const QStringList maps = files(out.path(), "map_*");
        QCOMPARE(maps.size(), 4);
        // The four files share one base name, so sorting by name comes down to the extension. The
        // indices 0 to 3 used below depend on this order.
        QVERIFY(maps.at(0).endsWith(".csv") && maps.at(1).endsWith(".json")
                && maps.at(2).endsWith(".png") && maps.at(3).endsWith(".svg"));
        for (int i = 1; i < maps.size(); ++i)
            QCOMPARE(maps.at(i).section('.', 0, 0), maps.at(0).section('.', 0, 0));
        // The overview beside the plan: a picture of it, its scale in its resolution.
        const QImage overview(out.filePath(maps.at(2)));
        QVERIFY(!overview.isNull());
        // The longer side of the overview picture may not exceed 4096 pixels, however large the
        // plan is.
        QVERIFY(std::max(overview.width(), overview.height()) <= 4096);
        QVERIFY(overview.dotsPerMeterX() > 0);
        QCOMPARE(overview.dotsPerMeterY(), overview.dotsPerMeterX());
        const QStringList pdfs = files(out.path(), "m_*.pdf");
        QCOMPARE(pdfs.size(), 1);
        QCOMPARE(files(out.path(), ".*").size(), 0);   // no temporary file left

        QList<QStringList> records;
        QVERIFY(readRfc4180(QString::fromUtf8(readAll(out.filePath(maps.at(0))).mid(3)), &records));
        QCOMPARE(records.size(), rows.size() + 1);
        const QJsonArray json =
            QJsonDocument::fromJson(readAll(out.filePath(maps.at(1)))).object().value("markers").toArray();
        QCOMPARE(json.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList record = records.at(i + 1);
            // The first five columns are value, mode, x, y and angle, in the order of a Row.
            QCOMPARE(record.mid(0, 5), rows.at(i));
            QCOMPARE(json.at(i).toObject().value("value").toString(), rows.at(i).at(0));
            // The PNG named in the row and the PDF page it gives hold this value.
            QCOMPARE(QString::fromUtf8(decodeMarker(QImage(out.filePath(record.at(11)))).bytes),
                     record.at(0));
            QVERIFY(record.at(12).isEmpty());   // SVG not ticked
            QCOMPARE(record.at(13), QString::number(i + 1));
            QCOMPARE(record.mid(14, 2), (QStringList{"", ""}));   // no sheets ticked
            QVERIFY(record.at(16).isEmpty());                      // no printer profile
            // Page i + 1 must hold the value of row i. This ties the PDF's page order to the order
            // of the set, beyond the page number merely being written in the table.
            QCOMPARE(decodedPdfPage(out.filePath(pdfs.first()), i + 1, work.path()), record.at(0));
        }
    }

    // Unticked, even a set with repeats saves as before: no question, no map.
    void untickedSavesAsBefore()
    {
        QTemporaryDir out;
        Widget w;
        generateCross(w);
        generateCross(w);
        // The second cross was added to the first, so every value and position now occurs twice.
        QCOMPARE(setOf(w).names().size(), 10);
        ModalDialogHelper helper;
        helper.chooseDirectory(out.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).text.section(QLatin1Char('\n'), 0, 0), saved);
        // The listing of everything, hidden files included, equals the listing of marker PDFs, so
        // nothing else was written.
        QCOMPARE(files(out.path(), "*"), files(out.path(), "m_*.pdf"));
        QCOMPARE(files(out.path(), "*").size(), 1);
    }

    void repeatsAreWarnedBeforeWriting_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("No writes nothing") << false;
        QTest::newRow("Yes saves all") << true;
    }

    void repeatsAreWarnedBeforeWriting()
    {
        QFETCH(bool, goOn);
        QTemporaryDir out;
        Widget w;
        generateCross(w);
        generateCross(w);
        field<QCheckBox>(w, "checkBoxSaveSiteMap")->setChecked(true);
        ModalDialogHelper helper;
        helper.chooseDirectory(out.path());
        // Answers are queued in the order the dialogs appear: folder, warning, report. After No
        // there is no report, and an answer queued for it would stay pending and fail save().
        helper.pressMessageBoxButton(goOn ? QMessageBox::Yes : QMessageBox::No);
        if (goOn)
            helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), goOn ? 3 : 2);
        const ModalDialogHelper::Seen warning = helper.seen.at(1);
        QCOMPARE(warning.title, QString("警告"));
        QCOMPARE(warning.icon, int(QMessageBox::Warning));
        // Repeated values come first and shared positions after them, both in the order of first
        // appearance and with markers numbered from 1. Index 0 and its copy at index 5 therefore
        // read "1, 6", once for the value 0AA0 and once for the place (0, 0).
        const QStringList expectedLines{
            "重复码值 0AA0：第 1, 6 个二维码", "重复码值 0AM70：第 2, 7 个二维码",
            "重复码值 0AA70：第 3, 8 个二维码", "重复码值 70MA0：第 4, 9 个二维码",
            "重复码值 70AA0：第 5, 10 个二维码", "相同位置 (0, 0) mm：第 1, 6 个二维码",
            "相同位置 (0, -70) mm：第 2, 7 个二维码", "相同位置 (0, 70) mm：第 3, 8 个二维码",
            "相同位置 (-70, 0) mm：第 4, 9 个二维码", "相同位置 (70, 0) mm：第 5, 10 个二维码"};
        QCOMPARE(warning.text, QString("机器人地图中每个码只能出现一次，但二维码集中有：\n%1\n仍然保存吗？")
                                   .arg(expectedLines.join('\n')));
        if (!goOn) {
            QVERIFY(QDir(out.path()).isEmpty());
            return;
        }
        QCOMPARE(helper.seen.at(2).text.section(QLatin1Char('\n'), 0, 0), saved);
        QCOMPARE(files(out.path(), "map_*").size(), 4);
        QCOMPARE(files(out.path(), "m_*.pdf").size(), 1);

        // Cleared with the set.
        field<QPushButton>(w, "pushButtonClearDMCodeImages")->click();
        // Placements must go together with the markers. Any left behind would be paired with the
        // wrong markers of the next set or reported as repeats.
        QVERIFY(setOf(w).placements().isEmpty());
        QVERIFY(access(w).workingPlacements.isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QIRA_TEST_MAIN(TestSiteMapSave)
#include "tst_sitemapsave.moc"
