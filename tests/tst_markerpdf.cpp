// The PDF made in parallel chunks and joined: the same pages, page for page,
// as one printer drawing every marker gives.
#include "testmain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>

#include "markerimagelist.h"
#include "markerpdf.h"
#include "markerrenderer.h"
#include "pdfpages.h"
#include "workprogress.h"

namespace {

QString pdfinfo(const QString &path)
{
    QProcess p;
    p.start("pdfinfo", {"-f", "1", "-l", "1000", path});
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class TestMarkerPdf : public QObject
{
    Q_OBJECT

private slots:
    void chunkedDocumentHasTheSinglePrinterPages()
    {
        QList<QImage> markers;
        MarkerImageList set;
        for (int i = 0; i < 40; ++i) {
            markers << renderMarker(QStringLiteral("%1AB%2").arg(i * 1000).arg(i), CodeParam::groundDefaults()).image;
            set.append(markers.last());
        }
        QTemporaryDir tmp;
        const QString single = tmp.filePath("single.pdf");
        QString error;
        QVERIFY2(MarkerPdf::writePages([&](int i) { return markers.at(i); }, 0, markers.size(),
                                       single, &error),
                 qPrintable(error));

        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QCOMPARE(MarkerPdf::chunkPages(40, 4), 16);   // three chunks: 16, 16, 8 pages
        const QString joined = tmp.filePath("joined.pdf");
        WorkProgress progress;
        QVERIFY2(MarkerPdf::writeDocument([&](int i) { return set.at(i, QImage::Format_RGB32); },
                                          set.size(), joined, &error, &progress, &pool),
                 qPrintable(error));
        QCOMPARE(progress.done.load(), 40);

        const QList<PdfPage> a = readPdfPages(single);
        const QList<PdfPage> b = readPdfPages(joined);
        QCOMPARE(b.size(), 40);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b.at(i).images.size(), 1);
            QVERIFY2(a.at(i).images == b.at(i).images, qPrintable(QString("page %1").arg(i + 1)));
            QCOMPARE(b.at(i).content, a.at(i).content);
            QCOMPARE(b.at(i).mediaBox, a.at(i).mediaBox);
        }
        // Every page 60 mm, and the chunk files are gone.
        QCOMPARE(pdfinfo(joined).count(QRegularExpression(R"(Page\s+\d+\s+size:\s+170 x 170 pts)")), 40);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"joined.pdf", "single.pdf"}));
    }

    void cancelledDocumentStopsAndCleansUp()
    {
        QTemporaryDir tmp;
        const QImage m = renderMarker("1", CodeParam::rackDefaults()).image;
        WorkProgress progress;
        int drawn = 0;
        QThreadPool pool;
        pool.setMaxThreadCount(1);   // one chunk at a time, so the cancel lands in the first
        const MarkerPdf::PageSource source = [&](int) {
            if (++drawn == 3)
                progress.cancel();
            return m;
        };
        QString error;
        QVERIFY(!MarkerPdf::writeDocument(source, 100, tmp.filePath("m.pdf"), &error, &progress, &pool));
        QCOMPARE(drawn, 3);
        QVERIFY(!QFile::exists(tmp.filePath("m.pdf")));
        QVERIFY(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    void joinReportsMissingOrShortParts()
    {
        QTemporaryDir tmp;
        const QImage m = renderMarker("1", CodeParam::rackDefaults()).image;
        const QString part = tmp.filePath("a.pdf");
        QVERIFY(MarkerPdf::writePages([&](int) { return m; }, 0, 2, part));
        QString error;
        QVERIFY(!MarkerPdf::mergeDocuments({part, tmp.filePath("missing.pdf")}, tmp.filePath("out.pdf"), 4, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!MarkerPdf::mergeDocuments({part, part}, tmp.filePath("out.pdf"), 5, &error));
        QVERIFY2(error.contains("4 pages"), qPrintable(error));
        QVERIFY(MarkerPdf::mergeDocuments({part, part}, tmp.filePath("out.pdf"), 4, &error));
        QVERIFY(!MarkerPdf::writePages([&](int) { return m; }, 0, 1, tmp.filePath("no/such/dir.pdf"), &error));
    }
};

QIRA_TEST_MAIN(TestMarkerPdf)
#include "tst_markerpdf.moc"
