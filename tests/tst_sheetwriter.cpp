// SPDX-License-Identifier: Apache-2.0
// The print sheets written as the markers come: a page as soon as its twelve
// markers are in, page numbers that count the sheets though their number is
// known only at the end, the bytes the save writes, and a writer that stops
// for good at a failed write.
#include "testmain.h"
#include "testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <limits>

#include "failingdevice.h"
#include "core/render/markerimagelist.h"
#include "core/output/markerpdf.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "repeatedmarkers.h"
#include "core/output/sheetpdf.h"
#include "writercalls.h"

namespace {

constexpr double ptPerMm = 72.0 / 25.4;

SheetPdf::SheetInfo fixedInfo()
{
    SheetPdf::SheetInfo info;
    info.title = QStringLiteral("sheets");
    info.created = QDateTime(QDate(2021, 3, 5), QTime(14, 32, 11));
    info.scaleLabel = QStringLiteral("50 mm — 100 % 打印，请勿缩放");
    info.labelFont = QFont(QStringLiteral("黑体"));
    return info;
}

// A writer's calls over `set`: begin, a marker per entry, finish, and then a
// marker and a finish more, which must be refused.
QList<std::function<bool(QString *)>> writerCalls(SheetPdf::Writer &writer, const MarkerImageList &set,
                                                  const QStringList &names, const SheetPdf::SheetInfo &info)
{
    QList<std::function<bool(QString *)>> calls;
    calls << [&writer, info](QString *e) { return writer.begin(info, e); };
    for (int i = 0; i < set.size(); ++i)
        calls << [&writer, &set, &names, i](QString *e) { return writer.addMarker(set.pngData(i), names.at(i), e); };
    calls << [&writer](QString *e) { return writer.finish(e); };
    calls << [&writer, &set](QString *e) { return writer.addMarker(set.pngData(0), QStringLiteral("x"), e); };
    calls << [&writer](QString *e) { return writer.finish(e); };
    return calls;
}

// The sheets a Writer makes of `set` in one go.
QByteArray wholeDocument(const MarkerImageList &set, const QStringList &names,
                         const SheetPdf::SheetInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    SheetPdf::Writer writer(&buffer);
    QString error;
    bool ok = writer.begin(info, &error);
    for (int i = 0; ok && i < set.size(); ++i)
        ok = writer.addMarker(set.pngData(i), names.at(i), &error);
    if (!ok || !writer.finish(&error))
        qWarning("%s", qPrintable(error));
    return buffer.data();
}

// The sheets a save stamped `stamp` writes of `set`, `names` its values.
QByteArray savedSheets(const MarkerImageList &set, const QStringList &names, const SheetPdf::SheetInfo &info,
                       const QString &stamp)
{
    QTemporaryDir tmp;
    OutputRequest request = OutputRequest::window(tmp.path(), stamp, false, false, false, true, false);
    request.sheetInfo = info;
    SaveReport report;
    {
        SaveOutputs outputs(request);
        MarkerPlacements placements(set.size());
        for (int i = 0; i < placements.size(); ++i)
            placements[i].value = names.at(i);
        report = SetSave::feed(outputs, SaveOutputs::Stage::Sheets, set, QStringList(), placements);
    }
    QFile file(report.writtenPaths.value(0));
    if (!report.ok() || !file.open(QIODevice::ReadOnly))
        qWarning("no document: %s", qPrintable(report.firstFailure));
    return file.readAll();
}

} // namespace

class TestSheetWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "poppler-utils are needed");
    }

    // A page goes out as soon as its twelve markers are in, the last one at
    // finish; the result is the document made in one go, byte for byte, the
    // save writes the same (under its file's title), and it is the same
    // again for the same markers, values and time. A finished document takes
    // nothing more.
    void writerStreamsTheWholeDocument()
    {
        const MarkerImageList set = repeatedMarkers(14);
        QStringList names = repeatedValues(14);
        names[3] = QStringLiteral("货架一号");   // drawn as outlines
        const SheetPdf::SheetInfo info = fixedInfo();
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        SheetPdf::Writer writer(&buffer);
        const QList<WriterCall> calls =
            makeCalls(writerCalls(writer, set, names, info), [&] { return writer.bytesWritten(); });
        const int finish = set.size() + 1;
        for (int i = 0; i <= finish; ++i)
            QVERIFY2(calls.at(i).ok, qPrintable(calls.at(i).error));
        const auto pagesAfter = [&](int call) {
            return buffer.data().left(int(calls.at(call).bytes)).count("/Type /Page ");
        };
        QCOMPARE(pagesAfter(11), 0);
        QCOMPARE(pagesAfter(12), 1);
        QCOMPARE(pagesAfter(14), 1);
        QCOMPARE(pagesAfter(finish), 2);
        QCOMPARE(writer.markers(), 14);
        QCOMPARE(writer.sheets(), 2);
        QCOMPARE(writer.bytesWritten(), qint64(buffer.size()));
        QVERIFY(!calls.at(finish + 1).ok && !calls.at(finish + 2).ok);
        QCOMPARE(calls.last().bytes, calls.at(finish).bytes);

        QVERIFY(buffer.data() == wholeDocument(set, names, info));
        const QString stamp = QStringLiteral("2021-03-05-143211");
        SheetPdf::SheetInfo named = info;
        named.title = "sheets_" + stamp;
        const QByteArray whole = wholeDocument(set, names, named);
        QVERIFY(savedSheets(set, names, info, stamp) == whole);
        QVERIFY(wholeDocument(set, names, named) == whole);
        SheetPdf::SheetInfo later = named;
        later.created = info.created.addSecs(1);
        QVERIFY(wholeDocument(set, names, later) != whole);
        QCOMPARE(MarkerPdf::pageCount(&buffer), 2);
    }

    // A failed write at any point stops the writer: that call and every one
    // after it is false with the device's own reason.
    void writerStopsAtAFailedWrite_data()
    {
        QTest::addColumn<int>("call");      // begin 0, markers 1 to 14, finish 15
        QTest::addColumn<double>("into");   // how far into that call's bytes
        QTest::newRow("at begin") << 0 << 0.5;
        QTest::newRow("in a marker's image") << 4 << 0.5;
        QTest::newRow("as a full page goes out") << 12 << 0.999;
        QTest::newRow("in the last page, at finish") << 15 << 0.01;
        QTest::newRow("in the trailer") << 15 << 0.999;
    }
    void writerStopsAtAFailedWrite()
    {
        QFETCH(int, call);
        QFETCH(double, into);
        const MarkerImageList set = repeatedMarkers(14);
        const QStringList names = repeatedValues(14);
        const SheetPdf::SheetInfo info = fixedInfo();
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        SheetPdf::Writer sound(&buffer);
        const QList<WriterCall> whole =
            makeCalls(writerCalls(sound, set, names, info), [&] { return sound.bytesWritten(); });
        const qint64 before = call == 0 ? 0 : whole.at(call - 1).bytes;
        const qint64 capacity = before + qint64((whole.at(call).bytes - before) * into);
        QVERIFY(capacity > before && capacity < whole.at(call).bytes);

        FailingDevice device(capacity);
        device.open(QIODevice::ReadWrite);
        SheetPdf::Writer writer(&device);
        // The disk has room again after the failed call: the document has a
        // gap, so the writer still refuses.
        const QList<std::function<bool(QString *)>> all = writerCalls(writer, set, names, info);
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
        // Nothing more reached the device once it had room again.
        QVERIFY(writer.bytesWritten() <= capacity);
        QCOMPARE(device.size(), capacity);
    }

    // Each page's "s / N", known only once the last marker is in, ends at
    // the grid's right edge (200 mm) however many digits it has.
    void pageNumbersCountTheSheets_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("numbers");   // of each page
        QTest::newRow("one marker") << 1 << QStringList{"1 / 1"};
        QTest::newRow("one full sheet") << 12 << QStringList{"1 / 1"};
        QTest::newRow("one over") << 13 << QStringList{"1 / 2", "2 / 2"};
        QTest::newRow("eleven sheets")
            << 121 << QStringList{"1 / 11", "2 / 11", "3 / 11", "4 / 11", "5 / 11", "6 / 11", "7 / 11",
                                  "8 / 11", "9 / 11", "10 / 11", "11 / 11"};
    }
    void pageNumbersCountTheSheets()
    {
        QFETCH(int, count);
        QFETCH(QStringList, numbers);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("sheets.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const MarkerImageList set = repeatedMarkers(count);
        const QStringList names = repeatedValues(count);
        SheetPdf::Writer writer(&file);
        QVERIFY(writer.begin(fixedInfo()));
        for (int i = 0; i < count; ++i)
            QVERIFY(writer.addMarker(set.pngData(i), names.at(i)));
        QCOMPARE(writer.sheets(), numbers.size());
        QVERIFY(writer.finish());
        file.close();

        const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
        for (int p = 0; p < numbers.size(); ++p) {
            const QString page = QString::number(p + 1);
            const QString html = runProgram("pdftotext", {"-bbox", "-f", page, "-l", page, path, "-"}).out;
            // The footer's right half, below the X bar's label: the page
            // number only.
            QStringList text;
            double right = 0;
            auto it = word.globalMatch(html);
            while (it.hasNext()) {
                const auto m = it.next();
                if (m.captured(1).toDouble() > 105 * ptPerMm && m.captured(2).toDouble() > 285 * ptPerMm) {
                    text << m.captured(4);
                    right = m.captured(3).toDouble();
                }
            }
            QCOMPARE(text.join(' '), numbers.at(p));
            QVERIFY2(qAbs(right - 200 * ptPerMm) <= 0.05, qPrintable(QString::number(right, 'f', 3)));
        }
    }

    // No markers: no document, as readers refuse one without pages; the
    // writer still takes a marker after the refusal.
    void sheetsWithoutMarkersAreRefused()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        SheetPdf::Writer writer(&buffer);
        QVERIFY(writer.begin(fixedInfo()));
        const qint64 begun = writer.bytesWritten();
        QString error;
        QVERIFY(!writer.finish(&error));
        QVERIFY2(error.contains("no pages"), qPrintable(error));
        QCOMPARE(writer.bytesWritten(), begun);
        QCOMPARE(writer.sheets(), 0);
        QVERIFY(writer.addMarker(repeatedMarkers(1).pngData(0), QStringLiteral("A")) && writer.finish());
        QCOMPARE(MarkerPdf::pageCount(&buffer), 1);
    }
};

QIRA_TEST_MAIN(TestSheetWriter)
#include "tst_sheetwriter.moc"
