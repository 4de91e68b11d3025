// SPDX-License-Identifier: Apache-2.0
// Large runs through the window: batches render on the thread pool yet come
// out as one by one, long runs and long saves show their progress and stop
// on Cancel, keeping what was finished.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include "core/png/markerpng.h"
#include "core/render/markerrenderer.h"
#include "modaldialoghelper.h"
#include "pdfpages.h"

namespace {

const QString info = QStringLiteral("信息");

QString fixture(const char *name)
{
    return QStringLiteral(QIRA_TEST_DATA_DIR "/largeruns/") + QLatin1String(name);
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Once the progress dialog has counted `after` items, presses its Cancel
// button as an operator would; records what the dialog said.
ModalDialogHelper::Answer cancelProgressAfter(int after, QString *label)
{
    return [after, label](QWidget *modal) {
        auto *dialog = qobject_cast<QProgressDialog *>(modal);
        if (!dialog) {
            qWarning("expected a progress dialog, got %s", modal->metaObject()->className());
            modal->close();
            return;
        }
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [dialog, after, label] {
            if (dialog->value() < after)
                return;
            *label = dialog->labelText();
            if (auto *button = dialog->findChild<QPushButton *>())
                button->click();
        });
        poll->start(5);
    };
}

// The window's runs on one thread for a while, as on a small machine: long
// enough for their progress to show and be cancelled.
struct OneThread
{
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    OneThread() { QThreadPool::globalInstance()->setMaxThreadCount(1); }
    ~OneThread() { QThreadPool::globalInstance()->setMaxThreadCount(before); }
};

void chooseDirectory(ModalDialogHelper &helper, const QString &dir)
{
    helper.enqueue([dir](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->setDirectory(dir);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QStringList gridCodes(int xCount, int yCount)
{
    QStringList codes;
    for (int x = 0; x < xCount; ++x)
        for (int y = 0; y < yCount; ++y)
            codes << QStringLiteral("%1AB%2").arg(x * 1000).arg(y * 1000);
    return codes;
}

} // namespace

class TestLargeRuns : public WindowTestCase
{
    Q_OBJECT

private:

    void setGrid(int xCount, int yCount)
    {
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Step);
        field<QSpinBox>(w, "spinBox_Down_X_Start")->setValue(0);
        field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(xCount);
        field<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(1000);
        field<QSpinBox>(w, "spinBox_Down_Y_Start")->setValue(0);
        field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(yCount);
        field<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(1000);
        field<QComboBox>(w, "comboBoxLChar")->setCurrentText(QStringLiteral("A"));
        field<QComboBox>(w, "comboBoxRChar")->setCurrentText(QStringLiteral("B"));
    }

    // A set of `count` markers, packed once and repeated, without a run.
    void fillSet(int count)
    {
        const QStringList codes{"0AB0", "1000AB0", "0AB1000"};
        QList<MarkerImageList::Entry> packed;
        QStringList names;
        for (const QString &code : codes) {
            const MarkerResult r = renderMarker(code, CodeParam::groundDefaults());
            packed << MarkerImageList::pack(r.image);
            names << r.name;
        }
        for (int i = 0; i < count; ++i) {
            setOf(w).append(packed.at(i % 3), names.at(i % 3));
        }
        access(w).currentImage = setOf(w).images().last();
    }

private slots:
    void init()
    {
        // A known pace: the dialogs below must have time to show.
        QThreadPool::globalInstance()->setMaxThreadCount(4);
        openWindow();
    }
    void cleanup()
    {
        closeWindow();
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    }

    // A few dozen values with refusals: the set, the names, the boxes in run
    // order, the preview and the newest marker are those of one by one.
    void batchComesOutAsOneByOne()
    {
        ModalDialogHelper helper;
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        helper.chooseFile(fixture("mixed.csv"));
        field<QPushButton>(w, "pushButtonBulkPrint")->click();
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);

        const QStringList codes = access(w).workingCodes;
        QCOMPARE(codes.size(), 36);
        QStringList refusals;
        QStringList names;
        QList<QImage> markers;
        MarkerResult last;
        for (const QString &code : codes) {
            const MarkerResult r = renderMarker(code, CodeParam::groundDefaults());
            if (r.status == MarkerStatus::EmptyText)
                refusals << QStringLiteral("没有输入文本");
            else if (r.status == MarkerStatus::OverCapacity)
                refusals << QStringLiteral("超字节无法创建");
            if (!r.ok())
                continue;
            names << r.name;
            markers << r.image;
            last = r;
        }
        QCOMPARE(refusals.size(), 4);
        QCOMPARE(helper.seen.size(), 1 + refusals.size());
        for (int i = 0; i < refusals.size(); ++i) {
            QCOMPARE(helper.seen.at(1 + i).className, QStringLiteral("QMessageBox"));
            QCOMPARE(helper.seen.at(1 + i).title, info);
            // The described text, then the value and its CSV line.
            QCOMPARE(helper.seen.at(1 + i).text.section(QLatin1Char('\n'), 0, 0), refusals.at(i));
            QVERIFY2(helper.seen.at(1 + i).text.section(QLatin1Char('\n'), 1).contains(QStringLiteral("行）")),
                     qPrintable(helper.seen.at(1 + i).text));
        }
        QCOMPARE(setOf(w).names(), names);
        QCOMPARE(setOf(w).images().size(), markers.size());
        for (int i = 0; i < markers.size(); ++i)
            QVERIFY2(setOf(w).images().at(i) == markers.at(i), qPrintable(names.at(i)));
        QCOMPARE(access(w).currentImageName, last.name);
        QCOMPARE(access(w).currentImage, last.image);
        const QString details = field<QLabel>(w, "label_base")->text();
        QCOMPARE(details.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("基本信息：宽度 504 高度 504 字节 %1 内容 %2..")
                     .arg(last.estimate).arg(codes.last().left(8)));
        // Under it, how much of the file the run took.
        QVERIFY2(details.section(QLatin1Char('\n'), 1).startsWith(
                     QStringLiteral("CSV：读取 %1 个码值，加入 %2 个").arg(codes.size()).arg(markers.size())),
                 qPrintable(details));
        QVERIFY(!field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull());
    }

    void cancelledGenerationKeepsTheMarkersMade()
    {
        setGrid(50, 60);   // 3,000 markers: asked first, then long enough to show progress
        const OneThread slow;
        ModalDialogHelper helper;
        helper.pressMessageBoxButton(QMessageBox::Yes);
        QString label;
        helper.enqueue(cancelProgressAfter(40, &label));
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);

        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).className, QStringLiteral("QProgressDialog"));
        QVERIFY2(label.startsWith(QStringLiteral("正在生成二维码：")) && label.endsWith(QStringLiteral(" / 3000")),
                 qPrintable(label));
        const int kept = setOf(w).images().size();
        QVERIFY2(kept >= 40 && kept < 3000, qPrintable(QString::number(kept)));
        // The first values of the run, in order, and nothing after them.
        const QStringList codes = gridCodes(50, 60);
        QCOMPARE(access(w).workingCodes, codes);
        QCOMPARE(setOf(w).names().size(), kept);
        QCOMPARE(setOf(w).names().last(), markerFileName(codes.at(kept - 1), 504, 504));
        QCOMPARE(access(w).currentImageName, setOf(w).names().last());
        const MarkerResult newest = renderMarker(codes.at(kept - 1), CodeParam::groundDefaults());
        QCOMPARE(setOf(w).images().last(), newest.image);
        QCOMPARE(access(w).currentImage, newest.image);
        QVERIFY(field<QLabel>(w, "label_base")->text().contains(codes.at(kept - 1).left(8)));

        // The set goes on growing from there.
        setGrid(1, 2);
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        QCOMPARE(setOf(w).images().size(), kept + 2);
    }

    void cancelledSaveKeepsTheFilesWritten_data()
    {
        QTest::addColumn<bool>("perMarker");
        QTest::addColumn<QString>("during");
        QTest::newRow("during the PNG and SVG files") << true << "正在保存 PNG / SVG 文件：";
        QTest::newRow("during the PDF") << false << "正在保存 PDF：";
    }
    void cancelledSaveKeepsTheFilesWritten()
    {
        QFETCH(bool, perMarker);
        QFETCH(QString, during);
        // Long enough for the progress to show and be cancelled on a busy
        // machine too: the files are written at thousands a second, the PDF
        // at disk speed.
        const int count = perMarker ? 15000 : 100000;
        const OneThread slow;
        fillSet(count);
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(perMarker);
        field<QCheckBox>(w, "checkBoxSaveSVGImg")->setChecked(perMarker);
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(true);
        QTemporaryDir tmp;
        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        QString label;
        helper.enqueue(cancelProgressAfter(30, &label));
        helper.acceptMessageBox();
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        settle(w);

        QCOMPARE(helper.seen.size(), 3);
        QCOMPARE(helper.seen.at(1).className, QStringLiteral("QProgressDialog"));
        QVERIFY2(label.startsWith(during) && label.contains(QStringLiteral(" / %1").arg(count)),
                 qPrintable(label));
        const QStringList files = entries(tmp.path());
        QCOMPARE(helper.seen.last().className, QStringLiteral("QMessageBox"));
        QCOMPARE(helper.seen.last().title, info);
        QCOMPARE(helper.seen.last().text,
                 QStringLiteral("保存已取消，已写入的 %1 个文件保留在目录中。").arg(files.size()));
        // Some files, never the PDF nor its chunks; each kept file complete.
        QVERIFY(files.size() < 2 * count);
        QVERIFY2(perMarker ? files.size() >= 30 : files.isEmpty(), qPrintable(files.join(" ")));
        QVERIFY(files.filter(QStringLiteral(".pdf")).isEmpty());
        for (const QString &file : files) {
            QVERIFY2(QFileInfo(tmp.filePath(file)).size() > 0, qPrintable(file));
            if (file.endsWith(QStringLiteral(".png")) && file.startsWith(setOf(w).names().at(1) + "-"))
                QVERIFY(QImage(tmp.filePath(file)).convertToFormat(QImage::Format_Grayscale8) == setOf(w).images().at(1));
        }
        QCOMPARE(setOf(w).images().size(), count);   // saving leaves the set alone
    }

    // Saved files show the marker a fresh render gives; PNGs of grey markers
    // are written greyscale. The PDF holds the pages one printer would make.
    void savedFilesMatchAFreshRender()
    {
        setGrid(2, 3);
        ModalDialogHelper helper;
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(true);
        QTemporaryDir tmp;
        chooseDirectory(helper, tmp.path());
        helper.acceptMessageBox();
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        settle(w);
        QCOMPARE(helper.seen.last().text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("保存成功"));

        const QStringList codes = gridCodes(2, 3);
        const QStringList pngs = QDir(tmp.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(pngs.size(), 6);
        QList<QImage> fresh;
        QList<QByteArray> freshPng;
        MarkerRenderer renderer(CodeParam::groundDefaults());
        for (const QString &code : codes) {
            fresh << renderer.render(code).image.copy();
            freshPng << renderer.png();
        }
        for (int i = 0; i < codes.size(); ++i) {
            const QString name = markerFileName(codes.at(i), 504, 504);
            const QStringList matching = pngs.filter(QRegularExpression("^" + QRegularExpression::escape(name) + "-"));
            QCOMPARE(matching.size(), 1);
            const QImage png(tmp.filePath(matching.first()));
            QCOMPARE(png.format(), QImage::Format_Grayscale8);
            QVERIFY(png == fresh.at(i));
        }

        const QStringList pdfs = QDir(tmp.path()).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        // Page i holds marker i's PNG image data as it is.
        const QList<PdfPage> pages = readPdfPages(tmp.filePath(pdfs.first()));
        QCOMPARE(pages.size(), 6);
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).images.size(), 1);
            QVERIFY(pages.at(i).images.first() == MarkerPng::imageData(freshPng.at(i)));
        }
    }

    // Closing the window ends the event loop and destroys the window; a run
    // at work then stops, its workers are waited for and nothing crashes.
    void closingDuringAGenerationRunStopsIt()
    {
        setGrid(100, 30);
        ModalDialogHelper helper;
        helper.pressMessageBoxButton(QMessageBox::Yes);   // the large-run question
        helper.enqueue([](QWidget *) {});                 // the progress dialog stays up
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QVERIFY(w->runInProgress());
        QTRY_VERIFY(setOf(w).images().size() >= 20);
        delete w;
        w = nullptr;
        QTest::qWait(50);   // anything still posted by the run would land now
    }

    void closingDuringASaveLeavesOnlyCompleteFiles()
    {
        fillSet(6000);
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSaveSVGImg")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(true);
        QTemporaryDir tmp;
        ModalDialogHelper helper;
        chooseDirectory(helper, tmp.path());
        helper.enqueue([](QWidget *) {});
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        QVERIFY(w->runInProgress());
        QTRY_VERIFY(entries(tmp.path()).filter(QStringLiteral(".png")).size() >= 20);
        const QImage marker = setOf(w).images().at(0);
        const QString stem = setOf(w).names().at(0) + QLatin1Char('-');
        delete w;
        w = nullptr;

        const QStringList files = entries(tmp.path());
        QVERIFY(files.size() < 2 * 6000);   // it stopped part way
        for (const QString &file : files) {
            QVERIFY2(QFileInfo(tmp.filePath(file)).size() > 0, qPrintable(file));
            if (file.endsWith(QStringLiteral(".png")) && file.startsWith(stem))
                QVERIFY(QImage(tmp.filePath(file)).convertToFormat(QImage::Format_Grayscale8) == marker);
        }
    }
};

QIRA_TEST_MAIN(TestLargeRuns)
#include "tst_largeruns.moc"
