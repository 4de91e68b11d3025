#include "testmain.h"
#include "widgetstate.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "modaldialoghelper.h"

namespace {

const QString info = QStringLiteral("信息");
const QString nothingToSave = QStringLiteral("请输入二维码信息进行生成后再保存");
const QString saved = QStringLiteral("保存成功");

QString describe(const QList<ModalDialogHelper::Seen> &seen)
{
    QStringList parts;
    for (const auto &s : seen)
        parts << QString("%1[%2|%3]").arg(s.className, s.title, s.text);
    return parts.join(", ");
}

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
    w.currentImage = image;
    w.currentImageName = name;
    w.codeImages.append(image);
    w.codeImageNames.append(name);
}

void tick(Widget &w, bool png, bool pdf, bool svg)
{
    w.ui->checkBoxSavePNGImg->setChecked(png);
    w.ui->checkBoxSavePDFImg->setChecked(pdf);
    w.ui->checkBoxSaveSVGImg->setChecked(svg);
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
        w.ui->pushButtonSaveDMCodeImages->click();
        QVERIFY2(helper.pending() == 0, qPrintable(describe(helper.seen)));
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
        w.ui->pushButtonClearDMCodeImages->click();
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
        QCOMPARE(helper.seen.at(1).text, saved);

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
            QVERIFY(samePixels(QImage(tmp.filePath(pngs.at(i))), w.codeImages.at(i)));
        }
        if (pdf) {
            QVERIFY2(QRegularExpression(R"(^m_\d{4}-\d\d-\d\d-\d{6}\.pdf$)").match(pdfs.first()).hasMatch(),
                     qPrintable(pdfs.first()));
            QCOMPARE(pdfPageCount(tmp.filePath(pdfs.first())), 3);
        }
        QCOMPARE(w.codeImages.size(), 3);  // saving leaves the set as it was
    }

    // Ten codes sharing their first eight characters give one name; every
    // marker still gets its own file, and a second save adds ten more.
    void sameNamesNeverReplaceEachOther()
    {
        QTemporaryDir tmp;
        Widget w;
        tick(w, true, true, true);
        for (int i = 0; i < 10; ++i)
            addToSet(w, "D1000AB20-W504-L504", i);

        for (int round = 1; round <= 2; ++round) {
            ModalDialogHelper helper;
            chooseDirectory(helper, tmp.path());
            helper.acceptMessageBox();
            save(w, helper);
            QCOMPARE(helper.seen.value(1).text, saved);
            QCOMPARE(files(tmp.path(), "*.png").size(), 10 * round);
            QCOMPARE(files(tmp.path(), "*.svg").size(), 10 * round);
            QCOMPARE(files(tmp.path(), "*.pdf").size(), round);
        }
        // Each marker's own picture, whatever suffix its file got.
        QSet<QRgb> colours;
        for (const QString &png : files(tmp.path(), "*.png"))
            colours.insert(QImage(tmp.filePath(png)).pixel(60, 60));
        QCOMPARE(colours.size(), 10);
    }

    void unsafeNamesStayInsideTheDirectory()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir("out"));
        const QString dir = tmp.filePath("out");
        Widget w;
        tick(w, true, false, true);
        addToSet(w, "D../../x-W504-L504", 0);
        addToSet(w, "Da:b*c?\"<>|\t-W504-L504", 1);

        ModalDialogHelper helper;
        chooseDirectory(helper, dir);
        helper.acceptMessageBox();
        save(w, helper);
        QCOMPARE(helper.seen.value(1).text, saved);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
        const QStringList written = QDir(dir).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written.size(), 4);
        for (const QString &file : written)
            QVERIFY2(file.startsWith("D.._.._x-W504-L504-") || file.startsWith("Da_b_c______-W504-L504-"),
                     qPrintable(file));
    }

    // The directory is chosen, then replaced by a regular file before the
    // writing starts: nothing can be created there, even by root.
    void unwritableDirectoryIsReportedWithCount()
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
        const QString expected = QString("3 个文件未能写入，其余 0 个文件已写入。\n第一个未写入的文件：%1//A-")
                                     .arg(dir);
        QVERIFY2(message.text.startsWith(expected), qPrintable(message.text));
    }
};

QIRA_TEST_MAIN(TestSaveFlow)
#include "tst_saveflow.moc"
