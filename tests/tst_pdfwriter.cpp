// SPDX-License-Identifier: Apache-2.0
// The PDF written front to back: objects numbered ahead and written later,
// pages listed in order however many there are (the page tree and the
// cross-reference table go out in pieces), and refusals of what would make
// the document unreadable.
#include "testmain.h"
#include "testfiles.h"

#include <QBuffer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/output/markerpdf.h"
#include "pdfpages.h"
#include "core/output/pdfwriter.h"

namespace {

QByteArray page(int contents)
{
    return "<< /Type /Page /Parent " + QByteArray::number(PdfWriter::pageTreeObject)
        + " 0 R /MediaBox [ 0 0 10 10 ] /Contents " + QByteArray::number(contents) + " 0 R >>";
}

} // namespace

class TestPdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("qpdf").isEmpty(), "qpdf is needed");
    }

    // Ten thousand pages, each drawing its own content written after the
    // page that refers to it: the file checks clean and has the pages in
    // the order they were numbered.
    void manyPagesInOrder()
    {
        constexpr int count = 10000;
        QTemporaryDir tmp;
        const QString path = tmp.filePath("pages.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        PdfWriter pdf(&file);
        QVERIFY(pdf.begin("<< /Title (pages) >>", nullptr));
        for (int i = 0; i < count; ++i) {
            const int p = pdf.reservePage();
            const int contents = pdf.reserve();
            QVERIFY(pdf.object(p, page(contents), nullptr));
            QVERIFY(pdf.stream(contents, QByteArray(), "% page " + QByteArray::number(i), nullptr));
        }
        QCOMPARE(pdf.pages(), count);
        QVERIFY(pdf.finish(nullptr));
        QCOMPARE(pdf.bytesWritten(), file.size());
        QString error;
        QCOMPARE(MarkerPdf::pageCount(&file, &error), count);
        file.close();

        const ProgramRun check = runProgram("qpdf", {"--check", path});
        QVERIFY2(check.exitCode == 0 && check.out.contains("No syntax or stream encoding errors"),
                 qPrintable(check.out.left(2000)));
        const QList<PdfPage> pages = readPdfPages(path);
        QCOMPARE(pages.size(), count);
        for (int i : {0, 1, 4567, count - 1})
            QCOMPARE(pages.at(i).content, "% page " + QByteArray::number(i));
    }

    // Each refused call leaves the writer as it was: the document can still
    // be completed.
    void refusesWhatWouldBreakTheDocument()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        PdfWriter pdf(&buffer);
        QString error;
        QVERIFY(!pdf.object(1, "<< >>", &error));
        QVERIFY2(error.contains("not begun"), qPrintable(error));
        QVERIFY(!pdf.finish(&error));
        QCOMPARE(buffer.size(), 0);

        QVERIFY(pdf.begin("<< >>", nullptr));
        QVERIFY(!pdf.begin("<< >>", &error));
        const int p = pdf.reservePage();
        const int contents = pdf.reserve();
        QVERIFY(pdf.object(p, page(contents), nullptr));
        const qint64 written = pdf.bytesWritten();
        // Twice, never reserved, the page tree (written at finish), none.
        for (const int number : {p, contents + 1, int(PdfWriter::pageTreeObject), 0}) {
            QVERIFY(!pdf.object(number, "<< >>", &error));
            QVERIFY2(error.contains(QStringLiteral("object %1").arg(number)), qPrintable(error));
        }
        // The page's content is reserved but not written yet.
        QVERIFY(!pdf.finish(&error));
        QVERIFY2(error.contains(QStringLiteral("object %1 was never written").arg(contents)), qPrintable(error));
        QCOMPARE(pdf.bytesWritten(), written);

        QVERIFY(pdf.stream(contents, QByteArray(), "0 0 m 10 10 l S", nullptr));
        QVERIFY(pdf.finish(&error));
        QVERIFY(!pdf.ready(&error));
        QVERIFY2(error.contains("already finished"), qPrintable(error));
        QCOMPARE(MarkerPdf::pageCount(&buffer), 1);
    }
};

QIRA_TEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
