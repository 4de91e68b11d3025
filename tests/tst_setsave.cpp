// SPDX-License-Identifier: Apache-2.0
// Saving a set stage by stage into the outputs: the files, names and report
// of a save in set order with one stamp, a cancel that keeps exactly what
// was written, and a full disk that leaves no part of a file.
#include "testmain.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

#include <cerrno>
#include <cstring>

#include "markerdecoder.h"
#include "core/render/markerrenderer.h"
#include "markerset.h"
#include "core/output/outputnames.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/workprogress.h"
#include "zplreader.h"

namespace {

using Stage = SaveOutputs::Stage;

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

// What lies in the directory but the staging files of a save still open.
QStringList entries(const QString &dir)
{
    QStringList kept;
    for (const QString &name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                   QDir::Name))
        if (!name.startsWith("qira-save-"))
            kept << name;
    return kept;
}

const QString stamp = QStringLiteral("2021-03-05-143209");

struct Fixture
{
    QList<QImage> markers;
    MarkerImageList set;
    QStringList names;
    MarkerPlacements placements;

    explicit Fixture(int count)
    {
        QList<MarkerResult> five;
        for (int i = 0; i < std::min(count, 5); ++i)
            five << renderMarker(QStringLiteral("%1AB7").arg(i), CodeParam::groundDefaults());
        for (int i = 0; i < count; ++i) {
            const MarkerResult &r = five.at(i % 5);
            markers << r.image;
            set.append(i < 5 ? MarkerImageList::pack(r.image) : set.entry(i % 5));
            names << r.name;   // five names, each repeated
            placements << Placement::fromValue(QStringLiteral("%1AB7").arg(i % 5), PlacementMode::GroundSingle);
        }
    }
};

} // namespace

class TestSetSave : public QObject
{
    Q_OBJECT

private slots:
    // Marker files in set order under the one stamp of the save; repeated
    // names take -2, -3, ...; every placement names its files.
    void filesFollowTheSetWithOneStamp_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("on the saving thread") << 0;
        QTest::newRow("on four threads") << 4;
    }
    void filesFollowTheSetWithOneStamp()
    {
        QFETCH(int, threads);
        Fixture f(24);
        QTemporaryDir tmp;
        QThreadPool pool;
        pool.setMaxThreadCount(std::max(1, threads));
        SaveOutputs outputs(OutputRequest::window(tmp.path(), stamp, true, true, false, false, false),
                            threads > 0 ? &pool : nullptr);
        WorkProgress progress;
        const SaveReport report = SetSave::feed(outputs, Stage::Files, f.set, f.names, f.placements,
                                                &progress);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        QVERIFY(!report.cancelled);
        QCOMPARE(report.written, 48);
        QCOMPARE(progress.done.load(), 24);
        // Reported in set order, PNG files first, whatever thread wrote them.
        QCOMPARE(QFileInfo(report.writtenPaths.at(5)).fileName(), f.placements.at(5).pngFile);
        QCOMPARE(QFileInfo(report.writtenPaths.at(24 + 7)).fileName(), f.placements.at(7).svgFile);
        QCOMPARE(entries(tmp.path()).size(), 48);

        for (int i = 0; i < f.markers.size(); ++i) {
            const int round = i / 5 + 1;
            const QString stem = OutputNames::stem(f.names.at(i), stamp)
                + (round == 1 ? QString() : QStringLiteral("-%1").arg(round));
            QCOMPARE(f.placements.at(i).pngFile, stem + QStringLiteral(".png"));
            QCOMPARE(f.placements.at(i).svgFile, stem + QStringLiteral(".svg"));
            QVERIFY2(samePixels(QImage(tmp.filePath(stem + ".png")), f.markers.at(i)), qPrintable(stem));
            QVERIFY2(samePixels(svgImage(tmp.filePath(stem + ".svg")), f.markers.at(i)), qPrintable(stem));
            // The PNG file is the set's stored bytes.
            QFile png(tmp.filePath(stem + ".png"));
            QVERIFY(png.open(QIODevice::ReadOnly));
            QCOMPARE(png.readAll(), f.set.pngData(i));
        }
    }

    void cancelKeepsTheFilesWrittenSoFar()
    {
        Fixture f(2000);
        QTemporaryDir tmp;
        SaveOutputs outputs(OutputRequest::window(tmp.path(), stamp, true, false, true, false, false));
        WorkProgress progress;
        // Cancel as soon as a few files are surely on disk.
        QFuture<void> canceller = QtConcurrent::run([&progress] {
            while (progress.done.load() < 3)
                QThread::yieldCurrentThread();
            progress.cancel();
        });
        const SaveReport report = SetSave::feed(outputs, Stage::Files, f.set, f.names, f.placements,
                                                &progress);
        canceller.waitForFinished();
        QVERIFY(report.ok());
        QVERIFY(report.cancelled);
        QVERIFY2(report.written >= 3 && report.written < 2000, qPrintable(QString::number(report.written)));
        // On disk exactly the reported files, each complete: no empty claims.
        QCOMPARE(entries(tmp.path()), sorted(fileNames(report.writtenPaths)));
        for (const QString &path : report.writtenPaths)
            QVERIFY(QFileInfo(path).size() > 0);

        // A stage fed after the cancel writes nothing, and leaves nothing staged.
        const SaveReport pdf = SetSave::feed(outputs, Stage::Pdf, f.set, f.names, f.placements, &progress);
        QCOMPARE(pdf.written + pdf.failed, 0);
        QVERIFY(pdf.cancelled);
        QCOMPARE(entries(tmp.path()), sorted(fileNames(report.writtenPaths)));
    }

    // A disk that fills up part way through a file: the writers see short
    // writes (the process's file size limit stands in for the full disk).
    // Each output fails with the system's words and leaves no part behind.
    void fullDiskFailsTheFileAndLeavesNoPart_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("failures");
        QTest::newRow("PNG") << int(Stage::Files) << "png" << 4000 << 12;
        QTest::newRow("SVG") << int(Stage::Files) << "svg" << 20000 << 12;
        QTest::newRow("PDF") << int(Stage::Pdf) << "pdf" << 150000 << 1;
        QTest::newRow("sheets") << int(Stage::Sheets) << "sheets" << 150000 << 1;
        QTest::newRow("map") << int(Stage::Map) << "map" << 300 << 4;
    }
    void fullDiskFailsTheFileAndLeavesNoPart()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs a file size limit");
