// SPDX-License-Identifier: Apache-2.0
// The sheets' scale bars and a printer's compensation: 150 mm along X and
// 200 mm along Y, ticks every 5 mm, labelled, clear of every marker and cut
// mark, each drawn at 1 / scale for a calibrated printer; markers drawn at
// 60 / scale about their cells' centres with the cut marks on their edges;
// both PDFs asking the print dialog not to scale.
#include "testmain.h"
#include "testfiles.h"

#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cmath>

#include "markerdecoder.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "pagedrawing.h"
#include "core/output/printerprofile.h"
#include "repeatedmarkers.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"

namespace {

constexpr double pageWidthMm = 210.0, pageHeightMm = 297.0;

PrinterProfile profile(double scaleX, double scaleY)
{
    PrinterProfile p;
    if (scaleX != 1.0 || scaleY != 1.0) {
        p.name = QStringLiteral("office laser");
        p.scaleX = scaleX;
        p.scaleY = scaleY;
    }
    return p;
}

struct Saved
{
    SaveReport report;
    QString sheets, pdf;
};

// The sheets (and with `pdf` the 60 mm PDF) of `set` for `printer`.
Saved save(const QString &dir, const MarkerImageList &set, const PrinterProfile &printer,
           bool pdf = false)
{
    OutputRequest request = OutputRequest::window(dir, QStringLiteral("2021-03-05-143211"), false,
                                                  false, pdf, true, false);
    request.sheetInfo.scaleLabel = QStringLiteral("50 mm — 100 % 打印，请勿缩放");
    request.sheetInfo.labelFont = QFont(QStringLiteral("黑体"));
    request.printer = printer;
    request.setId = QStringLiteral("5eedc0de");
    SaveOutputs outputs(request);
    MarkerPlacements placements(set.size());
    QStringList names;
    for (int i = 0; i < set.size(); ++i)
        names << gridTestCode(i);
    Saved saved;
    if (pdf)
        saved.report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, set, names, placements);
    const SaveReport sheets = SetSave::feed(outputs, SaveOutputs::Stage::Sheets, set, names, placements);
    saved.report.writtenPaths += sheets.writtenPaths;
    if (saved.report.firstFailure.isEmpty())
        saved.report.firstFailure = sheets.firstFailure;
    for (const QString &path : saved.report.writtenPaths)
        (path.contains(QStringLiteral("sheets_")) ? saved.sheets : saved.pdf) = path;
    return saved;
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

QRectF box(const Segment &s)
{
    return QRectF(s.a, s.b).normalized();
}

// Distance between two axis-parallel boxes (a stroke is a flat one).
double gap(const QRectF &a, const QRectF &b)
{
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

bool horizontal(const Segment &s)
{
    return near(s.a.y(), s.b.y(), 1e-6);
}

// A page's strokes sorted out: the bars (thick), their ticks (thin strokes
// with an end on a bar's line, across it) and the cut marks (the rest).
struct Strokes
{
    QList<Segment> xBar, yBar, footerBar, xTicks, yTicks, footerTicks, marks;
};

Strokes sortStrokes(const QByteArray &content)
{
    Strokes out;
    const QList<Segment> all = segments(content);
    for (const Segment &s : all) {
        if (s.widthPt <= 0.3)
            continue;
        if (!horizontal(s))
            out.yBar << s;
        else
            (near(s.a.y(), 10.0, 0.01) ? out.footerBar : out.xBar) << s;
    }
    if (out.xBar.size() != 1 || out.yBar.size() != 1 || out.footerBar.size() != 1)
        return out;
    const QRectF xLine = box(out.xBar.first()), yLine = box(out.yBar.first());
    const QRectF footerLine = box(out.footerBar.first());
    for (const Segment &s : all) {
        if (s.widthPt > 0.3)
            continue;
        const QRectF b = box(s);
        if (!horizontal(s) && gap(b, xLine) < 1e-6 && near(b.top(), xLine.top(), 1e-6))
            out.xTicks << s;
        else if (horizontal(s) && gap(b, yLine) < 1e-6 && near(b.left(), yLine.left(), 1e-6))
            out.yTicks << s;
        else if (!horizontal(s) && gap(b, footerLine) < 1e-6)
            out.footerTicks << s;
        else
            out.marks << s;
    }
    return out;
}

// The ticks' distances from `origin` along the bar and their lengths.
QList<QPointF> tickPlaces(const QList<Segment> &ticks, bool alongX, double origin)
{
    QList<QPointF> places;
    for (const Segment &s : ticks) {
        const QRectF b = box(s);
        places << (alongX ? QPointF(b.left() - origin, b.height())
                          : QPointF(origin - b.top(), b.width()));
    }
    std::sort(places.begin(), places.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return places;
}

} // namespace

class TestSheetBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("pdftoppm").isEmpty(), "poppler-utils are needed");
    }

    void barsPrintTrue_data()
    {
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("no calibration") << 1.0 << 1.0;
        QTest::newRow("X 0.98, Y 1.01") << 0.98 << 1.01;
        QTest::newRow("X 1.02, Y 0.97") << 1.02 << 0.97;
    }
    // On every page: the X bar exactly 150 / scale_x mm, the Y bar 200 /
    // scale_y mm, a tick every 5 / scale mm (every other one half as long),
    // each labelled with its true length past its end; bars, ticks and labels
    // at least 0.5 mm from every cut mark and marker and 4 mm from the page's
    // edges. The 50 mm bar stays where it was, compensated too.
    void barsPrintTrue()
    {
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QTemporaryDir tmp;
        const Saved saved = save(tmp.path(), repeatedMarkers(13), profile(scaleX, scaleY));
        QVERIFY2(saved.report.ok(), qPrintable(saved.report.firstFailure));
        const Document doc = readDocument(saved.sheets);
        QCOMPARE(doc.pages.size(), 2);
        for (const PageDrawing &page : doc.pages) {
            const Strokes strokes = sortStrokes(page.content);
            QCOMPARE(strokes.xBar.size(), 1);
            QCOMPARE(strokes.yBar.size(), 1);
            QCOMPARE(strokes.footerBar.size(), 1);
            const QRectF xLine = box(strokes.xBar.first()), yLine = box(strokes.yBar.first());
            const QRectF footerLine = box(strokes.footerBar.first());
            QVERIFY2(near(xLine.width(), 150 / scaleX, 0.05), qPrintable(QString::number(xLine.width())));
            QVERIFY2(near(yLine.height(), 200 / scaleY, 0.05), qPrintable(QString::number(yLine.height())));
            QVERIFY2(near(footerLine.width(), 50 / scaleX, 0.05), qPrintable(QString::number(footerLine.width())));
            QVERIFY(near(footerLine.left(), 10.0, 0.01));
            QCOMPARE(strokes.footerTicks.size(), 6);

            const auto checkTicks = [](const QList<QPointF> &places, double stepMm, double longMm) {
                for (int k = 0; k < places.size(); ++k) {
                    const double at = k * stepMm, length = k % 2 == 0 ? longMm : longMm / 2;
                    if (!near(places.at(k).x(), at, 0.05) || !near(places.at(k).y(), length, 0.05))
                        return QString("tick %1 at %2, %3 long").arg(k).arg(places.at(k).x())
                            .arg(places.at(k).y());
                }
                return QString();
            };
            const QList<QPointF> xTicks = tickPlaces(strokes.xTicks, true, xLine.left());
            const QList<QPointF> yTicks = tickPlaces(strokes.yTicks, false, yLine.bottom());
            QCOMPARE(xTicks.size(), 31);
            QCOMPARE(yTicks.size(), 41);
            QString problem = checkTicks(xTicks, 5 / scaleX, 2.0);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            problem = checkTicks(yTicks, 5 / scaleY, 1.2);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // X ticks point up, Y ticks in from the left edge.
            for (const Segment &s : strokes.xTicks)
                QVERIFY(box(s).bottom() > xLine.top());
            for (const Segment &s : strokes.yTicks)
                QVERIFY(box(s).right() > yLine.left());

            // The labels: "150 mm" after the X bar's right end, "200 mm"
            // turned, below the Y bar's lower end.
            QList<QRectF> labels;
            for (const PlacedText &t : placedTexts(page.content)) {
                if (t.text == "150 mm") {
                    QVERIFY(!t.turned && t.box.left() > xLine.right() && t.box.left() < xLine.right() + 4);
                    QVERIFY(near(t.box.top(), xLine.top(), 0.5));
                    labels << t.box;
                } else if (t.text == "200 mm") {
                    QVERIFY(t.turned && t.box.bottom() < yLine.top() && t.box.bottom() > yLine.top() - 4);
                    QVERIFY(t.box.left() >= 4.0 && t.box.right() <= 6.0);
                    labels << t.box;
                }
            }
            QCOMPARE(labels.size(), 2);

            QList<QRectF> drawn = placedImages(page.content).values();
            QVERIFY(!drawn.isEmpty() && !strokes.marks.isEmpty());
            QList<QRectF> ours = labels;
            for (const QList<Segment> *list : {&strokes.xBar, &strokes.yBar, &strokes.xTicks, &strokes.yTicks})
                for (const Segment &s : *list)
                    ours << box(s);
            for (const QRectF &r : ours) {
                const QString at = QString("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right())
                                       .arg(r.bottom());
                QVERIFY2(r.left() >= 4 && r.right() <= pageWidthMm - 4 && r.top() >= 4
                             && r.bottom() <= pageHeightMm - 4,
                         qPrintable(at));
                for (const Segment &m : strokes.marks)
                    QVERIFY2(gap(r, box(m)) >= 0.5, qPrintable(at + " near a cut mark"));
                for (const QRectF &marker : drawn)
                    QVERIFY2(gap(r, marker) >= 0.5, qPrintable(at + " near a marker"));
            }
        }
    }

    void footerCodeKeepsItsQuietZone_data()
    {
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("no calibration") << 1.0 << 1.0;
        QTest::newRow("X 0.98, Y 1.01") << 0.98 << 1.01;
        QTest::newRow("X 1.02, Y 0.97") << 1.02 << 0.97;
    }
    // On every page the footer code, about 8 mm square in the footer band
    // and 4 mm from the page's edges, with 2 mm around it that nothing else
    // is drawn in: no bar, tick, cut mark, marker or text (the id beside it,
    // the page number, the X bar's label), whatever the printer's
    // compensation made of the bars.
    void footerCodeKeepsItsQuietZone()
    {
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QTemporaryDir tmp;
        const Saved saved = save(tmp.path(), repeatedMarkers(13), profile(scaleX, scaleY));
        QVERIFY2(saved.report.ok(), qPrintable(saved.report.firstFailure));
        const Document doc = readDocument(saved.sheets);
        QCOMPARE(doc.pages.size(), 2);
        for (const PageDrawing &page : doc.pages) {
            const QRectF code = footerCodeRect(page.content);
            QVERIFY(!code.isNull());
            const QString at = QString("code (%1, %2) %3 x %4").arg(code.left()).arg(code.top())
                                   .arg(code.width()).arg(code.height());
            QVERIFY2(near(code.width(), 8.1, 0.01) && near(code.height(), 8.1, 0.01), qPrintable(at));
            // Below the grid, in the footer band.
            QVERIFY2(code.left() >= 4 && code.right() <= pageWidthMm - 4 && code.top() >= 4
                         && code.bottom() < 21 - 2,
                     qPrintable(at));
            QList<QRectF> others = placedImages(page.content).values();
            for (const Segment &s : segments(page.content))
                others << box(s);
            bool sawId = false;
            for (const PlacedText &t : placedTexts(page.content)) {
                others << t.box;
                sawId |= t.text == "Set 5eedc0de";
            }
            QVERIFY(sawId);
            for (const QRectF &r : others)
                QVERIFY2(gap(r, code) >= 2.0 - 1e-3,
                         qPrintable(at + QString(" near (%1, %2)-(%3, %4)").arg(r.left()).arg(r.top())
                                             .arg(r.right()).arg(r.bottom())));
        }
    }

    void markersCompensated_data()
    {
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("no calibration") << 1.0 << 1.0;
        QTest::newRow("X 0.98, Y 1.01") << 0.98 << 1.01;
        QTest::newRow("X 1.02, Y 0.97") << 1.02 << 0.97;
    }
    // Each marker drawn at 60 / scale mm, the layout scaled about the page's
    // centre (so the printer brings the pitch back to 65 mm too), cut marks
    // on each line of each drawn marker's edges on both sides, none within
    // 0.9 mm of a marker.
    void markersCompensated()
    {
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QTemporaryDir tmp;
        const Saved saved = save(tmp.path(), repeatedMarkers(12), profile(scaleX, scaleY));
        QVERIFY2(saved.report.ok(), qPrintable(saved.report.firstFailure));
        const Document doc = readDocument(saved.sheets);
        QCOMPARE(doc.pages.size(), 1);
        const PageDrawing &page = doc.pages.first();
        const QMap<QByteArray, QRectF> drawn = placedImages(page.content);
        QCOMPARE(drawn.size(), 12);
        const QList<Segment> marks = sortStrokes(page.content).marks;
        for (int c = 0; c < 12; ++c) {
            const QRectF r = drawn.value("Im" + QByteArray::number(c));
            // The cell's centre moved away from the page's by 1 / scale, in
            // millimetres from the bottom left.
            const QPointF cell(10 + 30 + (c % 3) * 65, 21 + 30 + (c / 3) * 65);
            const QPointF centre(105 + (cell.x() - 105) / scaleX, pageHeightMm - (148.5 + (cell.y() - 148.5) / scaleY));
            QVERIFY2(near(r.width(), 60 / scaleX, 0.01) && near(r.height(), 60 / scaleY, 0.01)
                         && near(r.center().x(), centre.x(), 0.01) && near(r.center().y(), centre.y(), 0.01),
                     qPrintable(QString("cell %1: %2 x %3 at %4, %5").arg(c).arg(r.width()).arg(r.height())
                                    .arg(r.center().x()).arg(r.center().y())));
            for (const Segment &m : marks)
                QVERIFY2(gap(box(m), r) >= 0.9, qPrintable(QString("cell %1").arg(c)));
            const auto onLine = [&](bool vertical, double at, bool before) {
                for (const Segment &s : marks) {
                    const QRectF b = box(s);
                    if (vertical && near(b.left(), at, 0.01) && near(b.right(), at, 0.01)
                        && (before ? b.top() > r.bottom() : b.bottom() < r.top()))
                        return true;
                    if (!vertical && near(b.top(), at, 0.01) && near(b.bottom(), at, 0.01)
                        && (before ? b.right() < r.left() : b.left() > r.right()))
                        return true;
                }
                return false;
            };
            for (bool side : {true, false}) {
                QVERIFY2(onLine(true, r.left(), side) && onLine(true, r.right(), side),
                         qPrintable(QString("cell %1").arg(c)));
                QVERIFY2(onLine(false, r.top(), side) && onLine(false, r.bottom(), side),
                         qPrintable(QString("cell %1").arg(c)));
            }
        }
    }

    void documentsAskNotToScale_data()
    {
        QTest::addColumn<bool>("sheets");
        QTest::newRow("60 mm PDF") << false;
        QTest::newRow("sheets") << true;
    }
    // The catalogue's viewer preferences: no print scaling, in a PDF 1.6
    // document (where that entry came in), in the plain catalogue.
    void documentsAskNotToScale()
    {
        QFETCH(bool, sheets);
        QTemporaryDir tmp;
        const Saved saved = save(tmp.path(), repeatedMarkers(2), profile(0.98, 1.01), true);
        QVERIFY2(saved.report.ok(), qPrintable(saved.report.firstFailure));
        const QString path = sheets ? saved.sheets : saved.pdf;
        QVERIFY(readFile(path).contains("/Type /Catalog /Pages 2 0 R /ViewerPreferences << /PrintScaling /None >> "));
        QPDF pdf;
        const QByteArray file = QFile::encodeName(path);
        pdf.processFile(file.constData());
        QCOMPARE(QByteArray::fromStdString(pdf.getPDFVersion()), QByteArray("1.6"));
        QVERIFY(pdf.getRoot().getKey("/ViewerPreferences").getKey("/PrintScaling").isNameAndEquals("/None"));
    }

    // poppler renders the compensated sheet: every marker reads back, and
    // the bars' ink is as long as drawn.
    void compensatedSheetRenders()
    {
        constexpr double scaleX = 0.98, scaleY = 1.01;
        MarkerImageList set;
        for (int i = 0; i < 12; ++i)
            set.append(renderMarker(gridTestCode(i), CodeParam::groundDefaults()).image);
        QTemporaryDir tmp;
        const Saved saved = save(tmp.path(), set, profile(scaleX, scaleY));
        QVERIFY2(saved.report.ok(), qPrintable(saved.report.firstFailure));
        constexpr int dpi = 200;
        QVERIFY(runProgram("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile",
                                 saved.sheets, tmp.filePath("page")}).exitCode == 0);
        const QImage page = QImage(tmp.filePath("page.png")).convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(page.width(), qRound(pageWidthMm / 25.4 * dpi));
        const double px = dpi / 25.4;
        for (int c = 0; c < 12; ++c) {
            const double w = 60 / scaleX, h = 60 / scaleY;
            const double x = 40 + (c % 3) * 65 - w / 2 - 2, y = 51 + (c / 3) * 65 - h / 2 - 2;
            const DecodedMarker decoded = decodeMarker(
                page.copy(qRound(x * px), qRound(y * px), qRound((w + 4) * px), qRound((h + 4) * px)));
            QVERIFY2(decoded.found, qPrintable(QString("cell %1").arg(c + 1)));
            QCOMPARE(QString::fromLatin1(decoded.bytes), gridTestCode(c));
        }
        // The longest dark run along a row (or column) near `atMm`, in mm.
        const auto longestRun = [&](bool row, double atMm) {
            int best = 0;
            for (int line = qRound((atMm - 0.3) * px); line <= qRound((atMm + 0.3) * px); ++line) {
                int run = 0;
                const int length = row ? page.width() : page.height();
                for (int i = 0; i < length; ++i) {
                    const bool dark = qGray(row ? page.pixel(i, line) : page.pixel(line, i)) < 160;
                    run = dark ? run + 1 : 0;
                    best = std::max(best, run);
                }
            }
            return best / px;
        };
        const double xRun = longestRun(true, 284.0), yRun = longestRun(false, 4.2);
        QVERIFY2(near(xRun, 150 / scaleX, 0.3), qPrintable(QString::number(xRun)));
        QVERIFY2(near(yRun, 200 / scaleY, 0.3), qPrintable(QString::number(yRun)));
    }
};

QIRA_TEST_MAIN(TestSheetBars)
#include "tst_sheetbars.moc"
