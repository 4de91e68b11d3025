// SPDX-License-Identifier: Apache-2.0
// The print check from the window: scans chosen in a file dialog are read
// back against the set (or, with none, a site map), the verdict and every
// marker shown in the result dialog, and the report saved from there.
#include "fontdpirun.h"
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <cmath>

#include "modaldialoghelper.h"
#include "app/printcheckdialog.h"
#include "app/printchecktable.h"
#include "syntheticscan.h"

namespace {

constexpr double metresPerInch = 0.0254;

// The sheet of `values` as a scanner gives it back, saved as a PNG that
// states its resolution.
QString saveScan(const QString &path, const QStringList &values, const CodeParam &style,
                 const ScanTruth &truth)
{
    QImage sheet = syntheticSheet(values, style, truth);
    sheet.setDotsPerMeterX(qRound(truth.dpi / metresPerInch));
    sheet.setDotsPerMeterY(qRound(truth.dpi / metresPerInch));
    return sheet.save(path, "PNG") ? path : QString();
}

QStringList files(const QString &dir, const QString &pattern)
{
    return QDir(dir).entryList({pattern}, QDir::Files, QDir::Name);
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, column)->text();
    return texts;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The rows of a site map as the save writes them: value, symbol and module
// size, sheet and cell.
QByteArray mapFile(const QString &format, const QStringList &values, const CodeParam &style)
{
    const QString symbol = Placement::symbolSizeText(style.encodeFormat);
    if (format == QLatin1String("json")) {
        QJsonArray rows;
        for (int i = 0; i < values.size(); ++i)
            rows.append(QJsonObject{{"value", values.at(i)}, {"symbol_size", symbol},
                                    {"module_size", style.moduleSize}, {"sheet", 1}, {"cell", i + 1}});
        return QJsonDocument(rows).toJson();
    }
    QByteArray csv = "value,symbol_size,module_size,sheet,cell\n";
    for (int i = 0; i < values.size(); ++i)
        csv += QStringLiteral("%1,%2,%3,1,%4\n")
                   .arg(values.at(i), symbol)
                   .arg(style.moduleSize)
                   .arg(i + 1)
                   .toUtf8();
    return csv;
}

} // namespace

Q_DECLARE_METATYPE(ScanTruth)

