// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "markerdecoder.h"
#include "modaldialoghelper.h"
#include "zplreader.h"

namespace {

const QString info = QStringLiteral("信息");
const QString nothingToSave = QStringLiteral("请输入二维码信息进行生成后再保存");
const QString saved = QStringLiteral("保存成功");

// A small square marker stand-in, different for every index.
QImage standIn(int index)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(10, 10, 100, 100, QColor::fromHsv((index * 37) % 360, 255, 200));
    return image;
}

void addToSet(Widget &w, const QString &name, int index)
{
    const QImage image = standIn(index);
    access(w).currentImage = image;
    access(w).currentImageName = name;
    setOf(w).append(image, name);
}

void tick(Widget &w, bool png, bool pdf, bool svg)
{
    field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(png);
    field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(pdf);
    field<QCheckBox>(w, "checkBoxSaveSVGImg")->setChecked(svg);
}

// Real markers, so that each has its value and its style: a rack row, then
// ground codes typed one by one. Returns the values in set order.
QStringList generateMixedSet(Widget &w)
{
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
    chooseMode(w, ModeTab::Rack, ModeChoice::Step);
    field<QSpinBox>(w, "spinBox_Up_X_Start")->setValue(300);
    field<QSpinBox>(w, "spinBox_Up_X_Count")->setValue(3);
    field<QSpinBox>(w, "spinBox_Up_X_Step")->setValue(25);
    field<QPushButton>(w, "pButtonGenRCode")->click();
    settle(w);
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
    chooseMode(w, ModeTab::Ground, ModeChoice::Single);
    for (const QString &code : {QStringLiteral("1000AB20"), QStringLiteral("2000AB30")}) {
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(code);
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
    }
    QStringList values;
    for (const MarkerPlacement &p : setOf(w).placements())
        values << p.value;
    return values;
}

void chooseLabels(Widget &w, int dpi)
{
    field<QCheckBox>(w, "checkBoxZpl")->setChecked(true);
    QComboBox *dpis = field<QComboBox>(w, "comboBoxPrinterDpi");
    dpis->setCurrentIndex(dpis->findData(dpi));
}

QStringList files(const QString &dir, const QString &pattern)
{
    return QDir(dir).entryList({pattern}, QDir::Files, QDir::Name);
}

int pdfPageCount(const QString &pdf)
{
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(60000);
    const QRegularExpression pages(R"(Pages:\s+(\d+))");
    return pages.match(QString::fromLocal8Bit(process.readAllStandardOutput())).captured(1).toInt();
}

// Picks `dir` in the directory dialog; `afterwards` runs once it is accepted.
// (Selecting the directory as a file as well would return its parent.)
void chooseDirectory(ModalDialogHelper &helper, const QString &dir,
                     std::function<void()> afterwards = {})
{
    helper.enqueue([dir, afterwards](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            QWARN("expected the directory dialog");
            modal->close();
            return;
        }
        dialog->setDirectory(dir);
        QMetaObject::invokeMethod(dialog, "accept");
        if (afterwards)
            afterwards();
    });
}

