// SPDX-License-Identifier: Apache-2.0
// The PDF of a set: 60 mm pages whose images are the markers' PNG data as
// stored, a document every reader takes, and no document on a failed write.
#include "testmain.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <limits>
#include <optional>

#include "failingdevice.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "markerdecoder.h"
#include "core/render/markerimagelist.h"
#include "core/output/markerpdf.h"
#include "core/png/markerpng.h"
#include "core/render/markerrenderer.h"
#include "core/output/outputnames.h"
#include "pdfpages.h"
#include "core/workprogress.h"
#include "writercalls.h"
#include "core/output/writefailure.h"

namespace {

MarkerImageList markers(int count)
{
    MarkerImageList set;
    for (int i = 0; i < count; ++i)
        set.append(renderMarker(gridTestCode(i), CodeParam::groundDefaults()).image);
    return set;
}

const QDateTime fixedTime(QDate(2021, 3, 5), QTime(14, 32, 11));
const QString fixedStamp = QStringLiteral("2021-03-05-143211");

// The document a Writer makes of `set` in one go.
QByteArray document(const MarkerImageList &set, const MarkerPdf::DocumentInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    MarkerPdf::Writer writer(&buffer);
    QString error;
    bool ok = writer.begin(info, &error);
    for (int i = 0; ok && i < set.size(); ++i)
        ok = writer.addPage(SetSave::pngFile(set, i), &error);
    if (!ok || !writer.finish(&error))
        qWarning("%s", qPrintable(error));
    return buffer.data();
}

QByteArray document(const MarkerImageList &set)
{
    return document(set, {QStringLiteral("title"), QDateTime::currentDateTime()});
}

// The 60 mm PDF that a save stamped `stamp` writes of `set`.
QByteArray savedDocument(const MarkerImageList &set, const QString &stamp)
{
    QTemporaryDir tmp;
    SaveReport report;
    {
        SaveOutputs outputs(OutputRequest::window(tmp.path(), stamp, false, false, true, false, false));
        MarkerPlacements placements(set.size());
        report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, set, QStringList(), placements);
    }
    QFile file(report.writtenPaths.value(0));
    if (!report.ok() || !file.open(QIODevice::ReadOnly))
        qWarning("no document: %s", qPrintable(report.firstFailure));
    return file.readAll();
}

// A writer's calls over `set`: begin, a page per marker, finish, and then a
// page and a finish more, which must be refused.
QList<std::function<bool(QString *)>> writerCalls(MarkerPdf::Writer &writer, const MarkerImageList &set)
{
    QList<std::function<bool(QString *)>> calls;
    calls << [&writer](QString *e) { return writer.begin({QStringLiteral("title"), fixedTime}, e); };
    for (int i = 0; i < set.size(); ++i)
        calls << [&writer, &set, i](QString *e) { return writer.addPage(SetSave::pngFile(set, i), e); };
    calls << [&writer](QString *e) { return writer.finish(e); };
    calls << [&writer, &set](QString *e) { return writer.addPage(set.pngData(0), e); };
    calls << [&writer](QString *e) { return writer.finish(e); };
    return calls;
}

int pageObjects(const QByteArray &pdf)
{
    return pdf.count("/Type /Page ");
}

} // namespace

class TestMarkerPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "pdfimages", "pdftoppm", "qpdf"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     "poppler-utils and qpdf are needed");
    }

    void savedDocumentIsTheStoredMarkers_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one page") << 1;
        QTest::newRow("many pages") << 23;
    }
    void savedDocumentIsTheStoredMarkers()
    {
        QFETCH(int, count);
        const MarkerImageList set = markers(count);
        QTemporaryDir tmp;
        WorkProgress progress;
        SaveReport report;
        {
            SaveOutputs outputs(OutputRequest::window(tmp.path(), QStringLiteral("2021-03-05-143211"),
                                                      false, false, true, false, false));
            MarkerPlacements placements(set.size());
            report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, set, QStringList(), placements,
                                   &progress);
        }
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        QCOMPARE(progress.done.load(), count);
        const QString pdf = report.writtenPaths.value(0);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"m_2021-03-05-143211.pdf"});

        // Page count, 60 mm pages, the document information.
        const QString info = runProgram("pdfinfo", {"-f", "1", "-l", QString::number(count), pdf}).out;
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(count))), qPrintable(info));
        QCOMPARE(info.count(QRegularExpression(R"(Page\s+\d+\s+size:\s+170.079 x 170.079 pts)")), count);
        QVERIFY2(info.contains(QRegularExpression(R"(Title:\s+m_2021-03-05-143211\n)")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(R"(Producer:\s+qira-dmcode\n)")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(R"(CreationDate:\s+Fri Mar  5 14:32:11 2021)")), qPrintable(info));

        const ProgramRun check = runProgram("qpdf", {"--check", pdf});
        QVERIFY2(check.exitCode == 0 && check.out.contains("No syntax or stream encoding errors"),
                 qPrintable(check.out));

        // Each page's image is the stored PNG data, byte for byte.
        const QList<PdfPage> pages = readPdfPages(pdf);
        QCOMPARE(pages.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(pages.at(i).images.size(), 1);
            QVERIFY2(pages.at(i).images.first() == MarkerPng::imageData(set.pngData(i)),
                     qPrintable(QString("page %1").arg(i + 1)));
            QCOMPARE(pages.at(i).mediaBox, QByteArray("[ 0 0 170.079 170.079 ]"));
        }
        QVERIFY2(pages.first().imageDicts.first().contains("/DecodeParms << /BitsPerComponent 8 /Colors 1 /Columns 1334 /Predictor 15 >>"),
                 pages.first().imageDicts.first().constData());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("DCTDecode"));

        // What a reader decodes: the marker's exact pixels.
        const QString list = runProgram("pdfimages", {"-list", pdf}).out;
        QCOMPARE(list.count(QRegularExpression(R"(\n\s+\d+\s+\d+\s+image\s+1334\s+1334\s+gray\s+1\s+8\s+image)")), count);
        QVERIFY(runProgram("pdfimages", {"-png", pdf, tmp.filePath("img")}).exitCode == 0);
        for (int i : {0, count - 1}) {
            const QImage extracted(tmp.filePath(QStringLiteral("img-%1.png").arg(i, 3, 10, QLatin1Char('0'))));
            QVERIFY2(extracted.convertToFormat(QImage::Format_Grayscale8) == set.at(i),
                     qPrintable(QString("image %1").arg(i)));
        }

        // A page as poppler renders it at the marker's size still decodes.
        const int last = count;
        QVERIFY(runProgram("pdftoppm", {"-scale-to", "1334", "-f", QString::number(last), "-l",
                                 QString::number(last), "-png", "-singlefile", pdf,
                                 tmp.filePath("page")}).exitCode == 0);
        const QImage page(tmp.filePath("page.png"));
        // Poppler rounds the 170.079 pt page to 1334 or 1335 pixels.
        QVERIFY2(qAbs(page.width() - 1334) <= 1 && qAbs(page.height() - 1334) <= 1,
                 qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
        const DecodedMarker decoded = decodeMarker(page);
        QVERIFY(decoded.found);
        QCOMPARE(QString::fromLatin1(decoded.bytes), gridTestCode(count - 1));
    }

    // The read-back takes the document in blocks; a page count over several
    // of them, and damage anywhere, read as they are.
    void pageHoldsTheCompensatedMarker_data()
    {
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("no calibration") << 1.0 << 1.0;
        QTest::newRow("X 0.98, Y 1.01") << 0.98 << 1.01;
        QTest::newRow("X 1.02, Y 0.97") << 1.02 << 0.97;
    }
    // For a calibrated printer each page, and the marker over it, is
    // 60 / scale mm on each axis, so the printer prints the marker at 60 mm.
    void pageHoldsTheCompensatedMarker()
    {
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        const MarkerImageList set = markers(2);
        QTemporaryDir tmp;
        OutputRequest request = OutputRequest::window(tmp.path(), QStringLiteral("2021-03-05-143211"),
                                                      false, false, true, false, false);
        if (scaleX != 1.0 || scaleY != 1.0) {
            request.printer.name = QStringLiteral("office laser");
            request.printer.scaleX = scaleX;
            request.printer.scaleY = scaleY;
        }
        SaveReport report;
        {
            SaveOutputs outputs(request);
            MarkerPlacements placements(set.size());
            report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, set, QStringList(), placements);
        }
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        const QList<PdfPage> pages = readPdfPages(report.writtenPaths.value(0));
        QCOMPARE(pages.size(), set.size());
        constexpr double ptPerMm = 72.0 / 25.4;
        const QRegularExpression box(R"(^\[ 0 0 ([\d.]+) ([\d.]+) \]$)");
        // Without a bleed, at the page's origin.
        const QRegularExpression placed(R"(q\s+([\d.]+) 0 0 ([\d.]+) 0(?:\.000)? 0(?:\.000)? cm\s+/Im0 Do\s+Q)");
        for (const PdfPage &page : pages) {
            const auto media = box.match(QString::fromLatin1(page.mediaBox));
            const auto drawn = placed.match(QString::fromLatin1(page.content));
            QVERIFY2(media.hasMatch() && drawn.hasMatch(), page.mediaBox.constData());
            for (const auto &m : {media, drawn}) {
                const double w = m.captured(1).toDouble() / ptPerMm, h = m.captured(2).toDouble() / ptPerMm;
                QVERIFY2(qAbs(w - 60 / scaleX) <= 0.01 && qAbs(h - 60 / scaleY) <= 0.01,
                         qPrintable(QString("%1 x %2 mm").arg(w).arg(h)));
            }
        }
    }

    void readBackCountsPagesAndRefusesDamage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("pages");
        QTest::newRow("whole, several blocks") << QString() << 8;
        QTest::newRow("cut at two thirds") << QStringLiteral("cut") << -1;
        QTest::newRow("cut before the trailer's end") << QStringLiteral("tail") << -1;
        QTest::newRow("an object moved off its offset") << QStringLiteral("shift") << -1;
        QTest::newRow("reads fail half way") << QStringLiteral("read") << -1;
    }
    void readBackCountsPagesAndRefusesDamage()
    {
        QFETCH(QString, damage);
        QFETCH(int, pages);
        static const QByteArray pdf = document(markers(8));
        QVERIFY(pdf.size() > 2 * 64 * 1024);
        QByteArray bytes = pdf;
        if (damage == QLatin1String("cut"))
            bytes = pdf.left(pdf.size() * 2 / 3);
        else if (damage == QLatin1String("tail"))
            bytes = pdf.left(pdf.lastIndexOf("%%EOF") - 3);
        else if (damage == QLatin1String("shift"))
            bytes.insert(pdf.indexOf(" 0 obj", pdf.size() / 2) - 2, "  ");
        struct FailingReads : QBuffer
        {
            qint64 readData(char *data, qint64 len) override
            {
                return pos() > buffer().size() / 2 ? -1 : QBuffer::readData(data, len);
            }
        } failing;
        QBuffer plain;
        QBuffer &source = damage == QLatin1String("read") ? failing : plain;
        source.setData(bytes);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QString error;
        QCOMPARE(MarkerPdf::pageCount(&source, &error), pages);
        QCOMPARE(error.isEmpty(), pages > 0);
    }

    void writeFailureInTheMiddleIsReported_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::newRow("at the start") << 0.0;
        QTest::newRow("in the first image") << 0.01;
        QTest::newRow("half way") << 0.5;
        QTest::newRow("in the cross-reference table") << 0.999;
    }
    void writeFailureInTheMiddleIsReported()
    {
        QFETCH(double, fraction);
        const MarkerImageList set = markers(4);
        const qint64 full = document(set).size();
        FailingDevice device(qint64(full * fraction));
        device.open(QIODevice::ReadWrite);
        MarkerPdf::Writer writer(&device);
        const QList<WriterCall> calls = makeCalls(writerCalls(writer, set), [&] { return writer.bytesWritten(); });
        // Some call of the document fails (not only the refused ones after
        // its finish), with the device's reason.
        const auto failed = std::find_if(calls.begin(), calls.end(), [](const WriterCall &c) { return !c.ok; });
        QVERIFY(failed - calls.begin() <= set.size() + 1);
        QVERIFY2(failed->error.contains("No space left on device"), qPrintable(failed->error));
    }

    // Page by page, the pages are on the device as soon as they are added;
    // the result is the document made in one go, byte for byte, the save
    // writes the same (under its file's title), and it is the same again
    // for the same markers and time. A finished document takes nothing more.
    void writerStreamsTheWholeDocument()
    {
        const MarkerImageList set = markers(3);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        MarkerPdf::Writer writer(&buffer);
        const QList<WriterCall> calls =
            makeCalls(writerCalls(writer, set), [&] { return writer.bytesWritten(); });
        for (int i = 0; i <= set.size() + 1; ++i)
            QVERIFY2(calls.at(i).ok, qPrintable(calls.at(i).error));
        for (int i = 1; i <= set.size(); ++i)
            QCOMPARE(pageObjects(buffer.data().left(int(calls.at(i).bytes))), i);
        QCOMPARE(writer.pages(), set.size());
        QCOMPARE(writer.bytesWritten(), qint64(buffer.size()));
        // Refused once finished, and nothing added.
        QVERIFY(!calls.at(set.size() + 2).ok && !calls.at(set.size() + 3).ok);
        QCOMPARE(calls.last().bytes, calls.at(set.size() + 1).bytes);

        QVERIFY(buffer.data() == document(set, {QStringLiteral("title"), fixedTime}));
        const MarkerPdf::DocumentInfo named{"m_" + fixedStamp, fixedTime};
        const QByteArray whole = document(set, named);
        QVERIFY(savedDocument(set, fixedStamp) == whole);
        QVERIFY(document(set, named) == whole);
        QVERIFY(document(set, {named.title, fixedTime.addSecs(1)}) != whole);
        QBuffer read(&buffer.buffer());
        read.open(QIODevice::ReadOnly);
        QCOMPARE(MarkerPdf::pageCount(&read), set.size());
    }

    // A failed write at any point stops the writer: that call and every one
    // after it is false with the device's own reason.
    void writerStopsAtAFailedWrite_data()
    {
        QTest::addColumn<int>("call");      // begin 0, pages 1 to 3, finish 4
        QTest::addColumn<double>("into");   // how far into that call's bytes
        QTest::newRow("at begin") << 0 << 0.5;
        QTest::newRow("in the middle of a page") << 2 << 0.5;
        QTest::newRow("in the page tree") << 4 << 0.05;
        QTest::newRow("in the trailer") << 4 << 0.99;
    }
    void writerStopsAtAFailedWrite()
    {
        QFETCH(int, call);
        QFETCH(double, into);
        const MarkerImageList set = markers(3);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        MarkerPdf::Writer sound(&buffer);
        const QList<WriterCall> whole = makeCalls(writerCalls(sound, set), [&] { return sound.bytesWritten(); });
        const qint64 before = call == 0 ? 0 : whole.at(call - 1).bytes;
        const qint64 capacity = before + qint64((whole.at(call).bytes - before) * into);
        QVERIFY(capacity > before && capacity < whole.at(call).bytes);

        FailingDevice device(capacity);
        device.open(QIODevice::ReadWrite);
        MarkerPdf::Writer writer(&device);
        // The disk has room again after the failed call: the document has a
        // gap, so the writer still refuses.
        const QList<std::function<bool(QString *)>> all = writerCalls(writer, set);
        const auto bytes = [&] { return writer.bytesWritten(); };
        QList<WriterCall> calls = makeCalls(all.mid(0, call + 1), bytes);
        device.setCapacity(std::numeric_limits<qint64>::max());
        calls += makeCalls(all.mid(call + 1), bytes);
        for (int i = 0; i < calls.size(); ++i) {
            QCOMPARE(calls.at(i).ok, i < call);
            if (i >= call)
                QVERIFY2(calls.at(i).error.contains("No space left on device"),
                         qPrintable(QString("call %1: %2").arg(i).arg(calls.at(i).error)));
        }
        QCOMPARE(writer.pages(), qBound(0, call - 1, set.size()));
        // Nothing more reached the device once it had room again.
        QVERIFY(writer.bytesWritten() <= capacity);
        QCOMPARE(device.size(), capacity);
    }

    // A document without pages is one readers refuse (poppler: "Invalid
    // page count 0"), so none is finished: the save of an empty set writes
    // no file, the command-line tool keeps no PDF when every value was
    // refused. The writer still takes a page after the refusal.
    void documentWithoutPagesIsRefused()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        MarkerPdf::Writer writer(&buffer);
        QVERIFY(writer.begin({QStringLiteral("title"), fixedTime}));
        const qint64 begun = writer.bytesWritten();
        QString error;
        QVERIFY(!writer.finish(&error));
        QVERIFY2(error.contains("no pages"), qPrintable(error));
        QCOMPARE(writer.bytesWritten(), begun);
        QCOMPARE(MarkerPdf::pageCount(&buffer), -1);
        QVERIFY(writer.addPage(markers(1).pngData(0)) && writer.finish());
        QCOMPARE(MarkerPdf::pageCount(&buffer), 1);

        // The save of an empty set: no file, and no failure either.
        QTemporaryDir tmp;
        SaveReport report;
        {
            SaveOutputs outputs(OutputRequest::window(tmp.path(), fixedStamp, false, false, true, false, false));
            MarkerPlacements placements;
            report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, MarkerImageList(), QStringList(), placements);
        }
        QVERIFY2(report.ok() && report.written == 0 && !report.cancelled, qPrintable(report.firstFailure));
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    // A page that is no PNG is refused and left out; the document goes on.
    void pageThatIsNoPngIsLeftOut()
    {
        const MarkerImageList set = markers(1);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        MarkerPdf::Writer writer(&buffer);
        QVERIFY(writer.begin({QStringLiteral("t"), fixedTime}));
        QString error;
        QVERIFY(!writer.addPage("not a PNG", &error));
        QCOMPARE(error, WriteFailure::text(WriteFailure::EncodeFailed));
        QVERIFY(writer.addPage(set.pngData(0)) && writer.finish());
        QCOMPARE(writer.pages(), 1);
        QCOMPARE(MarkerPdf::pageCount(&buffer), 1);
    }

    // A cancel stops the save between pages: every marker counted went
    // in whole (its page noted), none after it, and no document is left.
    void cancelStopsBetweenPages()
    {
        const MarkerImageList two = markers(2);
        MarkerImageList set;
        // Far more than go in before the cancel is seen.
        for (int i = 0; i < 10000; ++i)
            set.append(two.entry(i % 2));
        QTemporaryDir tmp;
        MarkerPlacements placements(set.size());
        WorkProgress progress;
        QFuture<void> canceller = QtConcurrent::run([&progress] {
            while (progress.done.load() < 5)
                QThread::yieldCurrentThread();
            progress.cancel();
        });
        SaveReport report;
        {
            SaveOutputs outputs(OutputRequest::window(tmp.path(), fixedStamp, false, false, true, false, false));
            report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, set, QStringList(), placements, &progress);
        }
        canceller.waitForFinished();
        QVERIFY(report.cancelled && report.ok() && report.written == 0);
        const int done = progress.done.load();
        QVERIFY2(done >= 5 && done < set.size(), qPrintable(QString::number(done)));
        for (int i = 0; i < set.size(); ++i)
            QCOMPARE(placements.at(i).pdfPage, i < done ? std::optional<int>(i + 1) : std::nullopt);
        QVERIFY(QDir(tmp.path()).isEmpty());
    }
};

QIRA_TEST_MAIN(TestMarkerPdf)
#include "tst_markerpdf.moc"
