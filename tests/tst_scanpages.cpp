// SPDX-License-Identifier: Apache-2.0
// The pages of a check's scan files, as the command line and the window
// read them: counted once, numbered, each read on whichever thread asks;
// files that cannot be checked refused by name. And the report's save:
// the report first, then each page that was read, annotated.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtConcurrent>

#include "core/verify/printcheck.h"
#include "core/verify/printchecksave.h"
#include "scanfixtures.h"
#include "core/verify/scanpages.h"
#include "core/verify/scanstructure.h"
#include "core/workprogress.h"

namespace {

// A page told apart from the others by its grey.
QImage flat(int grey)
{
    QImage image(40, 30, QImage::Format_Grayscale8);
    image.fill(grey);
    return image;
}

TiffFrame frameOf(int grey)
{
    TiffFrame f;
    f.grey = flat(grey);
    f.x = f.y = 300;
    f.unit = 2;
    return f;
}

// A PDF whose first page shows a 40 x 30 image and whose second shows none.
QByteArray pdfWithAnEmptyPage()
{
    const QImage grey = flat(90);
    const QByteArray image = pdfStream("/Type /XObject /Subtype /Image /Width 40 /Height 30"
                                       " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                       imageSamples(grey));
    PdfPageSpec drawn;
    drawn.content = "q 9.6 0 0 7.2 10 10 cm /Im0 Do Q";
    drawn.resources = "/XObject << /Im0 3 0 R >>";
    PdfPageSpec empty;
    empty.content = "0 0 m 10 10 l S";
    return pdfFile({image}, {drawn, empty});
}

int greyOf(const QImage &image)
{
    return image.isNull() ? -1 : image.pixelColor(image.width() / 2, image.height() / 2).red();
}

} // namespace

class TestScanPages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Pages in the order of the files, numbered within files of pages.
    void pagesNumberedInFileOrder()
    {
        const QString tiff = write("frames.tif", tiffFile({frameOf(10), frameOf(20), frameOf(30)}));
        const QString png = write("single.png", pngWithPhys(flat(40), 11811, 11811, 1));
        ScanPages pages;
        QVector<ScanPages::Refusal> refusals;
        QVERIFY(pages.open({png, tiff}, &refusals));
        QVERIFY(refusals.isEmpty());
        QCOMPARE(pages.size(), 4);
        const int numbers[] = {0, 1, 2, 3};
        const int indices[] = {0, 0, 1, 2};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pages.page(i).file, i == 0 ? png : tiff);
            QCOMPARE(pages.page(i).number, numbers[i]);
            QCOMPARE(pages.page(i).index, indices[i]);
        }
    }

    // Every page read once, all at the same time: each is its own.
    void pagesReadOnAnyThread()
    {
        QVector<TiffFrame> frames;
        for (int i = 0; i < 8; ++i)
            frames << frameOf(20 * i + 10);
        const QString tiff = write("eight.tif", tiffFile(frames));
        ScanPages pages;
        QVector<ScanPages::Refusal> refusals;
        QVERIFY(pages.open({tiff}, &refusals));
        QCOMPARE(pages.size(), 8);
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QVector<QFuture<int>> reads;
        for (int i = 0; i < pages.size(); ++i)
            reads << QtConcurrent::run(&pool, [&pages, i] {
                QString error;
                return greyOf(pages.read(i, &error).image);
            });
        for (int i = 0; i < reads.size(); ++i)
            QCOMPARE(reads[i].result(), 20 * i + 10);
        // And once more, on its own, after the check.
        QString error;
        QCOMPARE(greyOf(ScanPages::readAgain(pages.page(5), &error).image), 110);
    }

    // A file that cannot be checked is named with its reason, the others
    // still counted.
    void unreadableFilesRefusedByName()
    {
        const QString png = write("good.png", pngWithPhys(flat(40), 11811, 11811, 1));
        const QString text = write("notes.txt", "not a scan\n");
        const QString gone = dir.filePath("gone.png");
        ScanPages pages;
        QVector<ScanPages::Refusal> refusals;
        QVERIFY(!pages.open({text, png, gone}, &refusals));
        QCOMPARE(refusals.size(), 2);
        QCOMPARE(refusals.at(0).file, text);
        QCOMPARE(refusals.at(1).file, gone);
        for (const ScanPages::Refusal &r : refusals)
            QVERIFY(!r.reason.isEmpty());
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.page(0).file, png);
    }

    // A page without an image has findings that say why, and its number.
    void pageWithoutImageChecksAsUnreadable()
    {
        const QString pdf = write("two.pdf", pdfWithAnEmptyPage());
        ScanPages pages;
        QVector<ScanPages::Refusal> refusals;
        QVERIFY(pages.open({pdf}, &refusals));
        QCOMPARE(pages.size(), 2);
        const PrintCheck check{ExpectedSet(), PrintCheckOptions()};
        QImage grey;
        const ImageFindings drawn = pages.check(check, 0, &grey);
        QCOMPARE(drawn.page, 1);
        QCOMPARE(greyOf(grey), 90);
        grey = QImage();
        const ImageFindings empty = pages.check(check, 1, &grey);
        QVERIFY(grey.isNull());
        QCOMPARE(empty.file, pdf);
        QCOMPARE(empty.page, 2);
        QCOMPARE(empty.problems.size(), 1);
        QVERIFY(!empty.problems.first().isEmpty());
        QVERIFY(empty.markers.isEmpty());
    }

    // After the check: a file none of whose pages gave an image counts as
    // unreadable, as one that did not open; a damaged page that still shows
    // something is checked and fails with the damage.
    void filesThatGaveNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("damaged");      // a page's problems name the damage
        QTest::addColumn<bool>("unreadable");   // listed by unreadable()
        const QByteArray jpeg = jpegWithDensity(greyPattern(400, 300), 1, 300, 300);
        QTest::newRow("a whole JPEG") << jpeg << "jpg" << false << false;
        QTest::newRow("a JPEG 8 % short") << jpeg.left(jpeg.size() * 92 / 100) << "jpg" << true
                                          << false;
        QTest::newRow("a PDF of one page without image") << pdfFile({}, {PdfPageSpec()}) << "pdf"
                                                         << false << true;
        QTest::newRow("a PDF with one page without image") << pdfWithAnEmptyPage() << "pdf"
                                                           << false << false;
        const QByteArray samples = imageSamples(flat(90));
        PdfPageSpec cut;
        cut.content = "q 9.6 0 0 7.2 10 10 cm /Im0 Do Q";
        cut.resources = "/XObject << /Im0 3 0 R >>";
        QTest::newRow("a PDF whose only image is cut short")
            << pdfFile({pdfStream("/Type /XObject /Subtype /Image /Width 40 /Height 30"
                                  " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                  samples.left(samples.size() / 2))},
                       {cut})
            << "pdf" << true << true;
    }

    void filesThatGaveNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, suffix);
        QFETCH(bool, damaged);
        QFETCH(bool, unreadable);
        const QString path = write(QStringLiteral("scan.") + suffix, bytes);
        ScanPages pages;
        QVector<ScanPages::Refusal> refusals;
        QVERIFY(pages.open({path}, &refusals));
        const PrintCheck check{ExpectedSet(), PrintCheckOptions()};
        QStringList problems;
        for (int i = 0; i < pages.size(); ++i)
            problems += pages.check(check, i).problems;
        const QString lead = ScanStructure::damaged(QString());
        QCOMPARE(problems.filter(lead).isEmpty(), !damaged);
        const QVector<ScanPages::Refusal> unread = pages.unreadable();
        QCOMPARE(unread.size(), unreadable ? 1 : 0);
        if (unreadable) {
            QCOMPARE(unread.first().file, path);
            QVERIFY(!unread.first().reason.isEmpty());
        }
    }

    // The report, then a file per page read: never over an earlier one,
    // none for a page that could not be read, none after a cancel.
    void reportSavedWithItsPages_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("saved twice") << false
                                     << QStringList{"print-check_S.json", "two-p1-check.png"}
                                     << QStringList{"print-check_S-2.json", "two-p1-check-2.png"};
        QTest::newRow("cancelled") << true << QStringList{"print-check_S.json"}
                                   << QStringList{"print-check_S-2.json"};
    }
    void reportSavedWithItsPages()
    {
        QFETCH(bool, cancelled);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        const QString pdf = write("two.pdf", pdfWithAnEmptyPage());
        ScanPages pages;
        QVector<ScanPages::Refusal> refusals;
        QVERIFY(pages.open({pdf}, &refusals));
        const PrintCheck check{ExpectedSet(), PrintCheckOptions()};
        const PrintCheckReport report = check.report({pages.check(check, 0), pages.check(check, 1)});
        const QVector<ScanPages::Page> both{pages.page(0), pages.page(1)};

        QTemporaryDir out;
        for (const QStringList &expected : {first, second}) {
            WorkProgress progress;
            if (cancelled)
                progress.cancel();
            const SaveReport saved = PrintCheckSave::save(report, both, out.path(), "S", &progress);
            QVERIFY2(saved.ok(), qPrintable(saved.firstFailure));
            QCOMPARE(saved.cancelled, cancelled);
            QStringList names;
            for (const QString &path : saved.writtenPaths)
                names << QFileInfo(path).fileName();
            QCOMPARE(names, expected);
            for (const QString &path : saved.writtenPaths)
                QVERIFY(QFileInfo::exists(path));
        }
        QFile json(out.filePath("print-check_S.json"));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(json.readAll()).object().value("verdict").toString(),
                 QStringLiteral("fail"));
        if (!cancelled)
            QCOMPARE(QImage(out.filePath("two-p1-check.png")).size(), QSize(40, 30));
    }

    void saveIntoAMissingDirectoryFails()
    {
        const SaveReport saved = PrintCheckSave::save(PrintCheckReport(), {}, dir.filePath("no/such"), "S");
        QVERIFY(!saved.ok());
        QCOMPARE(saved.written, 0);
    }
};

QIRA_TEST_MAIN(TestScanPages)
#include "tst_scanpages.moc"