class TestPrintCheckDialog : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir work;

    // Twelve markers, one print sheet, from the ground tab's grid.
    QStringList generateSheet()
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Step);
        field<QSpinBox>(w, "spinBox_Down_X_Start")->setValue(0);
        field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(4);
        field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(1000);
        field<QSpinBox>(w, "spinBox_Down_Y_Start")->setValue(0);
        field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(3);
        field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(1000);
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        QStringList values;
        for (const MarkerPlacement &p : setOf(w).placements())
            values << p.value;
        return values;
    }

    // Clicks the button with the answers queued; the dialog the check
    // ended with, if any.
    PrintCheckDialog *check(ModalDialogHelper &helper)
    {
        helper.leaveProgressDialogsAlone();
        field<QPushButton>(w, "pushButtonCheckPrint")->click();
        settle(w);
        return w->findChild<PrintCheckDialog *>();
    }

    static QTableWidget *tableOf(PrintCheckDialog *d)
    {
        return d->findChild<QTableWidget *>(QStringLiteral("tableWidgetCheckMarkers"));
    }
    static QString verdictOf(PrintCheckDialog *d)
    {
        return d->findChild<QLabel *>(QStringLiteral("labelCheckVerdict"))->text();
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void buttonBesideTheCommandLine()
    {
        QPushButton *button = field<QPushButton>(w, "pushButtonCheckPrint");
        QCOMPARE(button->text(), QStringLiteral("校验打印"));
        const QRect commandLine = field<QPushButton>(w, "pushButtonCommandLine")->geometry();
        QCOMPARE(button->geometry().top(), commandLine.top());
        QVERIFY(button->geometry().right() < commandLine.left());
        QVERIFY(!button->geometry().intersects(field<QLabel>(w, "labelSetCount")->geometry()));
    }

    // The set's verdict over what the scans hold.
    void checkAgainstTheSet_data()
    {
        QTest::addColumn<ScanTruth>("truth");
        QTest::addColumn<bool>("twice");     // the same sheet in two files
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("missing");   // 0-based places in the set
        QTest::addColumn<QStringList>("unexpected");
        QTest::addColumn<int>("duplicated");
        QTest::addColumn<int>("unreadable");   // 0-based place in the set of a scratched marker, -1 none

        QTest::newRow("the whole sheet") << ScanTruth() << false << "通过" << 12 << QList<int>{}
                                         << QStringList{} << 0 << -1;
        ScanTruth blank;
        blank.blankCell = 5;
        QTest::newRow("a cell left blank") << blank << false << "未通过" << 12 << QList<int>{4}
                                           << QStringList{} << 0 << -1;
        ScanTruth scratched;
        scratched.scratchedCell = 6;
        QTest::newRow("a scratched marker") << scratched << false << "未通过" << 12 << QList<int>{}
                                            << QStringList{} << 0 << 5;
        ScanTruth foreign;
        foreign.foreignCell = 2;
        foreign.foreignValue = QStringLiteral("R9 shelf");
        QTest::newRow("a marker of another set") << foreign << false << "未通过" << 13
                                                 << QList<int>{1} << QStringList{"R9 shelf"} << 0 << -1;
        QTest::newRow("the sheet scanned twice") << ScanTruth() << true << "未通过" << 24
                                                 << QList<int>{} << QStringList{} << 12 << -1;
    }
    void checkAgainstTheSet()
    {
        QFETCH(ScanTruth, truth);
        QFETCH(bool, twice);
        QFETCH(QString, verdict);
        QFETCH(int, rows);
        QFETCH(QList<int>, missing);
        QFETCH(QStringList, unexpected);
        QFETCH(int, duplicated);
        QFETCH(int, unreadable);

        const QStringList values = generateSheet();
        QCOMPARE(values.size(), 12);
        const QString scan = saveScan(work.filePath("sheet.png"), values, access(w).groundParam, truth);
        QVERIFY(!scan.isEmpty());
        ModalDialogHelper helper;
        if (twice) {
            QVERIFY(QFile::copy(scan, work.filePath("again.png")));
            helper.chooseFile(QStringLiteral("\"%1\" \"%2\"").arg(scan, work.filePath("again.png")));
        } else {
            helper.chooseFile(scan);
        }
        PrintCheckDialog *dialog = check(helper);
        QFile::remove(work.filePath("again.png"));
        QVERIFY2(dialog, qPrintable(helper.seenSummary()));
        QCOMPARE(helper.seenBesidesProgress().size(), 1);
        QVERIFY(dialog->isVisible());

        QCOMPARE(verdictOf(dialog), verdict);
        const QString counts = dialog->findChild<QLabel *>(QStringLiteral("labelCheckCounts"))->text();
        QCOMPARE(counts, QStringLiteral("应有 12 个，找到 %1 个，缺少 %2 个，无法读取 %3 个，多余 %4 个，重复 %5 个")
                             .arg(12 - missing.size() - (unreadable >= 0 ? 1 : 0))
                             .arg(missing.size())
                             .arg(unreadable >= 0 ? 1 : 0)
                             .arg(unexpected.size())
                             .arg(duplicated));

        QTableWidget *table = tableOf(dialog);
        QVERIFY(table);
        QCOMPARE(table->rowCount(), rows);
        QStringList shown = columnTexts(table, PrintCheckTable::Value);
        QStringList listed = values;
        // Seen but not read: its row names what the sheet puts there.
        if (unreadable >= 0)
            listed[unreadable] = QStringLiteral("%1（无法读取）").arg(values.at(unreadable));
        if (twice)
            listed += values;
        listed += unexpected;
        QCOMPARE(sorted(shown), sorted(listed));

        // A marker found nowhere has its row, and is named among the problems.
        const QString problems =
            dialog->findChild<QPlainTextEdit *>(QStringLiteral("plainTextEditCheckProblems"))->toPlainText();
        QCOMPARE(problems.isEmpty(), verdict == QStringLiteral("通过"));
        for (int i = 0; i < table->rowCount(); ++i) {
            const QString value = table->item(i, PrintCheckTable::Value)->text();
            const bool lost = std::any_of(missing.cbegin(), missing.cend(),
                                          [&](int m) { return values.at(m) == value; });
            QCOMPARE(table->item(i, PrintCheckTable::Image)->text() == QStringLiteral("未找到"), lost);
            // Found twice, each is a good print; not of the set, it fails.
            const bool unread = value.endsWith(QStringLiteral("（无法读取）"));
            QCOMPARE(table->item(i, PrintCheckTable::Passed)->text(),
                     lost || unread || unexpected.contains(value) ? QStringLiteral("否") : QStringLiteral("是"));
            if (unread)
                QVERIFY2(problems.contains(values.at(unreadable)), qPrintable(problems));
            if (lost)
                QVERIFY2(problems.contains(value), qPrintable(problems));
        }
        // These sheets have no footer code: each page noted, none failed for it.
        const QLabel *notes = dialog->findChild<QLabel *>(QStringLiteral("labelCheckNotes"));
        QVERIFY(notes && !notes->isHidden());
        QCOMPARE(notes->text().count(QStringLiteral("未读出此拼版页脚的套标识码")), twice ? 2 : 1);
        QVERIFY(!problems.contains(QStringLiteral("套标识码")));
    }

    // The markers' figures sort as numbers, the unknown ones after them.
    void figuresSortAsNumbers()
    {
        PrintCheckReport report;
        ImageFindings image;
        image.file = QStringLiteral("scan.png");
        const double scales[] = {1.1, 0.9, unknownFigure, 1.0, 0.995};
        const int bitErrors[] = {16, 12, -1, 4, 0};
        for (int i = 0; i < 5; ++i) {
            MarkerFinding m;
            m.value = QString::number(i);
            m.scaleX = scales[i];
            m.bitErrors = bitErrors[i];
            image.markers << m;
        }
        report.images << image;
        const ExpectedSet expected;
        PrintCheckTable table(report, expected);
        table.sortByColumn(PrintCheckTable::ScaleX, Qt::AscendingOrder);
        QCOMPARE(columnTexts(&table, PrintCheckTable::ScaleX),
                 (QStringList{"90.00", "99.50", "100.00", "110.00", "-"}));
        table.sortByColumn(PrintCheckTable::BitErrors, Qt::AscendingOrder);
        QCOMPARE(columnTexts(&table, PrintCheckTable::BitErrors),
                 (QStringList{"0", "4", "12", "16", "-"}));
    }

    // With no set in the window, the set comes from a site map.
    void emptySetAsksForAMapFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("CSV map") << "csv";
        QTest::newRow("JSON map") << "json";
    }
    void emptySetAsksForAMapFile()
    {
        QFETCH(QString, format);
        const QStringList values{"0AB0", "0AB1000", "0AB2000", "1000AB0", "1000AB1000", "1000AB2000",
                                 "2000AB0", "2000AB1000", "2000AB2000", "3000AB0", "3000AB1000", "3000AB2000"};
        const CodeParam style = access(w).groundParam;
        const QString scan = saveScan(work.filePath("mapped.png"), values, style, ScanTruth());
        QFile map(work.filePath("map." + format));
        QVERIFY(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
        map.write(mapFile(format, values, style));
        map.close();

        QVERIFY(setOf(w).images().isEmpty());
        ModalDialogHelper helper;
        helper.chooseFile(scan);
        helper.chooseFile(map.fileName());
        PrintCheckDialog *dialog = check(helper);
        QVERIFY2(dialog, qPrintable(helper.seenSummary()));
        const QList<ModalDialogHelper::Seen> seen = helper.seenBesidesProgress();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1).className, QStringLiteral("QFileDialog"));
        QCOMPARE(seen.at(1).title, QStringLiteral("二维码集为空：选择要对照的坐标表"));
        QCOMPARE(verdictOf(dialog), QStringLiteral("通过"));
        QCOMPARE(sorted(columnTexts(tableOf(dialog), PrintCheckTable::Value)), sorted(values));
        // The map's cells are the ones shown.
        for (int r = 0; r < 12; ++r) {
            const int i = values.indexOf(tableOf(dialog)->item(r, PrintCheckTable::Value)->text());
            QCOMPARE(tableOf(dialog)->item(r, PrintCheckTable::Cell)->text(), QStringLiteral("1 / %1").arg(i + 1));
        }
    }

    // A map the set cannot be read from: a warning that names it, no check.
    void unusableMapIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no markers") << "empty.csv" << QByteArray("value,symbol_size,module_size,sheet,cell\n");
        QTest::newRow("no value column") << "other.csv" << QByteArray("name,x_mm\nA,1\n");
        QTest::newRow("JSON that is no list") << "object.json" << QByteArray("{\"value\": \"0AB0\"}");
    }
    void unusableMapIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString scan = saveScan(work.filePath("unmapped.png"), {"0AB0"}, access(w).groundParam, ScanTruth());
        QFile map(work.filePath(name));
        QVERIFY(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
        map.write(content);
        map.close();
        ModalDialogHelper helper;
        helper.chooseFile(scan);
        helper.chooseFile(map.fileName());
        QVERIFY(!check(helper));
        QCOMPARE(helper.seen.size(), 3);
        QCOMPARE(helper.seen.at(2).className, QStringLiteral("QMessageBox"));
        QCOMPARE(helper.seen.at(2).icon, int(QMessageBox::Warning));
        QVERIFY2(helper.seen.at(2).text.contains(QDir::toNativeSeparators(map.fileName())),
                 qPrintable(helper.seen.at(2).text));
    }

    // Cancel in either file dialog: no check, nothing shown.
    void cancelDoesNothing_data()
    {
        QTest::addColumn<bool>("withSet");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("the scans' dialog") << true << 1;
        QTest::newRow("the map's dialog") << false << 2;
    }
    void cancelDoesNothing()
    {
        QFETCH(bool, withSet);
        QFETCH(int, dialogs);
        if (withSet)
            generateSheet();
        const QString scan = saveScan(work.filePath("cancelled.png"), {"0AB0"}, access(w).groundParam, ScanTruth());
        ModalDialogHelper helper;
        if (!withSet)
            helper.chooseFile(scan);
        helper.cancel();
        QVERIFY(!check(helper));
        QCOMPARE(helper.seen.size(), dialogs);
        for (const ModalDialogHelper::Seen &seen : helper.seen)
            QCOMPARE(seen.className, QStringLiteral("QFileDialog"));
        QVERIFY(!w->runInProgress());
    }

    // A cancelled check shows nothing; the next one runs as ever.
    void cancelledCheckShowsNothing()
    {
        const QStringList values = generateSheet();
        const QString scan = saveScan(work.filePath("stopped.png"), values, access(w).groundParam, ScanTruth());
        ModalDialogHelper helper;
        helper.leaveProgressDialogsAlone();
        helper.chooseFile(scan);
        field<QPushButton>(w, "pushButtonCheckPrint")->click();
        QVERIFY(access(w).cancelPrintCheck());
        QVERIFY(settle(w));
        QVERIFY(!w->findChild<PrintCheckDialog *>());
        for (const ModalDialogHelper::Seen &seen : helper.seen)
            QVERIFY2(seen.className != QLatin1String("QMessageBox"), qPrintable(helper.seenSummary()));

        helper.chooseFile(scan);
        PrintCheckDialog *dialog = check(helper);
        QVERIFY(dialog);
        QCOMPARE(verdictOf(dialog), QStringLiteral("通过"));
    }

    // The report and the annotated page, never over an earlier save's.
    void saveReportWritesJsonAndAnnotatedPage()
    {
        const QStringList values = generateSheet();
        const QString scan = saveScan(work.filePath("saved.png"), values, access(w).groundParam, ScanTruth());
        ModalDialogHelper helper;
        helper.chooseFile(scan);
        PrintCheckDialog *dialog = check(helper);
        QVERIFY(dialog);
        QTemporaryDir out;
        QPushButton *save = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonSaveCheckReport"));
        QCOMPARE(save->text(), QStringLiteral("保存报告"));

        for (int round = 1; round <= 2; ++round) {
            const int seen = helper.seenBesidesProgress().size();
            helper.chooseDirectory(out.path());
            helper.acceptMessageBox();
            save->click();
            QVERIFY(QTest::qWaitFor([&] { return helper.seenBesidesProgress().size() >= seen + 2; }, 60000));
            QVERIFY(QTest::qWaitFor([&] { return !dialog->isSaving(); }));
            const ModalDialogHelper::Seen box = helper.seenBesidesProgress().last();
            QCOMPARE(box.className, QStringLiteral("QMessageBox"));
            QVERIFY2(box.text.startsWith(QStringLiteral("报告已保存")), qPrintable(box.text));
            QVERIFY2(box.text.contains(QStringLiteral("2 个文件已写入")), qPrintable(box.text));

            const QStringList reports = files(out.path(), "print-check_*.json");
            const QStringList pages = files(out.path(), "*.png");
            QCOMPARE(reports.size(), round);
            QCOMPARE(pages.size(), round);
            const QString suffix = round == 1 ? QString() : QStringLiteral("-2");
            QVERIFY2(pages.contains("saved-check" + suffix + ".png"), qPrintable(pages.join(", ")));
            const QString report = reports.filter(QRegularExpression("^print-check_\\d{4}-\\d\\d-\\d\\d-\\d{6}"
                                                                     + suffix + "\\.json$")).value(0);
            QVERIFY2(!report.isEmpty(), qPrintable(reports.join(", ")));
            QVERIFY(box.text.contains(report));

            QFile json(out.filePath(report));
            QVERIFY(json.open(QIODevice::ReadOnly));
            const QJsonObject root = QJsonDocument::fromJson(json.readAll()).object();
            QCOMPARE(root.value("verdict").toString(), QStringLiteral("pass"));
            const QJsonArray images = root.value("images").toArray();
            QCOMPARE(images.size(), 1);
            QCOMPARE(images.at(0).toObject().value("markers").toArray().size(), 12);
            const QImage annotated(out.filePath("saved-check" + suffix + ".png"));
            QCOMPARE(annotated.size(), QImage(scan).size());
            QVERIFY(!annotated.allGray());   // the outlines are in colour
        }
    }

    // The picked row's page, annotated and scaled to fit beside the table.
    void pickedRowShowsItsPage()
    {
        const QStringList values = generateSheet();
        const QString scan = saveScan(work.filePath("shown.png"), values, access(w).groundParam, ScanTruth());
        ModalDialogHelper helper;
        helper.chooseFile(scan);
        PrintCheckDialog *dialog = check(helper);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *page = dialog->findChild<QLabel *>(QStringLiteral("labelCheckPage"));
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return !page->pixmap(Qt::ReturnByValue).isNull(); }, 30000));
        const QPixmap shown = page->pixmap(Qt::ReturnByValue);
        auto *area = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
        QVERIFY(area);
        QVERIFY(shown.width() <= area->viewport()->width());
        QVERIFY(shown.height() <= area->viewport()->height());
        const QSize scanSize = QImage(scan).size();
        QVERIFY(std::abs(double(shown.width()) / shown.height() - double(scanSize.width()) / scanSize.height()) < 0.01);
    }

    // At the size it opens at on a laptop's screen, the table shows its
    // every column without scrolling sideways, in either language, the
    // problems' column with room for its name; the window's text scale is
    // set as the program starts, so the scales run in child processes.
    void showsEveryColumn_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }
    void showsEveryColumn()
    {
        QFETCH(bool, english);
        if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
            QSKIP("run at a stated text scale by showsEveryColumnAtScale");
        // A desktop's 9 pt, which the text scale enlarges (this platform's
        // own is 12 pt at 100 dpi).
        const QFont platformFont = QApplication::font();
        QFont desktop = platformFont;
        desktop.setPointSize(9);
        QApplication::setFont(desktop);
        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QIRA_QM_FILE)));
            QCoreApplication::installTranslator(&translator);
        }
        const QStringList values = generateSheet();
        // A missing and an unreadable marker: the longest values and problems.
        ScanTruth truth;
        truth.blankCell = 5;
        truth.scratchedCell = 7;
        const QString scan = saveScan(work.filePath("columns.png"), values, access(w).groundParam, truth);
        ModalDialogHelper helper;
        helper.chooseFile(scan);
        PrintCheckDialog *dialog = check(helper);
        QVERIFY2(dialog, qPrintable(helper.seenSummary()));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // A 1366 x 768 screen less a task bar.
        const QRect laptop(0, 0, 1366, 728);
        dialog->fitTo(laptop);
        QCoreApplication::processEvents();
        QVERIFY(dialog->width() <= laptop.width() && dialog->height() <= laptop.height());
        QTableWidget *table = tableOf(dialog);
        QCOMPARE(table->horizontalHeaderItem(PrintCheckTable::Passed)->text(),
                 english ? QStringLiteral("Pass") : QStringLiteral("通过"));
        const QHeaderView *header = table->horizontalHeader();
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        for (int c = 0; c < PrintCheckTable::Columns; ++c) {
            const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
            QVERIFY2(header->sectionViewportPosition(c) >= 0 && right <= table->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 of %3").arg(c).arg(right).arg(table->viewport()->width())));
        }
        const QString problems = table->horizontalHeaderItem(PrintCheckTable::Problems)->text();
        QVERIFY(header->sectionSize(PrintCheckTable::Problems) >= header->fontMetrics().horizontalAdvance(problems));
        // The figures whole, not cut short by the narrower columns.
        for (int r = 0; r < table->rowCount(); ++r) {
            for (const int c : {PrintCheckTable::Cell, PrintCheckTable::ScaleX, PrintCheckTable::Growth,
                                PrintCheckTable::Grade, PrintCheckTable::Passed}) {
                const QString text = table->item(r, c)->text();
                QVERIFY2(table->visualItemRect(table->item(r, c)).width() >= table->fontMetrics().horizontalAdvance(text),
                         qPrintable(text));
            }
        }
        QCoreApplication::removeTranslator(&translator);
        QApplication::setFont(platformFont);
    }

    void showsEveryColumnAtScale_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("100 %") << 96;
        QTest::newRow("125 %") << 120;
    }
    void showsEveryColumnAtScale()
    {
        QFETCH(int, dpi);
        const FontDpiRun run = runAtFontDpi(dpi, QStringLiteral("showsEveryColumn"));
        const QByteArray &said = run.said;
        QVERIFY2(run.passed, said.constData());
        QVERIFY2(!said.contains("SKIP") && said.contains("PASS   : TestPrintCheckDialog::showsEveryColumn(Chinese)")
                     && said.contains("PASS   : TestPrintCheckDialog::showsEveryColumn(English)"),
                 said.constData());
    }

    // Switched to English, the dialog speaks English too.
    void dialogFollowsTheLanguage()
    {
        const QStringList values = generateSheet();
        const QString scan = saveScan(work.filePath("english.png"), values, access(w).groundParam, ScanTruth());
        ModalDialogHelper helper;
        helper.chooseFile(scan);
        PrintCheckDialog *dialog = check(helper);
        QVERIFY(dialog);
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QIRA_QM_FILE)));
        QCoreApplication::installTranslator(&english);
        QCoreApplication::processEvents();
        QTableWidget *table = tableOf(dialog);
        const QString verdict = verdictOf(dialog);
        const QString header = table->horizontalHeaderItem(PrintCheckTable::ScaleX)->text();
        const QString passed = table->item(0, PrintCheckTable::Passed)->text();
        const QString save = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonSaveCheckReport"))->text();
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        QCOMPARE(verdict, QStringLiteral("Pass"));
        QCOMPARE(header, QStringLiteral("Scale X %"));
        QCOMPARE(passed, QStringLiteral("Yes"));
        QCOMPARE(save, QStringLiteral("Save report"));
        QCOMPARE(verdictOf(dialog), QStringLiteral("通过"));
    }
};

QIRA_TEST_MAIN(TestPrintCheckDialog)
#include "tst_printcheckdialog.moc"
