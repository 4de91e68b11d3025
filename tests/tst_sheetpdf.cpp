// SPDX-License-Identifier: Apache-2.0
// The print sheets: A4 pages of 3 x 4 markers at exactly 60 mm, each marker's
// image at its cell and stored once, cut marks clear of every marker, a
// 50 mm scale bar, and pages whose markers still read back once rendered.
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

#include <cmath>
#include <optional>
#include <set>

#include "failingdevice.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "markerdecoder.h"
#include "core/render/markerimagelist.h"
#include "core/png/markerpng.h"
#include "core/render/markerrenderer.h"
#include "core/output/outputnames.h"
#include "pagedrawing.h"
#include "repeatedmarkers.h"
#include "core/output/printerprofile.h"
#include "core/output/sheetdrawing.h"
#include "core/output/sheetpdf.h"
#include "core/workprogress.h"

namespace {

constexpr double ptPerMm = 72.0 / 25.4;
// A4 in millimetres and the grid as a ruler sees it: 3 x 60 mm + 2 x 5 mm
// across 210 mm leaves 10 mm each side; 4 x 60 mm + 3 x 5 mm down 297 mm
// leaves 21 mm above and below.
constexpr double leftMm = 10.0, topMm = 21.0, pitchMm = 65.0, markerMm = 60.0;

// Cell c's marker in page millimetres from the bottom left, as PDF measures.
QRectF expectedCellMm(int c)
{
    const double x = leftMm + (c % 3) * pitchMm;
    const double top = topMm + (c / 3) * pitchMm;
    return QRectF(x, 297.0 - top - markerMm, markerMm, markerMm);
}

bool near(double a, double b, double tolerance = 0.01)
{
    return std::abs(a - b) <= tolerance;
}

// `kept`: where the save's placements go (their sheets and cells).
SaveReport saveSheets(const QString &dir, const MarkerImageList &set, const QStringList &names,
                      WorkProgress *progress = nullptr, MarkerPlacements *kept = nullptr)
{
    OutputRequest request = OutputRequest::window(dir, QStringLiteral("2021-03-05-143211"), false,
                                                  false, false, true, false);
    request.sheetInfo.scaleLabel = QStringLiteral("50 mm — 100 % 打印，请勿缩放");
    request.sheetInfo.labelFont = QFont(QStringLiteral("黑体"));
    SaveOutputs outputs(request);
    // The values under the markers; the names stand in where there are none.
    MarkerPlacements placements(set.size());
    for (int i = 0; i < placements.size(); ++i)
        placements[i].value = names.value(i);
    const SaveReport report = SetSave::feed(outputs, SaveOutputs::Stage::Sheets, set, names, placements, progress);
    if (kept)
        *kept = placements;
    return report;
}

} // namespace

class TestSheetPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "pdfimages", "pdftoppm", "pdftotext", "qpdf"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     "poppler-utils and qpdf are needed");
    }

    // Page count, each image at its cell at 60 mm and stored once, the marks
    // and the scale bar, for full and partly filled last pages.
    void sheetsHoldEveryMarkerAtItsCell_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("one marker") << 1 << 1;
        QTest::newRow("one full sheet") << 12 << 1;
        QTest::newRow("one over") << 13 << 2;
        QTest::newRow("three sheets, last part filled") << 31 << 3;
    }
    void sheetsHoldEveryMarkerAtItsCell()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        QCOMPARE(SheetPdf::sheetCount(count), pages);
        const MarkerImageList set = repeatedMarkers(count);
        QTemporaryDir tmp;
        WorkProgress progress;
        const SaveReport report = saveSheets(tmp.path(), set, repeatedValues(count), &progress);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        QCOMPARE(progress.done.load(), count);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"sheets_2021-03-05-143211.pdf"});
        const QString pdf = report.writtenPaths.value(0);

        const QString info = runProgram("pdfinfo", {"-f", "1", "-l", QString::number(pages), pdf}).out;
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(info));
        QCOMPARE(info.count(QRegularExpression(R"(Page\s+\d+\s+size:\s+595.276 x 841.89 pts \(A4\))")),
                 pages);
        const ProgramRun check = runProgram("qpdf", {"--check", pdf});
        QVERIFY2(check.exitCode == 0 && check.out.contains("No syntax or stream encoding errors"),
                 qPrintable(check.out));
        // pdfimages: one image per marker at 1334 px over 60 mm (564.7 ppi).
        const QString list = runProgram("pdfimages", {"-list", pdf}).out;
        QCOMPARE(list.count(QRegularExpression(
                     R"(\n\s+\d+\s+\d+\s+image\s+1334\s+1334\s+gray\s+1\s+8\s+image\s+no\s+\d+\s+0\s+565\s+565)")),
                 count);

        const Document doc = readDocument(pdf);
        QCOMPARE(doc.pages.size(), pages);
        // Each marker's data is one image object, used by its cell only.
        QCOMPARE(doc.imageObjects, count);
        std::set<QPDFObjGen> used;
        const QRegularExpression placed(QStringLiteral(
            R"(q ([\d.]+) 0 0 ([\d.]+) ([\d.]+) ([\d.]+) cm /(Im\d+) Do\s+Q)"));
        for (int p = 0; p < pages; ++p) {
            const PageDrawing &page = doc.pages.at(p);
            const int cells = qMin(12, count - p * 12);
            QCOMPARE(page.images.size(), cells);
            QList<QRectF> markerRects;
            auto it = placed.globalMatch(QString::fromLatin1(page.content));
            int c = 0;
            for (; it.hasNext(); ++c) {
                const auto m = it.next();
                const int i = p * 12 + c;
                const QRectF at(m.captured(3).toDouble() / ptPerMm, m.captured(4).toDouble() / ptPerMm,
                                m.captured(1).toDouble() / ptPerMm, m.captured(2).toDouble() / ptPerMm);
                const QRectF want = expectedCellMm(c);
                QVERIFY2(near(at.x(), want.x()) && near(at.y(), want.y()) && near(at.width(), 60)
                             && near(at.height(), 60),
                         qPrintable(QString("marker %1 at %2 %3 %4 %5").arg(i).arg(at.x()).arg(at.y())
                                        .arg(at.width()).arg(at.height())));
                const QByteArray name = m.captured(5).toLatin1();
                QVERIFY(page.images.contains(name));
                QVERIFY(!used.count(page.images.value(name)));
                used.insert(page.images.value(name));
                QVERIFY2(page.imageData.value(name) == MarkerPng::imageData(set.pngData(i)),
                         qPrintable(QString("marker %1").arg(i)));
                markerRects << at;
            }
            QCOMPARE(c, cells);

            // Cut marks: thin strokes, none within 0.9 mm of a marker, on
            // the page, and on each line of each marker's four edges.
            const QList<Segment> strokes = segments(page.content);
            QList<Segment> marks, bars;
            for (const Segment &s : strokes)
                (s.widthPt <= 0.3 ? marks : bars) << s;
            QVERIFY(!marks.isEmpty());
            for (const Segment &s : marks) {
                for (const QRectF &r : markerRects)
                    QVERIFY2(distance(s, r) >= 0.9,
                             qPrintable(QString("mark (%1, %2)-(%3, %4)").arg(s.a.x()).arg(s.a.y())
                                            .arg(s.b.x()).arg(s.b.y())));
                for (const QPointF &e : {s.a, s.b})
                    QVERIFY(e.x() > 3 && e.x() < 207 && e.y() > 3 && e.y() < 294);
            }
            for (const QRectF &r : markerRects) {
                const auto onLine = [&](bool vertical, double at, bool before) {
                    for (const Segment &s : marks) {
                        if (vertical && near(s.a.x(), at) && near(s.b.x(), at)
                            && (before ? s.a.y() > r.bottom() : s.a.y() < r.top()))
                            return true;
                        if (!vertical && near(s.a.y(), at) && near(s.b.y(), at)
                            && (before ? s.a.x() < r.left() : s.a.x() > r.right()))
                            return true;
                    }
                    return false;
                };
                for (bool side : {true, false}) {
                    QVERIFY(onLine(true, r.left(), side) && onLine(true, r.right(), side));
                    QVERIFY(onLine(false, r.top(), side) && onLine(false, r.bottom(), side));
                }
            }

            // The scale bar: of the thicker strokes (it, the X and the Y
            // bar) the one 10 mm above the bottom edge, horizontal, exactly
            // 50 mm and below the grid, with a tick across each end.
            QCOMPARE(bars.size(), 3);
            QList<Segment> footerBars;
            for (const Segment &s : bars)
                if (near(s.a.y(), 10.0) && near(s.b.y(), 10.0))
                    footerBars << s;
            QCOMPARE(footerBars.size(), 1);
            const Segment bar = footerBars.first();
            QVERIFY(near(bar.a.y(), bar.b.y(), 1e-6));
            QVERIFY2(near(std::abs(bar.b.x() - bar.a.x()), 50.0, 0.001),
                     qPrintable(QString::number(bar.b.x() - bar.a.x(), 'f', 4)));
            QVERIFY(bar.a.y() < 297.0 - topMm - 4 * markerMm - 3 * 5.0 - 5);
            for (double end : {bar.a.x(), bar.b.x()}) {
                bool ticked = false;
                for (const Segment &s : marks)
                    ticked |= near(s.a.x(), end) && near(s.b.x(), end)
                        && qMin(s.a.y(), s.b.y()) < bar.a.y() && qMax(s.a.y(), s.b.y()) > bar.a.y();
                QVERIFY(ticked);
            }
        }
        QCOMPARE(int(used.size()), count);

        // What a reader extracts: value and index under each marker, the
        // page number and count in the footer.
        const QString text = runProgram("pdftotext", {"-f", QString::number(pages), "-l",
                                               QString::number(pages), "-layout", pdf, "-"}).out;
        const int lastMarker = count - 1;
        QVERIFY2(text.contains(gridTestCode(lastMarker % 4)) && text.contains(QStringLiteral("#%1").arg(count))
                     && text.contains(QRegularExpression(QStringLiteral("%1\\s*/\\s*%1").arg(pages))),
                 qPrintable(text));
    }

    // A whole page as poppler renders it: every marker on it reads back, and
    // the scale label is on the page; every font is embedded, and the text,
    // Chinese too, is found by a reader.
    void renderedPageReadsBack()
    {
        constexpr int count = 12;
        MarkerImageList set;
        QStringList names;
        for (int i = 0; i < count; ++i) {
            set.append(renderMarker(gridTestCode(i), CodeParam::groundDefaults()).image);
            names << gridTestCode(i);
        }
        // A value Helvetica cannot show.
        names[1] = QStringLiteral("货架一号");
        QTemporaryDir tmp;
        const SaveReport report = saveSheets(tmp.path(), set, names);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        const QString pdf = report.writtenPaths.value(0);
        const QString fonts = runProgram("pdffonts", {pdf}).out;
        const QStringList fontRows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY2(!fontRows.isEmpty(), qPrintable(fonts));
        for (const QString &row : fontRows)
            QVERIFY2(row.contains(QRegularExpression(QStringLiteral("Type 3 +Custom +yes "))), qPrintable(fonts));

        constexpr int dpi = 200;
        QVERIFY(runProgram("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", pdf,
                                 tmp.filePath("page")}).exitCode == 0);
        const QImage page(tmp.filePath("page.png"));
        QCOMPARE(page.width(), qRound(210 / 25.4 * dpi));
        const double pxPerMm = dpi / 25.4;
        for (int c = 0; c < count; ++c) {
            // The cell from the top, with 2 mm around it.
            const double x = leftMm + (c % 3) * pitchMm - 2, y = topMm + (c / 3) * pitchMm - 2;
            const QImage cell = page.copy(qRound(x * pxPerMm), qRound(y * pxPerMm),
                                          qRound(64 * pxPerMm), qRound(64 * pxPerMm));
            const DecodedMarker decoded = decodeMarker(cell);
            QVERIFY2(decoded.found, qPrintable(QString("cell %1").arg(c + 1)));
            QCOMPARE(QString::fromLatin1(decoded.bytes), gridTestCode(c));
        }
        const auto inked = [&](double xMm, double yMm, double wMm, double hMm) {
            const QImage part = page.copy(qRound(xMm * pxPerMm), qRound(yMm * pxPerMm),
                                          qRound(wMm * pxPerMm), qRound(hMm * pxPerMm));
            int dark = 0;
            for (int yy = 0; yy < part.height(); ++yy)
                for (int xx = 0; xx < part.width(); ++xx)
                    dark += qGray(part.pixel(xx, yy)) < 128;
            return dark;
        };
        // The label right of the bar, 10 mm above the bottom edge.
        QVERIFY2(inked(63, 284, 60, 5) > 200, "no scale label");
        // The values under the markers, the Chinese one too.
        for (int c : {0, 1})
            QVERIFY2(inked(leftMm + c * pitchMm + 1, topMm + markerMm + 0.5, 20, 3.5) > 20,
                     qPrintable(names.at(c)));
        const QString text = runProgram("pdftotext", {pdf, "-"}).out;
        QVERIFY2(text.contains(names.at(0)) && text.contains(names.at(1)), qPrintable(text));
    }

    // The set's id on every sheet: "Set <id>" in the footer, a footer code
    // that reads "QS<id>/<page>" on each page as poppler renders it, in its
    // place with its quiet zone free of ink, and the id in both PDFs'
    // keywords. Without an id, none of them.
    void footerNamesTheSet_data()
    {
        QTest::addColumn<QString>("setId");
        QTest::newRow("an id") << "0a1b2c3d";
        QTest::newRow("no id") << QString();
    }
    void footerNamesTheSet()
    {
        QFETCH(QString, setId);
        constexpr int count = 13, pages = 2;
        const MarkerImageList set = repeatedMarkers(count);
        const QStringList values = repeatedValues(count);
        QTemporaryDir tmp;
        OutputRequest request = OutputRequest::window(tmp.path(), QStringLiteral("2021-03-05-143211"), false,
                                                      false, true, true, false);
        request.setId = setId;
        SaveOutputs outputs(request);
        MarkerPlacements placements(count);
        for (int i = 0; i < count; ++i)
            placements[i].value = values.at(i);
        for (const SaveOutputs::Stage stage : {SaveOutputs::Stage::Pdf, SaveOutputs::Stage::Sheets})
            QVERIFY(SetSave::feed(outputs, stage, set, values, placements).ok());
        const QString pdf = outputs.report(SaveOutputs::Stage::Pdf).writtenPaths.value(0);
        const QString sheets = outputs.report(SaveOutputs::Stage::Sheets).writtenPaths.value(0);

        for (const QString &document : {pdf, sheets}) {
            const QString info = runProgram("pdfinfo", {document}).out;
            if (setId.isEmpty())
                QVERIFY2(!info.contains("Keywords:"), qPrintable(info));
            else
                QVERIFY2(info.contains(QRegularExpression("\\nKeywords:\\s+set_id=" + setId + "\\n")),
                         qPrintable(info));
        }
        constexpr int dpi = 300;
        const double px = dpi / 25.4;
        const QRectF code = SheetDrawing::setCodeRectMm(PrinterProfile());
        for (int page = 1; page <= pages; ++page) {
            const QString p = QString::number(page);
            const QString text = runProgram("pdftotext", {"-f", p, "-l", p, sheets, "-"}).out;
            QCOMPARE(text.contains("Set " + setId), !setId.isEmpty());
            const QString prefix = tmp.filePath("page" + p);
            QVERIFY(runProgram("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", p,
                                     "-l", p, sheets, prefix}).exitCode == 0);
            const QImage rendered = QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
            // The footer right of the X bar, the page number and the id's text in it too.
            const QImage footer = rendered.copy(QRectF(150 * px, 278 * px, 55 * px, 17 * px).toRect());
            const DecodedMarker decoded = decodeWithZxing(footer);
            QCOMPARE(decoded.found, !setId.isEmpty());
            if (setId.isEmpty())
                continue;
            QCOMPARE(decoded.bytes, QByteArray("QS" + setId.toLatin1() + '/' + p.toLatin1()));
            // The ink inside the quiet zone is the code's, filling its place
            // (about 8 mm square, a module of 0.45 mm at its edges).
            const QRectF quiet = code.adjusted(-2, -2, 2, 2);
            QRect inked;
            for (int y = qRound(quiet.top() * px); y < qRound(quiet.bottom() * px); ++y)
                for (int x = qRound(quiet.left() * px); x < qRound(quiet.right() * px); ++x)
                    if (rendered.constScanLine(y)[x] < 160)
                        inked |= QRect(x, y, 1, 1);
            const QRectF inkMm(inked.x() / px, inked.y() / px, inked.width() / px, inked.height() / px);
            const QString where = QString("ink %1, %2, %3 x %4 mm").arg(inkMm.x()).arg(inkMm.y())
                                      .arg(inkMm.width()).arg(inkMm.height());
            QVERIFY2(std::abs(inkMm.left() - code.left()) < 0.2 && std::abs(inkMm.top() - code.top()) < 0.2
                         && std::abs(inkMm.width() - 8.1) < 0.2 && std::abs(inkMm.height() - 8.1) < 0.2,
                     qPrintable(where));
            QVERIFY(code.left() > 165 && code.bottom() < 293);
        }
    }

    // A cancel stops the save between markers: every marker counted went
    // in whole (its sheet and cell noted), none after it, and no document is
    // left; a save cancelled before it starts writes nothing.
    void cancelStopsBetweenMarkers()
    {
        // Far more than go in before the cancel is seen.
        const MarkerImageList set = repeatedMarkers(10000);
        const QStringList values = repeatedValues(10000);
        WorkProgress progress;
        QFuture<void> canceller = QtConcurrent::run([&progress] {
            while (progress.done.load() < 7)
                QThread::yieldCurrentThread();
            progress.cancel();
        });
        QTemporaryDir stopped;
        MarkerPlacements placements;
        const SaveReport part = saveSheets(stopped.path(), set, values, &progress, &placements);
        canceller.waitForFinished();
        QVERIFY(part.cancelled && part.ok() && part.written == 0);
        const int done = progress.done.load();
        QVERIFY2(done >= 7 && done < set.size(), qPrintable(QString::number(done)));
        for (int i = 0; i < set.size(); ++i) {
            QCOMPARE(placements.at(i).sheet, i < done ? std::optional<int>(i / 12 + 1) : std::nullopt);
            QCOMPARE(placements.at(i).cell, i < done ? std::optional<int>(i % 12 + 1) : std::nullopt);
        }
        QVERIFY(QDir(stopped.path()).isEmpty());

        QTemporaryDir tmp;
        WorkProgress cancelled;
        cancelled.cancel();
        const SaveReport report = saveSheets(tmp.path(), set, values, &cancelled);
        QVERIFY(report.cancelled && report.writtenPaths.isEmpty() && report.ok());
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    // A full disk half way through leaves the writer's reason, not a file.
    void writeFailureIsReported()
    {
        const MarkerImageList set = repeatedMarkers(14);
        const QStringList values = repeatedValues(14);
        FailingDevice device(200000);
        device.open(QIODevice::ReadWrite);
        SheetPdf::SheetInfo info;
        info.scaleLabel = QStringLiteral("50 mm");
        SheetPdf::Writer writer(&device);
        QString error;
        bool ok = writer.begin(info, &error);
        int added = 0;
        for (; ok && added < set.size(); ++added)
            ok = writer.addMarker(set.pngData(added), values.at(added), &error);
        QVERIFY(!ok || !writer.finish(&error));
        QVERIFY2(error.contains("No space left on device"), qPrintable(error));
        // It ran out among the markers, not at the end.
        QVERIFY2(added < set.size(), qPrintable(QString::number(added)));
    }
};

QIRA_TEST_MAIN(TestSheetPdf)
#include "tst_sheetpdf.moc"