#else
        QFETCH(int, stage);
        QFETCH(QString, kind);
        QFETCH(int, limit);
        QFETCH(int, failures);
        Fixture f(12);
        QTemporaryDir tmp;
        SaveOutputs outputs(OutputRequest::window(tmp.path(), stamp, kind == "png", kind == "svg",
                                                  kind == "pdf", kind == "sheets", kind == "map"));
        QStringList noticed;
        outputs.setFailureNotice([&](const QString &path, const QString &) { noticed << path; });
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = rlim_t(limit);
        std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const SaveReport report = SetSave::feed(outputs, Stage(stage), f.set, f.names, f.placements);
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(report.written, 0);
        QCOMPARE(report.failed, failures);
        QCOMPARE(noticed.size(), failures);
        // The system's own reason, not a made-up one.
        QVERIFY2(report.firstFailure.contains(QString::fromLocal8Bit(strerror(EFBIG))),
                 qPrintable(report.firstFailure));
        // Nothing under a final name but what was written, no temporary file left over.
        QCOMPARE(entries(tmp.path()), sorted(fileNames(report.writtenPaths)));
#endif
    }

    // Labels drawn again from each marker's value and the style it was drawn
    // in (the fallback where it has none), in set order; a label that does
    // not read at whole dots is named and left out, the others written.
    void labelsFollowTheSetInItsStyles()
    {
        const auto ground = std::make_shared<const CodeParam>(CodeParam::groundDefaults());
        const auto rack = std::make_shared<const CodeParam>(CodeParam::rackDefaults());
        // Its quiet zone meets the corner circles at 10 dots a module.
        CodeParam tight = CodeParam::groundDefaults();
        tight.encodeFormat = 6;
        tight.moduleSize = 27;
        tight.smallCircleLocation = 19;
        const auto refused = std::make_shared<const CodeParam>(tight);
        MarkerImageList set;
        QStringList names;
        MarkerPlacements placements;
        QStringList values;
        for (int i = 0; i < 41; ++i) {
            const QString value = QStringLiteral("%1").arg(1000 + i);
            MarkerImageList::Entry entry;
            entry.style = i == 17 ? refused : i == 30 ? nullptr : i < 20 ? ground : rack;
            set.append(entry);
            names << value;
            placements << Placement::fromValue(value, PlacementMode::RackSingle);
            Placement::setStyle(placements.last(), entry.style ? *entry.style : *rack);
            if (i != 17)
                values << value;
        }
        QTemporaryDir tmp;
        OutputRequest request = OutputRequest::window(tmp.path(), stamp, false, false, false, false, false);
        request.zpl = OutputName::stamped(tmp.path(), OutputNames::zplPattern, stamp);
        request.mapJson = OutputName::stamped(tmp.path(), OutputNames::mapJsonPattern, stamp);
        LabelGrid grid;
        request.label = grid;
        SaveOutputs outputs(request);
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        WorkProgress progress;
        const SaveReport report = SetSave::feedLabels(outputs, grid, CodeParam::rackDefaults(), set,
                                                      names, placements, pool, &progress);
        QCOMPARE(progress.done.load(), 41);
        QCOMPARE(fileNames(report.writtenPaths), QStringList{"labels_2021-03-05-143209.zpl"});
        QCOMPARE(report.failed, 1);
        QVERIFY2(report.firstFailure.contains("1017") && report.firstFailure.contains("203"),
                 qPrintable(report.firstFailure));
        QFile file(report.writtenPaths.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> labels = splitLabels(file.readAll());
        QCOMPARE(labels.size(), values.size());
        for (int i = 0; i < labels.size(); ++i) {
            const ParsedLabel label = parseLabel(labels.at(i));
            QVERIFY2(label.ok, qPrintable(label.error));
            QCOMPARE(QString::fromUtf8(decodeWithZxing(label.dots).bytes), values.at(i));
        }

        // The map names each marker's label by its place in the file, and
        // what the label printer prints of its style; the refused one has none.
        QVERIFY(SetSave::feed(outputs, Stage::Map, set, names, placements).ok());
        QFile mapFile(tmp.filePath("map_2021-03-05-143209.json"));
        QVERIFY(mapFile.open(QIODevice::ReadOnly));
        const QJsonObject map = QJsonDocument::fromJson(mapFile.readAll()).object();
        QCOMPARE(map.value("labels").toObject().value("dpi").toInt(), 203);
        QCOMPARE(map.value("files").toObject().value("zpl").toString(), QString("labels_2021-03-05-143209.zpl"));
        const QJsonArray rows = map.value("markers").toArray();
        QCOMPARE(rows.size(), 41);
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            if (i == 17) {
                QVERIFY(row.value("zpl_label").isNull() && row.value("zpl_file").isNull());
                QVERIFY(row.value("label_module_dots").isNull());
                continue;
            }
            const int at = row.value("zpl_label").toInt();
            QCOMPARE(at, i < 17 ? i + 1 : i);
            QCOMPARE(row.value("zpl_file").toString(), QString("labels_2021-03-05-143209.zpl"));
            QCOMPARE(values.at(at - 1), row.value("value").toString());
            const LabelSymbol printed = labelSymbol(set.entry(i).style ? *set.entry(i).style : *rack, grid);
            QCOMPARE(row.value("label_module_dots").toInt(), printed.dotsPerModule);
            QCOMPARE(parseLabel(labels.at(at - 1)).ok, true);
        }
    }

    void pdfOfTheSetHasOnePagePerMarker()
    {
        Fixture f(35);
        QTemporaryDir tmp;
        SaveOutputs outputs(OutputRequest::window(tmp.path(), stamp, false, false, true, false, false));
        WorkProgress progress;
        const SaveReport pdf = SetSave::feed(outputs, Stage::Pdf, f.set, f.names, f.placements, &progress);
        QVERIFY2(pdf.ok(), qPrintable(pdf.firstFailure));
        QCOMPARE(fileNames(pdf.writtenPaths), QStringList{"m_2021-03-05-143209.pdf"});
        QCOMPARE(progress.done.load(), 35);
        QCOMPARE(f.placements.at(34).pdfPage.value_or(0), 35);
        QProcess info;
        info.start("pdfinfo", {pdf.writtenPaths.first()});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(R"(Pages:\s+35\n)")));
        QCOMPARE(entries(tmp.path()), QStringList{"m_2021-03-05-143209.pdf"});
    }

    // Files with the PDF beside them give what the two stages one after the
    // other give: the same files, the same PDF bytes, the same records; a
    // cancel keeps the files written and leaves no PDF.
    void pdfBesideTheFilesIsTheSameSave()
    {
        Fixture f(60);
        QTemporaryDir one, two;
        const OutputRequest a = OutputRequest::window(one.path(), stamp, true, false, true, false, false);
        const OutputRequest b = OutputRequest::window(two.path(), stamp, true, false, true, false, false);
        MarkerPlacements apart = f.placements, beside = f.placements;
        SaveOutputs first(a), second(b);
        SaveReport expected = SetSave::feed(first, Stage::Files, f.set, f.names, apart);
        expected.add(SetSave::feed(first, Stage::Pdf, f.set, f.names, apart));
        WorkProgress progress;
        const SaveReport report = SetSave::feedFilesWithPdf(second, f.set, f.names, beside, &progress);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        QCOMPARE(progress.done.load(), 60);   // the files are counted, the PDF's pages not again
        QCOMPARE(report.written, expected.written);
        QCOMPARE(fileNames(report.writtenPaths), fileNames(expected.writtenPaths));
        QCOMPARE(entries(two.path()), entries(one.path()));
        const QString pdf = "m_" + stamp + ".pdf";
        QCOMPARE(readFile(two.filePath(pdf)), readFile(one.filePath(pdf)));
        for (int i = 0; i < 60; ++i) {
            QCOMPARE(beside.at(i).pngFile, apart.at(i).pngFile);
            QCOMPARE(beside.at(i).pdfPage, apart.at(i).pdfPage);
        }
        QCOMPARE(beside.at(59).pdfPage.value_or(0), 60);

        Fixture g(2000);
        QTemporaryDir three;
        SaveOutputs cancelled(OutputRequest::window(three.path(), stamp, true, false, true, false, false));
        WorkProgress stop;
        QFuture<void> canceller = QtConcurrent::run([&stop] {
            while (stop.done.load() < 3)
                QThread::yieldCurrentThread();
            stop.cancel();
        });
        const SaveReport part = SetSave::feedFilesWithPdf(cancelled, g.set, g.names, g.placements, &stop);
        canceller.waitForFinished();
        QVERIFY(part.cancelled);
        QVERIFY(part.written >= 3 && part.written < 2000);
        QCOMPARE(entries(three.path()), sorted(fileNames(part.writtenPaths)));
        QVERIFY(entries(three.path()).filter(".pdf").isEmpty());
    }

    // The map records what the earlier stages did: files, pages and cells,
    // and no page of a PDF that was not written.
    void mapRecordsWhatTheStagesDid()
    {
        Fixture f(13);
        QTemporaryDir tmp;
        SaveOutputs outputs(OutputRequest::window(tmp.path(), stamp, true, false, true, true, true));
        for (const Stage s : {Stage::Files, Stage::Pdf, Stage::Sheets, Stage::Map})
            QVERIFY(SetSave::feed(outputs, s, f.set, f.names, f.placements).ok());
        QCOMPARE(f.placements.at(12).pdfPage.value_or(0), 13);
        QCOMPARE(f.placements.at(12).sheet.value_or(0), 2);
        QCOMPARE(f.placements.at(12).cell.value_or(0), 1);
        QVERIFY(f.placements.at(12).pngFile.endsWith("-3.png"));
        QCOMPARE(sorted(fileNames(outputs.report(Stage::Map).writtenPaths)),
                 QStringList({"map_" + stamp + ".csv", "map_" + stamp + ".json", "map_" + stamp + ".png",
                              "map_" + stamp + ".svg"}));

        // A PDF that was not written (here cancelled) leaves the map without pages.
        QTemporaryDir other;
        Fixture g(3);
        SaveOutputs cancelled(OutputRequest::window(other.path(), stamp, false, false, true, false, true));
        WorkProgress stop;
        stop.cancel();
        QVERIFY(SetSave::feed(cancelled, Stage::Pdf, g.set, g.names, g.placements, &stop).cancelled);
        QVERIFY(SetSave::feed(cancelled, Stage::Map, g.set, g.names, g.placements).ok());
        QVERIFY(!g.placements.at(1).pdfPage);
        QCOMPARE(mapRows(other.filePath("map_" + stamp + ".csv")).at(1).at(13), QString());
    }
};

QIRA_TEST_MAIN(TestSetSave)
#include "tst_setsave.moc"
