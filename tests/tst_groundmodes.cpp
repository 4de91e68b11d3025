// SPDX-License-Identifier: Apache-2.0
// The ground tab's single and CSV modes, the template buttons and the clear
// button, driven through the window as an operator would.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>

#include "core/values/csvcodes.h"
#include "markerdecoder.h"
#include "modaldialoghelper.h"
#include "core/output/templatecsv.h"

namespace {

QString fixture(const char *name)
{
    // The directory macro is joined to the text at compile time, so it has to be a string literal,
    // and without a closing slash.
    return QStringLiteral(QIRA_TEST_DATA_DIR "/csv/") + QLatin1String(name);
}

// Types the path into the dialog's file name box and accepts, as an operator
// would. (QFileDialog::selectFile leaves that box alone while it has focus,
// which it has in a freshly shown dialog.)
ModalDialogHelper::Answer typeFileName(const QString &path)
{
    // The path is captured by value because the answer runs later, when the dialog is open.
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // This is the object name Qt's own file dialog gives its name box. A native dialog has no
        // such child, and then the branch below is taken.
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) {
            qWarning("expected a file dialog");
            // An unexpected dialog is closed so that its event loop ends and the test can fail on
            // its checks instead of hanging.
            modal->close();
            return;
        }
        edit->setText(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta object.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

QStringList groundNames(const QStringList &codes)
{
    // Names carry the first eight characters of the value: "123456789" gives D12345678-W504-L504.
    // The 504 holds for the ground settings the window starts with; a test that changes the symbol
    // size has to spell its names out.
    QStringList names;
    for (const QString &code : codes)
        names << QStringLiteral("D%1-W504-L504").arg(code.left(8));
    return names;
}

} // namespace

class TestGroundModes : public QObject
{
    Q_OBJECT

private:
    // Both are made anew by init() for every test, so settings, the marker set and the list of
    // dialogs seen never carry over.
    Widget *w = nullptr;
    ModalDialogHelper *dialogs = nullptr;

    void generate()
    {
        // The click runs the handler, message boxes included, before it returns. settle() comes
        // after it so that the checks see the finished state.
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
    }

    // The load button sits in the CSV mode's box, usable only while it is checked.
    void loadCsv(const QString &path)
    {
        // The mode has to be chosen first, since a click on a disabled button does nothing. The
        // answer is queued before the click because the click does not return until the file
        // dialog has been closed.
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        dialogs->enqueue(typeFileName(path));
        field<QPushButton>(w, "pushButtonBulkPrint")->click();
    }

    // The index counts every dialog seen since the test began, file dialogs included. After one
    // loadCsv() the first message box is therefore number 1, not 0.
    void expectBox(int index, const QString &title, const QString &text, int icon)
    {
        // Leaves the helper before at() would be called with an index out of range.
        QVERIFY(dialogs->seen.size() > index);
        const ModalDialogHelper::Seen &box = dialogs->seen.at(index);
        QCOMPARE(box.className, QStringLiteral("QMessageBox"));
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, icon);
    }

private slots:
    void init()
    {
        w = new Widget;
        dialogs = new ModalDialogHelper;
        // The tests compare visible Chinese texts. Checking one button and one translated string
        // here gives a single clear message instead of a failed comparison in each test.
        QVERIFY2(field<QPushButton>(w, "pushButtonCommandLine")->text() == QStringLiteral("命令行")
                     && QCoreApplication::translate("Widget", "警告") == QStringLiteral("警告"),
                 "these tests read the Chinese interface");
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        w->show();
    }
    void cleanup()
    {
        // An answer still queued means that a dialog the test counted on never opened.
        QCOMPARE(dialogs->pending(), 0);
        delete dialogs;
        delete w;
    }