// One page at 72 dpi: 170 x 170 pixels for a 170 pt page.
QImage renderPdfPage(const QString &pdf, int page, const QString &workDir)
{
    const QString prefix = workDir + "/page";
    QProcess::execute("pdftoppm", {"-r", "72", "-f", QString::number(page), "-l", QString::number(page),
                                   "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

// The same picture, within a small average grey-level difference.
bool similar(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    qint64 total = 0;
    for (int y = 0; y < ga.height(); ++y)
        for (int x = 0; x < ga.width(); ++x)
            total += qAbs(qGray(ga.pixel(x, y)) - qGray(gb.pixel(x, y)));
    return total / (ga.width() * ga.height()) < 12;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestSaveFlow : public QObject
{
    Q_OBJECT

private:
    // Presses the save button; the queued answers run the dialogs.
    void save(Widget &w, ModalDialogHelper &helper)
    {
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        settle(w);
        QVERIFY2(helper.pending() == 0, qPrintable(helper.seenSummary()));
    }

private slots:
    void nothingToSaveBeforeAnyRender()
    {
        Widget w;
        ModalDialogHelper helper;
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(helper.seen.at(0).className, QString("QMessageBox"));
        QCOMPARE(helper.seen.at(0).title, info);
        QCOMPARE(helper.seen.at(0).text, nothingToSave);
    }

    void cancelledDialogWritesNothing()
    {
        QTemporaryDir tmp;
        Widget w;
        addToSet(w, "A", 0);
        ModalDialogHelper helper;
        helper.cancel();
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(0).className, QString("QFileDialog"));
        QCOMPARE(helper.seen.at(1).title, info);
        QCOMPARE(helper.seen.at(1).text, QString("保存失败"));
    }

    void clearedSetIsNoticedAfterTheDialog()
    {
        QTemporaryDir tmp;
        Widget w;
        addToSet(w, "A", 0);
        {
            ModalDialogHelper confirm;
            confirm.pressMessageBoxButton(QMessageBox::Yes);
            field<QPushButton>(w, "pushButtonClearDMCodeImages")->click();
            QCOMPARE(confirm.seen.size(), 1);
        }
        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(0).className, QString("QFileDialog"));
        QCOMPARE(helper.seen.at(1).title, info);
        QCOMPARE(helper.seen.at(1).text, nothingToSave);
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    void noFormatTickedIsToldBeforeTheDialog()
    {
        QTemporaryDir tmp;
        Widget w;
        addToSet(w, "A", 0);
        tick(w, false, false, false);
        ModalDialogHelper helper;
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(helper.seen.at(0).className, QString("QMessageBox"));
        QCOMPARE(helper.seen.at(0).title, info);
        QCOMPARE(helper.seen.at(0).text, QString("请至少勾选一种保存格式（PNG、SVG 或 PDF）后再保存"));
    }

    void tickedFormatsAreWritten_data()
    {
        QTest::addColumn<bool>("startState");
        QTest::addColumn<bool>("png");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("svg");
        QTest::newRow("as at start: PDF only") << true << false << true << false;
        QTest::newRow("PNG, SVG and PDF") << false << true << true << true;
        QTest::newRow("SVG only") << false << false << false << true;
    }
    void tickedFormatsAreWritten()
    {
        QFETCH(bool, startState);
        QFETCH(bool, png);
        QFETCH(bool, pdf);
        QFETCH(bool, svg);
        QTemporaryDir tmp;
        Widget w;
        if (!startState)
            tick(w, png, pdf, svg);
        const QStringList names{"D1000AB20-W504-L504", "D2000AB20-W504-L504", "D3000AB20-W504-L504"};
        for (int i = 0; i < names.size(); ++i)
            addToSet(w, names.at(i), i);

        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).title, info);
        QCOMPARE(helper.seen.at(1).text.section(QLatin1Char('\n'), 0, 0), saved);

        const QStringList pngs = files(tmp.path(), "*.png");
        const QStringList svgs = files(tmp.path(), "*.svg");
        const QStringList pdfs = files(tmp.path(), "*.pdf");
        QCOMPARE(pngs.size(), png ? 3 : 0);
        QCOMPARE(svgs.size(), svg ? 3 : 0);
        QCOMPARE(pdfs.size(), pdf ? 1 : 0);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), pngs.size() + svgs.size() + pdfs.size());
        const QRegularExpression stem(R"(^D\d000AB20-W504-L504-\d{4}-\d\d-\d\d-\d{6}$)");
        for (int i = 0; i < pngs.size(); ++i) {
            QVERIFY2(stem.match(QFileInfo(pngs.at(i)).completeBaseName()).hasMatch(), qPrintable(pngs.at(i)));
            QVERIFY(pngs.at(i).startsWith(names.at(i)));
            QVERIFY(samePixels(QImage(tmp.filePath(pngs.at(i))), setOf(w).images().at(i)));
        }
        if (pdf) {
            QVERIFY2(QRegularExpression(R"(^m_\d{4}-\d\d-\d\d-\d{6}\.pdf$)").match(pdfs.first()).hasMatch(),
                     qPrintable(pdfs.first()));
            QCOMPARE(pdfPageCount(tmp.filePath(pdfs.first())), 3);
        }
        QCOMPARE(setOf(w).images().size(), 3);  // saving leaves the set as it was
    }

    // The ZPL box alone is a save; with PNG beside it, both share the save's
    // stamp. One label per marker, in set order, each reading back as its
    // marker's value, on a label of the chosen printer's dots (60 mm wide).
    void labelsFollowTheSet_data()
    {
        QTest::addColumn<bool>("png");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("labelWidthDots");
        QTest::newRow("ZPL alone, 203 dpi") << false << 203 << 480;
        QTest::newRow("ZPL and PNG, 300 dpi") << true << 300 << 709;
        QTest::newRow("ZPL alone, 600 dpi") << false << 600 << 1417;
    }
    void labelsFollowTheSet()
    {
        QFETCH(bool, png);
        QFETCH(int, dpi);
        QFETCH(int, labelWidthDots);
        QTemporaryDir tmp;
        Widget w;
        const QStringList values = generateMixedSet(w);
        QCOMPARE(values, QStringList({"300", "325", "350", "1000AB20", "2000AB30"}));
        QCOMPARE(setOf(w).images().size(), values.size());
        tick(w, png, false, false);
        chooseLabels(w, dpi);

        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).title, info);
        QCOMPARE(helper.seen.at(1).text.section(QLatin1Char('\n'), 0, 0), saved);

        const QStringList zpls = files(tmp.path(), "*.zpl");
        QCOMPARE(zpls.size(), 1);
        const QRegularExpressionMatch name =
            QRegularExpression(R"(^labels_(\d{4}-\d\d-\d\d-\d{6})\.zpl$)").match(zpls.first());
        QVERIFY2(name.hasMatch(), qPrintable(zpls.first()));
        const QStringList pngs = files(tmp.path(), "*.png");
        QCOMPARE(pngs.size(), png ? values.size() : 0);
        for (const QString &file : pngs)
            QVERIFY2(file.endsWith("-" + name.captured(1) + ".png"), qPrintable(file));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 1 + pngs.size());

        QFile file(tmp.filePath(zpls.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> labels = splitLabels(file.readAll());
        QCOMPARE(labels.size(), values.size());
        for (int i = 0; i < labels.size(); ++i) {
            const ParsedLabel label = parseLabel(labels.at(i));
            QVERIFY2(label.ok, qPrintable(label.error));
            QCOMPARE(label.pw, labelWidthDots);
            QCOMPARE(label.ll, labelWidthDots);
            QCOMPARE(QString::fromUtf8(decodeWithZxing(label.dots).bytes), values.at(i));
        }
    }

    // A marker whose label would not read at the printer's whole dots is
    // named in the report box; the others are written.
    void refusedLabelIsReported()
    {
        QTemporaryDir tmp;
        Widget w;
        // Its quiet zone meets the corner circles at 10 dots a module.
        access(w).groundParam.encodeFormat = 6;
        access(w).groundParam.moduleSize = 27;
        access(w).groundParam.smallCircleLocation = 19;
        const QStringList values = generateMixedSet(w);
        QCOMPARE(values.size(), 5);
        tick(w, false, false, false);
        chooseLabels(w, 203);

        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        const auto &message = helper.seen.at(1);
        QCOMPARE(message.title, QString("警告"));
        const QString text = message.text;
        QVERIFY2(text.startsWith("2 个文件未能写入，其余 1 个文件已写入。"), qPrintable(text));
        QVERIFY2(text.contains("1000AB20") && text.contains("203"), qPrintable(text));

        const QStringList zpls = files(tmp.path(), "*.zpl");
        QCOMPARE(zpls.size(), 1);
        QFile file(tmp.filePath(zpls.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> labels = splitLabels(file.readAll());
        QCOMPARE(labels.size(), 3);   // the rack row's, in its own style
        for (int i = 0; i < labels.size(); ++i) {
            const ParsedLabel label = parseLabel(labels.at(i));
            QVERIFY2(label.ok, qPrintable(label.error));
            QCOMPARE(QString::fromUtf8(decodeWithZxing(label.dots).bytes), values.at(i));
        }
    }

    // Real markers from the ground tab's single mode. The ten codes share
    // their first eight characters and so one name; every marker still gets
    // its own file of each format, and a second save adds a full second set.
    void generatedMarkersAreAllSavedAndReadable()
    {
        QTemporaryDir tmp;
        Widget w;
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        QVERIFY(field<QGroupBox>(w, "gBoxSingleGCode")->isChecked());
        QStringList codes;
        for (int i = 0; i < 10; ++i) {
            codes << QString("1000AB20%1").arg(i, 2, 10, QLatin1Char('0'));
            field<QLineEdit>(w, "lineEditSingleGCode")->setText(codes.last());
            field<QPushButton>(w, "pButtonGenGCode")->click();
            settle(w);
        }
        QCOMPARE(setOf(w).images().size(), 10);
        QCOMPARE(QSet<QString>(setOf(w).names().begin(), setOf(w).names().end()),
                 QSet<QString>{"D1000AB20-W504-L504"});
        tick(w, true, true, true);

        QStringList firstRound;
        for (int round = 1; round <= 2; ++round) {
            ModalDialogHelper helper;
            chooseDirectory(helper, tmp.path());
            helper.acceptMessageBox();
            save(w, helper);
            QCOMPARE(helper.seen.size(), 2);
            QCOMPARE(helper.seen.at(1).title, info);
            QCOMPARE(helper.seen.at(1).text.section(QLatin1Char('\n'), 0, 0), saved);
            QCOMPARE(files(tmp.path(), "*.png").size(), 10 * round);
            QCOMPARE(files(tmp.path(), "*.svg").size(), 10 * round);
            QCOMPARE(files(tmp.path(), "*.pdf").size(), round);
            if (round == 1)
                firstRound = files(tmp.path(), "*.png");
        }

        // Every code comes back out of the first save's PNG files, each file
        // pixel-equal to its marker.
        QStringList decoded;
        for (const QString &png : firstRound) {
            const QImage image(tmp.filePath(png));
            const QString code = QString::fromUtf8(decodeMarker(image).bytes);
            const int index = codes.indexOf(code);
            QVERIFY2(index >= 0, qPrintable(png + ": " + code));
            QVERIFY2(samePixels(image, setOf(w).images().at(index)), qPrintable(png));
            decoded << code;
        }
        decoded.sort();
        QCOMPARE(decoded, codes);

        // The PDF holds the markers in set order, each filling its page.
        const QString pdf = tmp.filePath(files(tmp.path(), "*.pdf").first());
        QCOMPARE(pdfPageCount(pdf), 10);
        const QImage page = renderPdfPage(pdf, 4, tmp.path());
        QVERIFY(!page.isNull());
        QCOMPARE(QString::fromUtf8(decodeMarker(page).bytes), codes.at(3));
        const QImage marker = setOf(w).images().at(3).scaled(page.size(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
        QVERIFY2(similar(page, marker), "the page does not show the whole marker");
    }

    // Code values from a CSV file with characters that would climb out of the
    // directory or that file systems refuse; the names keep them.
    void unsafeNamesStayInsideTheDirectory()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir("out"));
        const QString dir = tmp.filePath("out");
        Widget w;
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        field<QGroupBox>(w, "gBoxFileWayBatchGCode")->setChecked(true);
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        access(w).useCsvFile(ModeTab::Ground, QStringLiteral(QIRA_TEST_DATA_DIR "/save/unsafe_codes.csv"));
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        QCOMPARE(setOf(w).names().size(), 4);
        QVERIFY2(setOf(w).names().first().startsWith("D../../AB-"), qPrintable(setOf(w).names().first()));
        tick(w, true, true, true);

        ModalDialogHelper helper;
        chooseDirectory(helper, dir);
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.value(1).text.section(QLatin1Char('\n'), 0, 0), saved);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 9);
        const QStringList pngs = files(dir, "*.png");
        QCOMPARE(files(dir, "*.svg").size(), 4);
        QCOMPARE(pngs.size(), 4);
        // In set order: the name with every unsafe character made "_".
        const QStringList safeNames{"D.._.._AB-W", "DC__D_E_-W", "DF_G__H-W", "DT_AB-W"};
        for (int i = 0; i < safeNames.size(); ++i) {
            const QStringList matching = pngs.filter(QRegularExpression("^" + QRegularExpression::escape(safeNames.at(i))));
            QVERIFY2(matching.size() == 1, qPrintable(safeNames.at(i) + " in " + pngs.join(' ')));
            QVERIFY(samePixels(QImage(dir + "/" + matching.first()), setOf(w).images().at(i)));
        }
    }

    // Every file of the save refused (a name longer than the file system
    // takes): the count without "the other 0", the path with one separator.
    void everyFileRefusedIsCountedAlone()
    {
        QTemporaryDir tmp;
        Widget w;
        tick(w, true, false, false);
        addToSet(w, QString(300, QLatin1Char('N')), 0);
        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        const QString expected = QStringLiteral("1 个文件未能写入。\n第一个未写入的文件：%1/%2")
                                     .arg(tmp.path(), QString(300, QLatin1Char('N')));
        QVERIFY2(helper.seen.at(1).text.startsWith(expected), qPrintable(helper.seen.at(1).text));
        QVERIFY(!helper.seen.at(1).text.contains(QStringLiteral("其余")));
    }

    // The directory is chosen, then replaced by a regular file before the
    // writing starts: nothing can be created there, even by root. That is
    // said at once, with the system's reason, before any file is tried.
    void unwritableDirectoryIsToldBeforeAnyFile()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir("gone"));
        const QString dir = tmp.filePath("gone");
        Widget w;
        tick(w, true, true, false);
        addToSet(w, "A", 0);
        addToSet(w, "B", 1);

        ModalDialogHelper helper;
        chooseDirectory(helper, dir, [dir] {
            QDir(dir).removeRecursively();
            QFile blocker(dir);
            blocker.open(QIODevice::WriteOnly);
        });
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.size(), 2);
        const auto &message = helper.seen.at(1);
        QCOMPARE(message.className, QString("QMessageBox"));
        QCOMPARE(message.title, QString("警告"));
        QCOMPARE(message.icon, int(QMessageBox::Warning));
        const QString expected = QString("目录 %1 无法写入文件：").arg(dir);
        QVERIFY2(message.text.startsWith(expected) && message.text.size() > expected.size(),
                 qPrintable(message.text));
        QVERIFY(QFileInfo(dir).isFile());   // nothing made beside the blocker
        QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"gone"});
    }
};

QIRA_TEST_MAIN(TestSaveFlow)
#include "tst_saveflow.moc"
