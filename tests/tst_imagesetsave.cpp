// Saving a set on the thread pool: the files, names and report of one worker
// saving marker by marker, and a cancel that keeps exactly what was written.
#include "testmain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include "imagesetsave.h"
#include "markerset.h"
#include "markerrenderer.h"
#include "outputnames.h"
#include "workprogress.h"

namespace {

bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QImage svgImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QRegularExpression href(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=]+)"));
    const QByteArray data = href.match(QString::fromLatin1(file.readAll())).captured(1).toLatin1();
    return QImage::fromData(QByteArray::fromBase64(data), "PNG");
}

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &p : paths)
        names << QFileInfo(p).fileName();
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct Fixture
{
    QList<QImage> markers;
    MarkerImageList set;
    QStringList names;

    explicit Fixture(int count)
    {
        for (int i = 0; i < count; ++i) {
            const MarkerResult r = renderMarker(QStringLiteral("%1AB7").arg(i % 5), CodeParam::groundDefaults());
            markers << r.image;
            set.append(r.image);
            names << r.name;   // five names, each repeated
        }
    }
};

} // namespace

class TestImageSetSave : public QObject
{
    Q_OBJECT

private slots:
    void parallelSaveWritesWhatOneWorkerWrites()
    {
        const Fixture f(24);
        QTemporaryDir seqDir, parDir;
        QDateTime a(QDate(2021, 3, 5), QTime(14, 32, 9)), b = a;
        // Every reading a second later: stamps and suffixes depend on order.
        const auto clockA = [&a] { a = a.addSecs(a.time().second() % 3 == 0 ? 1 : 0); return a; };
        const auto clockB = [&b] { b = b.addSecs(b.time().second() % 3 == 0 ? 1 : 0); return b; };
        OutputPathReserver r1, r2;
        QThreadPool one;
        one.setMaxThreadCount(1);
        const SaveReport seq = ImageSetSave::saveImages(seqDir.path(), markerSet(f.markers), f.names, true, true,
                                                        r1, clockA, nullptr, &one);
        QThreadPool pool;
        pool.setMaxThreadCount(6);
        WorkProgress progress;
        const SaveReport par = ImageSetSave::saveImages(parDir.path(), f.set, f.names, true, true, r2,
                                                        clockB, &progress, &pool);
        QVERIFY(par.ok());
        QVERIFY(!par.cancelled);
        QCOMPARE(par.written, 48);
        QCOMPARE(progress.done.load(), 24);
        QCOMPARE(fileNames(par.writtenPaths), fileNames(seq.writtenPaths));
        QCOMPARE(entries(parDir.path()), entries(seqDir.path()));

        for (int i = 0; i < f.markers.size(); ++i) {
            const QString png = par.writtenPaths.at(2 * i);
            const QString svg = par.writtenPaths.at(2 * i + 1);
            QVERIFY2(samePixels(QImage(png), f.markers.at(i)), qPrintable(png));
            QVERIFY2(samePixels(svgImage(svg), f.markers.at(i)), qPrintable(svg));
        }
        QVERIFY(samePixels(svgImage(seq.writtenPaths.at(1)), svgImage(par.writtenPaths.at(1))));
    }

    void cancelKeepsTheFilesWrittenSoFar()
    {
        const Fixture f(40);
        QTemporaryDir tmp;
        WorkProgress progress;
        int readings = 0;
        const auto clock = [&] {
            // Cancel once a file is surely on disk, however slowly the pool starts.
            if (++readings == 10) {
                QDeadlineTimer deadline(10000);
                while (progress.done.load() < 1 && !deadline.hasExpired())
                    QThread::msleep(1);
                progress.cancel();
            }
            return QDateTime(QDate(2021, 3, 5), QTime(14, 32, 10));
        };
        OutputPathReserver reserver;
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        const SaveReport report = ImageSetSave::saveImages(tmp.path(), f.set, f.names, true, false,
                                                           reserver, clock, &progress, &pool);
        QVERIFY(report.ok());
        QVERIFY(report.cancelled);
        QVERIFY2(report.written > 0 && report.written <= 10, qPrintable(QString::number(report.written)));
        // On disk exactly the reported files, each complete: no empty claims.
        QCOMPARE(entries(tmp.path()), sorted(fileNames(report.writtenPaths)));
        for (const QString &path : report.writtenPaths)
            QVERIFY(QFileInfo(path).size() > 0);

        const SaveReport pdf = ImageSetSave::savePdf(tmp.path(), f.set, QDateTime::currentDateTime(),
                                                     reserver, &progress, &pool);
        QCOMPARE(pdf.written + pdf.failed, 0);
        QVERIFY(pdf.cancelled);
        QCOMPARE(entries(tmp.path()), sorted(fileNames(report.writtenPaths)));
    }

    void pdfOfTheSetHasOnePagePerMarker()
    {
        const Fixture f(35);
        QTemporaryDir tmp;
        OutputPathReserver reserver;
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        WorkProgress progress;
        const QDateTime when(QDate(2021, 3, 5), QTime(14, 32, 11));
        const SaveReport pdf = ImageSetSave::savePdf(tmp.path(), f.set, when, reserver, &progress, &pool);
        QVERIFY2(pdf.ok(), qPrintable(pdf.firstFailure));
        QCOMPARE(fileNames(pdf.writtenPaths), QStringList{"m_2021-03-05-143211.pdf"});
        QCOMPARE(progress.done.load(), 35);
        QProcess info;
        info.start("pdfinfo", {pdf.writtenPaths.first()});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(R"(Pages:\s+35\n)")));
        QCOMPARE(entries(tmp.path()), QStringList{"m_2021-03-05-143211.pdf"});
    }
};

QIRA_TEST_MAIN(TestImageSetSave)
#include "tst_imagesetsave.moc"