    void singleModeAddsMarker()
    {
        // No mode is chosen by the test, so this also pins single mode as the one the window
        // starts in.
        QVERIFY(field<QGroupBox>(w, "gBoxSingleGCode")->isChecked());
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        generate();
        QVERIFY(dialogs->seen.isEmpty());
        QCOMPARE(setOf(w).names(), QStringList{QStringLiteral("D12-W504-L504")});
        QCOMPARE(setOf(w).images().size(), 1);
        // The image added to the set and the one kept as current must be the same picture.
        QCOMPARE(setOf(w).images().first(), access(w).currentImage);
        QCOMPARE(access(w).currentImageName, QStringLiteral("D12-W504-L504"));
        QCOMPARE(access(w).currentImage.size(), QSize(1334, 1334));
        // Reads the symbol back from the pixels, so a marker with the right name but the wrong
        // content fails.
        QCOMPARE(decodeWithZxing(access(w).currentImage).bytes, QByteArray("12"));
        // The working list belongs to the CSV runs; a single marker leaves it empty.
        QVERIFY(access(w).workingCodes.isEmpty());

        const QPixmap preview = field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue);
        QVERIFY(!preview.isNull());
        // The preview is the largest square that fits the label: in a label of 400 by 300 it would
        // be 300 by 300.
        const QSize scaled = QSize(1334, 1334).scaled(field<QLabel>(w, "label")->size(), Qt::KeepAspectRatio);
        QCOMPARE(preview.size(), scaled);
        QCOMPARE(field<QLabel>(w, "label_base")->text(),
                 QStringLiteral("基本信息：宽度 504 高度 504 字节 2 内容 12.."));

        // Same value again: a second, equal entry.
        generate();
        QCOMPARE(setOf(w).names(), groundNames({"12", "12"}));
    }

    void singleModeDrawsWithGroundRecord()
    {
        // Going to the rack tab and back makes the window swap its active record before the ground
        // record is changed.
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);   // active record: rack
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        access(w).groundParam.encodeFormat = 0;         // changed behind the refresh
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("1234567890"));
        // Set after the text was entered, so nothing has told the window of it. generate() must
        // take over the ground record afresh; drawing from an older copy would use format 0, and
        // the name would not carry the size 494 expected below.
        access(w).groundParam.encodeFormat = 8;
        generate();
        QCOMPARE(access(w).activeParam, access(w).groundParam);
        QCOMPARE(setOf(w).names(), QStringList{QStringLiteral("D12345678-W494-L494")});
        // The caption shows the full length of 10 but only the first eight characters of the
        // value, followed by two dots.
        QCOMPARE(field<QLabel>(w, "label_base")->text(),
                 QStringLiteral("基本信息：宽度 494 高度 494 字节 10 内容 12345678.."));
    }

    void singleModeRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("help");   // below the text
        QTest::newRow("empty") << QString() << 2 << 23 << QStringLiteral("没有输入文本") << QString();
        // One digit more than the 16 that 14x14 holds. The help text names the next size that
        // fits, while the 600 digits below have to go all the way to 72x72.
        QTest::newRow("17 digits in 14x14")
            << QStringLiteral("12345678901234567") << 2 << 23 << QStringLiteral("超字节无法创建")
            << QStringLiteral("码值长度 17（按容量计），14x14 最多容纳 16；能容纳它的最小尺寸：16x16");
        QTest::newRow("600 digits in 14x14")
            << QString(600, QLatin1Char('7')) << 2 << 23 << QStringLiteral("超字节无法创建")
            << QStringLiteral("码值长度 600（按容量计），14x14 最多容纳 16；能容纳它的最小尺寸：72x72");
        QTest::newRow("1A1A does not fit 10x10")
            << QStringLiteral("1A1A") << 0 << 23
            << QStringLiteral("编码失败：码值放不进所选二维码尺寸，或码块尺寸过小") << QString();
        QTest::newRow("0 px per module")
            << QStringLiteral("1") << 23 << 1
            << QStringLiteral("编码失败：码值放不进所选二维码尺寸，或码块尺寸过小") << QString();
        QTest::newRow("1000 mm modules")
            << QStringLiteral("1") << 0 << 1000
            << QStringLiteral("码块尺寸过大，二维码图像远超标签大小，无法创建") << QString();
    }
    void singleModeRefusals()
    {
        QFETCH(QString, code);
        QFETCH(int, encodeFormat);
        QFETCH(int, moduleSize);
        QFETCH(QString, text);
        QFETCH(QString, help);
        // Written straight into the record, past the window's own controls, so that combinations
        // can be tried regardless of what those offer.
        access(w).groundParam.encodeFormat = encodeFormat;
        access(w).groundParam.moduleSize = moduleSize;
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(code);
        generate();
        QCOMPARE(dialogs->seen.size(), 1);
        expectBox(0, QStringLiteral("信息"), text, QMessageBox::Information);
        QCOMPARE(dialogs->seen.at(0).informative, help);
        // A refusal must leave the window as it was on opening: no entry in the set, no current
        // image or name, and the two labels still with their first texts.
        QVERIFY(setOf(w).images().isEmpty());
        QVERIFY(setOf(w).names().isEmpty());
        QVERIFY(access(w).currentImage.isNull());
        QVERIFY(access(w).currentImageName.isEmpty());
        QCOMPARE(field<QLabel>(w, "label")->text(), QStringLiteral("QIRA二维码"));
        QCOMPARE(field<QLabel>(w, "label_base")->text(), QStringLiteral("基本信息："));
    }

    // A marker that would not read, or whose caption would be cut, is not
    // kept; the box names the value, the reason and the size that fits.
    void singleModeUnreadable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("textFontSize");
        // Pieces the message must contain, not its full text.
        QTest::addColumn<QStringList>("says");
        QTest::newRow("48x48 leaves the circle")
            << QStringLiteral("12") << 13 << 46
            << QStringList{QStringLiteral("超出大圆"), QStringLiteral("码块尺寸最大可设为 22 mm")};
        QTest::newRow("caption too large")
            << QStringLiteral("12000AB3000") << 2 << 100
            << QStringList{QStringLiteral("文字显示不全"), QStringLiteral("坐标文字（X+、Y+）显示不全"),
                           QStringLiteral("文字大小最大可设为")};
    }
    void singleModeUnreadable()
    {
        QFETCH(QString, code);
        QFETCH(int, encodeFormat);
        QFETCH(int, textFontSize);
        QFETCH(QStringList, says);
        access(w).groundParam.encodeFormat = encodeFormat;
        access(w).groundParam.textFontSize = textFontSize;
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(code);
        generate();
        // One box must carry everything: the value at the start, then the reason and the advice.
        QCOMPARE(dialogs->seen.size(), 1);
        const ModalDialogHelper::Seen &box = dialogs->seen.at(0);
        QCOMPARE(box.title, QStringLiteral("信息"));
        QCOMPARE(box.icon, int(QMessageBox::Information));
        QVERIFY2(box.text.startsWith(QStringLiteral("码值 %1 的二维码未加入二维码集：").arg(code)),
                 qPrintable(box.text));
        // The message is printed on failure, as a missing piece alone would not tell what was
        // shown instead.
        for (const QString &part : says)
            QVERIFY2(box.text.contains(part), qPrintable(box.text));
        QVERIFY(setOf(w).images().isEmpty());
        QVERIFY(access(w).currentImage.isNull());
        QCOMPARE(field<QLabel>(w, "label_base")->text(), QStringLiteral("基本信息："));
    }

    // Mixes a single marker with a CSV run, so both ways into the set are covered.
    void keptMarkersRecordReadBack()
    {
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        generate();
        loadCsv(fixture("groundbatch.csv"));
        generate();
        // One marker from the single mode and three from the file, whose empty line adds none.
        QCOMPARE(setOf(w).images().size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY(setOf(w).images().wasReadBack(i));
        // The file dialog and the box for the empty line are expected here and are not examined.
        dialogs->seen.clear();
    }

    // The run goes on past values whose markers are refused; one summary at
    // the end, while the empty line keeps its own box.
    void csvRunSummarisesRefusedMarkers()
    {
        access(w).groundParam.encodeFormat = 7;   // 24x24 holds 30 digits, the caption does not
        loadCsv(fixture("longcaptions.csv"));
        generate();
        QCOMPARE(dialogs->seen.size(), 3);
        expectBox(1, QStringLiteral("信息"), QStringLiteral("没有输入文本\n码值：（第 3 行）"), QMessageBox::Information);
        const ModalDialogHelper::Seen &summary = dialogs->seen.at(2);
        QCOMPARE(summary.title, QStringLiteral("警告"));
        QCOMPARE(summary.icon, int(QMessageBox::Warning));
        const QStringList lines = summary.text.split(QLatin1Char('\n'));
        // A heading with the count and one line for each of the two refused values.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("2 个二维码读不出或文字显示不全，未加入二维码集："));
        QVERIFY2(lines[1].startsWith(QStringLiteral("123456789012345678901234567890：文字显示不全")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("22222222222222222222222222222222：")),
                 qPrintable(lines[2]));
        // The three short values are kept, in file order, although refused ones stand in the same
        // file.
        QCOMPARE(setOf(w).names(), (QStringList{"D1-W504-L504", "D2-W504-L504", "D3-W504-L504"}));
        QCOMPARE(decodeWithZxing(setOf(w).images().at(1)).bytes, QByteArray("2"));
    }

    // Thousands of refused markers are one box, not thousands.
    void manyRefusedMarkersOneBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // Writes 0AB0, 1000AB0, 2000AB0 and so on up to 299000AB0, so the values are all
        // different.
        for (int i = 0; i < 300; ++i)
            file.write(QByteArray::number(i * 1000) + "AB0\n");
        file.close();
        access(w).groundParam.encodeFormat = 13;   // 48x48 leaves the 42 mm circle
        loadCsv(path);
        // Has to be said before the run, since a progress dialog would appear while generate() is
        // still working.
        dialogs->leaveProgressDialogsAlone();
        generate();
        // A slow machine may show the run's progress too; the boxes are what count.
        QList<ModalDialogHelper::Seen> boxes;
        for (const ModalDialogHelper::Seen &seen : qAsConst(dialogs->seen)) {
            if (seen.className == QLatin1String("QMessageBox"))
                boxes << seen;
        }
        QCOMPARE(boxes.size(), 1);
        const QString text = boxes.at(0).text;
        QVERIFY2(text.startsWith(QStringLiteral("300 个二维码")), qPrintable(text));
        // The heading, the first five values and a closing line of dots. The count of 300 stands
        // in the heading, so nothing is lost by leaving the other 295 out.
        QCOMPARE(text.split(QLatin1Char('\n')).size(), 1 + 5 + 1);
        QVERIFY(text.contains(QStringLiteral("0AB0：二维码连同一个模块宽的静区超出大圆；码块尺寸最大可设为 22 mm")));
        QVERIFY(text.endsWith(QStringLiteral("……")));
        QVERIFY(setOf(w).images().isEmpty());
    }

    void csvBatchAddsInOrder()
    {
        loadCsv(fixture("groundbatch.csv"));
        // The path is kept in two places, the window's stored path and the line edit, and choosing
        // a file must set both.
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), fixture("groundbatch.csv"));
        QCOMPARE(field<QLineEdit>(w, "lineEditCSVPath")->text(), fixture("groundbatch.csv"));
        QCOMPARE(dialogs->seen.size(), 1);
        QCOMPARE(dialogs->seen.first().className, QStringLiteral("QFileDialog"));
        QCOMPARE(dialogs->seen.first().title, QStringLiteral("打开 CSV 文件"));

        // Only the stored path counts, not what is typed into the line edit.
        field<QLineEdit>(w, "lineEditCSVPath")->setText(fixture("header.csv"));
        // An entry already in the set shows that a run appends and does not replace. Its image may
        // be empty, as only its name and its place are looked at.
        setOf(w).append(QImage(), QStringLiteral("earlier"));
        generate();

        // The empty line is refused with its message and its line; the lines
        // after it still come.
        QCOMPARE(dialogs->seen.size(), 2);
        expectBox(1, QStringLiteral("信息"), QStringLiteral("没有输入文本\n码值：（第 3 行）"),
                  QMessageBox::Information);
        // The empty line stays in the working list as an empty value, although it gives no marker:
        // four values, three markers.
        const QStringList values{"0AB0", "1000AB0", "", "2000AB0"};
        QCOMPARE(access(w).workingCodes, values);
        const QStringList run = groundNames({"0AB0", "1000AB0", "2000AB0"});
        QCOMPARE(setOf(w).names(), QStringList{QStringLiteral("earlier")} + run);
        QCOMPARE(setOf(w).images().size(), 4);
        // Index 0 is the earlier entry, so index 2 is the second marker of the run.
        QCOMPARE(decodeWithZxing(setOf(w).images().at(2)).bytes, QByteArray("1000AB0"));
        QCOMPARE(access(w).currentImageName, run.last());

        // Read afresh and appended again.
        generate();
        // The set grows to 1 + 3 + 3 = 7 entries, while the working list is replaced and still
        // holds the four values of one reading.
        QCOMPARE(setOf(w).names(), QStringList{QStringLiteral("earlier")} + run + run);
        QCOMPARE(setOf(w).images().size(), 7);
        QCOMPARE(access(w).workingCodes, values);
    }

    void generateWithoutPathWarns()
    {
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        // Typed text is no choice of file. With no stored path the run must fail, and the
        // misleading text is wiped from the box.
        field<QLineEdit>(w, "lineEditCSVPath")->setText(fixture("header.csv"));
        generate();
        QCOMPARE(dialogs->seen.size(), 1);
        expectBox(0, QStringLiteral("警告"), QStringLiteral("打开csv文件失败!"),
                  QMessageBox::Warning);
        QVERIFY(field<QLineEdit>(w, "lineEditCSVPath")->text().isEmpty());
        QVERIFY(setOf(w).images().isEmpty());
    }

    void cancelledLoadForgetsPath()
    {
        loadCsv(fixture("header.csv"));
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), fixture("header.csv"));
        // Queues a cancel for the second file dialog, which the click opens.
        dialogs->cancel();
        field<QPushButton>(w, "pushButtonBulkPrint")->click();
        // Two file dialogs and the warning that follows the cancel.
        QCOMPARE(dialogs->seen.size(), 3);
        QCOMPARE(dialogs->seen.at(1).className, QStringLiteral("QFileDialog"));
        expectBox(2, QStringLiteral("警告"), QStringLiteral("打开csv文件失败!"),
                  QMessageBox::Warning);
        // Cancelling also drops the file chosen before, so the next press of generate warns again
        // instead of quietly using the old file.
        QVERIFY(access(w).chosenCsvFile(ModeTab::Ground).isEmpty());
        QVERIFY(field<QLineEdit>(w, "lineEditCSVPath")->text().isEmpty());

        generate();
        QCOMPARE(dialogs->seen.size(), 4);
        expectBox(3, QStringLiteral("警告"), QStringLiteral("打开csv文件失败!"),
                  QMessageBox::Warning);
        QVERIFY(setOf(w).images().isEmpty());
    }

    void unreadableStoredPathWarns()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("codes.csv"));
        // A copy is used because the test deletes the file.
        QVERIFY(QFile::copy(fixture("header.csv"), path));
        loadCsv(path);
        QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), path);
        // A leftover that must be gone after the failed reading, so that old values cannot be
        // taken for those of this file.
        access(w).workingCodes = QStringList{QStringLiteral("from an earlier run")};
        QVERIFY(QFile::remove(path));

        generate();
        QCOMPARE(dialogs->seen.size(), 2);
        expectBox(1, QStringLiteral("警告"), QStringLiteral("打开csv文件失败!"),
                  QMessageBox::Warning);
        // Below the described text, why, as the system says it.
        QCOMPARE(dialogs->seen.at(1).informative, QStringLiteral("No such file or directory"));
        QVERIFY(setOf(w).images().isEmpty());
        QVERIFY(access(w).workingCodes.isEmpty());
        // The path stays, so putting the file back and pressing again works.
        QCOMPARE(field<QLineEdit>(w, "lineEditCSVPath")->text(), path);
        QVERIFY(QFile::copy(fixture("header.csv"), path));
        generate();
        // The first line of the file, "code", becomes a marker like the others: headers are not
        // skipped.
        QCOMPARE(setOf(w).names(), groundNames({"code", "0AB0", "1000AB0"}));
    }

    void largeCsvAsksFirst()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("large.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // Values 0 to 1000, one a line, which makes 1001.
        for (int i = 0; i < 1001; ++i)
            file.write(QByteArray::number(i) + '\n');
        file.close();
        loadCsv(path);
        // Unlike a failed reading, a declined question must leave this list alone.
        access(w).workingCodes = QStringList{QStringLiteral("from an earlier run")};

        dialogs->pressMessageBoxButton(QMessageBox::No);
        generate();
        QCOMPARE(dialogs->seen.size(), 2);
        QCOMPARE(dialogs->seen.at(1).title, QStringLiteral("警告"));
        QCOMPARE(dialogs->seen.at(1).icon, int(QMessageBox::Warning));
        // The number is written the way the locale groups digits, for instance 1,001, so the
        // expected text is built with the same call.
        QVERIFY(dialogs->seen.at(1).text.contains(QLocale().toString(1001)));
        // Declined: nothing rendered, the former working list kept.
        QVERIFY(setOf(w).images().isEmpty());
        QCOMPARE(access(w).workingCodes, QStringList{QStringLiteral("from an earlier run")});
    }

    void noModeCheckedOnlyRefreshes()
    {
        chooseMode(w, ModeTab::Ground, ModeChoice::NoMode);
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        // Changed without the window being told. With no mode chosen, generate() still has to
        // bring the active record up to date, though it draws nothing.
        access(w).groundParam.encodeFormat = 5;
        generate();
        QCOMPARE(access(w).activeParam, access(w).groundParam);
        // Pressing generate with no way chosen is not silently ignored.
        QCOMPARE(dialogs->seen.size(), 1);
        QCOMPARE(dialogs->seen.first().title, QStringLiteral("信息"));
        QCOMPARE(dialogs->seen.first().text, QStringLiteral("请先选择一种生成方式"));
        QVERIFY(setOf(w).images().isEmpty());
    }

    void clearEmptiesSetAndPreview()
    {
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        generate();
        // Set by hand, as single mode does not fill it, to show that clearing empties the working
        // list too.
        access(w).workingCodes = QStringList{QStringLiteral("12")};
        // Kept for comparison: clearing removes the set and the preview but not the current image.
        const QImage newest = access(w).currentImage;
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：1 个"));

        // The operator is asked first; No keeps everything.
        dialogs->pressMessageBoxButton(QMessageBox::No);
        field<QPushButton>(w, "pushButtonClearDMCodeImages")->click();
        QCOMPARE(dialogs->seen.size(), 1);
        QCOMPARE(dialogs->seen.last().title, QStringLiteral("警告"));
        QCOMPARE(dialogs->seen.last().text, QStringLiteral("确定清除二维码集中的 1 个二维码吗？"));
        QCOMPARE(setOf(w).images().size(), 1);

        dialogs->pressMessageBoxButton(QMessageBox::Yes);
        field<QPushButton>(w, "pushButtonClearDMCodeImages")->click();
        QCOMPARE(dialogs->seen.size(), 2);
        QVERIFY(setOf(w).images().isEmpty());
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：0 个"));
        QVERIFY(setOf(w).names().isEmpty());
        QVERIFY(access(w).workingCodes.isEmpty());
        // The label ends up with neither picture nor text; the caption it had on opening does not
        // return.
        QVERIFY(field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(field<QLabel>(w, "label")->text().isEmpty());
        QCOMPARE(access(w).currentImage, newest);
        QCOMPARE(field<QLabel>(w, "label_base")->text(), QStringLiteral("基本信息："));

        // An empty set is cleared without a question.
        field<QPushButton>(w, "pushButtonClearDMCodeImages")->click();
        QCOMPARE(dialogs->seen.size(), 2);
    }

    // The second entry gives a name without a suffix, so the saved file must be rack.csv.
    void templateSaveReadsBack_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ground") << 0 << "cLinkButDownTemplateCSV" << "ground.csv"
                                << groundTemplateCodes();
        QTest::newRow("rack, suffix added") << 1 << "cLinkButDownTemplateCSVRack" << "rack"
                                            << rackTemplateCodes();
    }
    void templateSaveReadsBack()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, fileName);
        QFETCH(QStringList, codes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(tab);
        // The template buttons sit with the CSV modes. Choosing that mode on both tabs makes
        // either entry's button usable.
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        chooseMode(w, ModeTab::Rack, ModeChoice::Csv);
        dialogs->enqueue(typeFileName(dir.filePath(fileName)));
        auto *link = w->findChild<QAbstractButton *>(button);
        // The name comes from the table as text, so a renamed button shows up here as a failed
        // check and not as a crash on the click.
        QVERIFY(link);
        link->click();
        QCOMPARE(dialogs->seen.size(), 2);
        QCOMPARE(dialogs->seen.first().className, QStringLiteral("QFileDialog"));
        expectBox(1, QStringLiteral("信息"), QStringLiteral("模板文件已保存"),
                  QMessageBox::Information);
        // The path the file should have got: ground.csv stays as it is, while rack becomes
        // rack.csv.
        const QString written = dir.filePath(fileName.endsWith(QLatin1String(".csv"))
                                                 ? fileName : fileName + QStringLiteral(".csv"));
        QStringList read;
        // Reading with the program's own CSV reader proves that a saved template can be loaded
        // again with nothing added or lost.
        QCOMPARE(CsvCodeReader::read(written, read).status, CsvCodeReader::Status::Read);
        QCOMPARE(read, codes);

        // And the CSV mode turns the template into markers of those values.
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        loadCsv(written);
        generate();
        QCOMPARE(setOf(w).names(), groundNames(codes));
    }

    void templateSaveCancelledWritesNothing()
    {
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        dialogs->cancel();
        field<QCommandLinkButton>(w, "cLinkButDownTemplateCSV")->click();
        // Nothing but the file dialog was shown: cancelling brings neither the message that the
        // template was saved nor a warning.
        QCOMPARE(dialogs->seen.size(), 1);
        QCOMPARE(dialogs->seen.first().className, QStringLiteral("QFileDialog"));
    }
};

QIRA_TEST_MAIN(TestGroundModes)
#include "tst_groundmodes.moc"
