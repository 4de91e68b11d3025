// SPDX-License-Identifier: Apache-2.0
// The installer's plan at a stated map scale: the smallest 1:N of the 1-2-5
// series at which the drawing fits A1, true to that scale printed at 100 %
// (read from the SVG's own numbers), a scale bar of the length it states,
// rendered by rsvg-convert without options; labels beside their squares and
// never over each other, left out with a note where they would be; and the
// PNG overview that states the same scale in its resolution.
#include "testmain.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include "core/values/codevalues.h"
#include "core/values/placement.h"
#include "core/output/siteoverview.h"
#include "core/output/siteplan.h"
#include "core/output/siteplanlayout.h"

namespace {

// A grid of nx × ny markers, xStep and yStep apart, each with its PDF page.
MarkerPlacements grid(int nx, int ny, int xStep, int yStep, int x0 = 0, int y0 = 0)
{
    MarkerPlacements set = groundGridRun({x0, nx, xStep, y0, ny, yStep}, "A", "B", {}).placements;
    MarkerPlacement *all = set.data();
    for (int i = 0; i < set.size(); ++i)
        all[i].pdfPage = i + 1;
    return set;
}

// A dense cross of five markers 70 mm apart in the corner of a sparse site.
MarkerPlacements sparseWithCluster()
{
    MarkerPlacements set = grid(6, 5, 2000, 2000);
    set += crossRun(11000, 9000, 70, 0, "C", "D").placements;
    return set;
}

struct Text
{
    QString text;
    double x = 0, y = 0, size = 0;
    QString id, cls;
};

// What a test reads of a plan: its paper, its squares and its texts.
struct PlanSvg
{
    double widthMm = 0, heightMm = 0;
    QRectF viewBox;
    double scale = 0;       // from the title
    QRectF bar;             // the scale bar, user units
    QList<QRectF> squares;  // unturned squares, user units
    QList<Text> texts;      // every text and tspan
    int labels = 0;

    double mmPerUnit() const { return widthMm / viewBox.width(); }
    Text byId(const QString &id) const
    {
        for (const Text &t : texts)
            if (t.id == id)
                return t;
        return {};
    }
};

bool readPlan(const QByteArray &svg, PlanSvg *plan, QString *error)
{
    QXmlStreamReader xml(svg);
    QString group;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto num = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        const QStringRef name = xml.name();
        if (name == QLatin1String("svg")) {
            const QStringList box = a.value("viewBox").toString().split(' ');
            if (box.size() == 4)
                plan->viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
            QString w = a.value("width").toString(), h = a.value("height").toString();
            if (!w.endsWith("mm") || !h.endsWith("mm")) {
                *error = "page size not in mm";
                return false;
            }
            plan->widthMm = w.chopped(2).toDouble();
            plan->heightMm = h.chopped(2).toDouble();
        } else if (name == QLatin1String("g")) {
            group = a.value("id").toString();
        } else if (name == QLatin1String("title")) {
            const QString title = xml.readElementText();
            if (title.startsWith("Site plan 1:"))
                plan->scale = title.mid(12).toDouble();
        } else if (name == QLatin1String("rect") && a.value("id") == QLatin1String("scale-bar")) {
            plan->bar = QRectF(num("x"), num("y"), num("width"), num("height"));
        } else if (name == QLatin1String("rect") && group == QLatin1String("markers")) {
            plan->squares << QRectF(num("x"), num("y"), num("width"), num("height"));
        } else if (name == QLatin1String("text") || name == QLatin1String("tspan")) {
            Text t{QString(), num("x"), num("y"), num("font-size"), a.value("id").toString(),
                   a.value("class").toString()};
            plan->labels += t.cls == QLatin1String("label") ? 1 : 0;
            xml.readNext();
            if (xml.isCharacters()) {
                t.text = xml.text().toString();
                xml.readNext();
            }
            plan->texts << t;
            if (xml.isStartElement() && xml.name() == QLatin1String("tspan")) {
                // A label's page line, right after the value.
                const QXmlStreamAttributes b = xml.attributes();
                plan->texts << Text{xml.readElementText(), b.value("x").toDouble(), b.value("y").toDouble(),
                                    b.value("font-size").toDouble(), QString(), "page"};
            }
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return !xml.hasError();
}

// "50 mm" and "2 m" in millimetres; 0 for anything else.
double statedLengthMm(const QString &text)
{
    const QRegularExpressionMatch m = QRegularExpression("^(\\d+(?:\\.\\d+)?) (mm|m)$").match(text);
    return m.hasMatch() ? m.captured(1).toDouble() * (m.captured(2) == "m" ? 1000.0 : 1.0) : 0.0;
}

// What a turned square covers, unturned.
QRectF squareBounds(const SitePlanLayout &layout, const SitePlanLayout::Marker &m)
{
    const double a = m.angleDeg * 3.14159265358979323846 / 180.0;
    const double r = layout.markerEdge / 2 * (std::abs(std::cos(a)) + std::abs(std::sin(a)));
    return QRectF(m.centre - QPointF(r, r), m.centre + QPointF(r, r));
}

bool fitsA1(double w, double h)
{
    return (w <= 841.0 && h <= 594.0) || (w <= 594.0 && h <= 841.0);
}

bool isRound(double v)   // 1, 2 or 5 times a power of ten
{
    const double power = std::pow(10.0, std::floor(std::log10(v) + 1e-9));
    const double f = v / power;
    return std::abs(f - 1) < 1e-9 || std::abs(f - 2) < 1e-9 || std::abs(f - 5) < 1e-9;
}

void siteRows()
{
    QTest::addColumn<MarkerPlacements>("set");
    QTest::addColumn<qint64>("scale");
    QTest::newRow("one marker") << grid(1, 1, 1000, 1000) << qint64(1);
    // 830 mm of markers fit A1's 841 mm at 1:10, but not with the margins.
    QTest::newRow("8.3 m x 5 m, margins past 1:10") << grid(2, 2, 8300, 5000) << qint64(20);
    // 400 x 700 mm at 1:10 fits A1 only the portrait way round.
    QTest::newRow("4 m x 7 m, portrait") << grid(2, 2, 4000, 7000) << qint64(10);
    // At 1:20 the markers alone are 750 x 650 mm: wider than A1 either way.
    QTest::newRow("15 m x 13 m") << grid(16, 14, 1000, 1000) << qint64(50);
    // At 1:200 the markers alone are a metre wide.
    QTest::newRow("200 m x 150 m") << grid(41, 31, 5000, 5000) << qint64(500);
}

} // namespace

Q_DECLARE_METATYPE(MarkerPlacement)

class TestSitePlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("rsvg-convert").isEmpty(),
                 "rsvg-convert is needed (librsvg2-bin)");
    }

    void series_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<qint64>("atLeast");
        QTest::addColumn<qint64>("atMost");
        QTest::newRow("below one") << 0.3 << qint64(1) << qint64(1);
        QTest::newRow("one") << 1.0 << qint64(1) << qint64(1);
        QTest::newRow("between 2 and 5") << 3.0 << qint64(5) << qint64(2);
        QTest::newRow("past 5") << 7.5 << qint64(10) << qint64(5);
        QTest::newRow("thousands") << 2500.0 << qint64(5000) << qint64(2000);
    }
    void series()
    {
        QFETCH(double, v);
        QFETCH(qint64, atLeast);
        QFETCH(qint64, atMost);
        QCOMPARE(SitePlanLayout::seriesAtLeast(v), atLeast);
        QCOMPARE(SitePlanLayout::seriesAtMost(v), atMost);
    }

    // The smallest N that fits, and printed at 100 % the markers are their
    // floor distance / N apart, their squares 60 mm / N (or the 1 mm floor).
    void scaleFitsA1_data() { siteRows(); }
    void scaleFitsA1()
    {
        QFETCH(MarkerPlacements, set);
        QFETCH(qint64, scale);
        PlanSvg plan;
        QString error;
        QVERIFY2(readPlan(SitePlan::svg(set), &plan, &error), qPrintable(error));
        QCOMPARE(plan.scale, double(scale));
        QCOMPARE(plan.byId("scale-ratio").text, QString("1:%1").arg(scale));
        QCOMPARE(plan.byId("title").text, QString("Site plan 1:%1").arg(scale));
        QVERIFY2(fitsA1(plan.widthMm, plan.heightMm),
                 qPrintable(QString("%1 x %2 mm").arg(plan.widthMm).arg(plan.heightMm)));
        QCOMPARE(plan.viewBox.topLeft(), QPointF(0, 0));
        QCOMPARE(plan.heightMm / plan.viewBox.height(), plan.mmPerUnit());

        QCOMPARE(plan.squares.size(), set.size());
        const double k = plan.mmPerUnit();
        const QPointF first = plan.squares.first().center(), last = plan.squares.last().center();
        const MarkerPlacement &a = set.first(), &b = set.last();
        QVERIFY(std::abs((last.x() - first.x()) * k - double(*b.xMm - *a.xMm) / scale) < 0.002);
        QVERIFY(std::abs((first.y() - last.y()) * k - double(*b.yMm - *a.yMm) / scale) < 0.002);
        QCOMPARE(plan.squares.first().width() * k, std::max(60.0 / scale, 1.0));
    }

    // The bar is as long on paper as the round length it states, divided by
    // N; a few centimetres, with "0" at its start and the length at its end.
    void scaleBar_data() { siteRows(); }
    void scaleBar()
    {
        QFETCH(MarkerPlacements, set);
        QFETCH(qint64, scale);
        PlanSvg plan;
        QString error;
        QVERIFY2(readPlan(SitePlan::svg(set), &plan, &error), qPrintable(error));
        const Text length = plan.byId("scale-length");
        const double stated = statedLengthMm(length.text);
        QVERIFY2(stated > 0 && isRound(stated), qPrintable(length.text));
        const double paperMm = plan.bar.width() * plan.mmPerUnit();
        QVERIFY(std::abs(paperMm - stated / double(scale)) < 0.001);
        QVERIFY2(paperMm >= 20 && paperMm <= 50, qPrintable(QString::number(paperMm)));
        QCOMPARE(length.x, plan.bar.right());
        const auto zero = std::find_if(plan.texts.begin(), plan.texts.end(), [&](const Text &t) {
            return t.text == "0" && t.x == plan.bar.left() && t.y < plan.bar.top();
        });
        QVERIFY(zero != plan.texts.end());
        if (scale >= 50)
            QVERIFY(length.text.endsWith(" m"));
    }

    // librsvg takes the plan as it is, at 96 px an inch of its paper size.
    void rsvgRendersWithoutOptions_data() { siteRows(); }
    void rsvgRendersWithoutOptions()
    {
        QFETCH(MarkerPlacements, set);
        QTemporaryDir tmp;
        const QByteArray svg = SitePlan::svg(set);
        PlanSvg plan;
        QString error;
        QVERIFY2(readPlan(svg, &plan, &error), qPrintable(error));
        QFile file(tmp.filePath("plan.svg"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size());
        file.close();
        QProcess rsvg;
        rsvg.start("rsvg-convert", {"-o", tmp.filePath("plan.png"), file.fileName()});
        QVERIFY(rsvg.waitForFinished(120000));
        QVERIFY2(rsvg.exitStatus() == QProcess::NormalExit && rsvg.exitCode() == 0,
                 rsvg.readAllStandardError().constData());
        QVERIFY(QFileInfo(tmp.filePath("plan.png")).size() > 0);
        const QImage picture(tmp.filePath("plan.png"));
        QVERIFY(!picture.isNull());
        QVERIFY(std::abs(picture.width() - plan.widthMm / 25.4 * 96) <= 1.0);
        QVERIFY(std::abs(picture.height() - plan.heightMm / 25.4 * 96) <= 1.0);
    }

    // Labels are at least 2 mm on paper, beside their own square, clear of
    // every square and every other label; a label that cannot be is counted
    // in the note, which names the scale and the table.
    void labelsBesideOrLeftOut_data()
    {
        QTest::addColumn<MarkerPlacements>("set");
        QTest::addColumn<int>("minLeftOut");
        QTest::addColumn<int>("maxLeftOut");
        QTest::newRow("sparse grid") << grid(16, 14, 1000, 1000) << 0 << 0;
        QTest::newRow("turned sparse grid")
            << groundGridRun({0, 6, 1500, 0, 5, 1500}, "A", "B", {true, 30.0, RotationPivot::StartPoint, {}})
                   .placements
            << 0 << 0;
        QTest::newRow("dense grid") << grid(30, 30, 70, 70) << 28 * 28 << 30 * 30 - 1;
        QTest::newRow("dense cross in a sparse site") << sparseWithCluster() << 1 << 4;
    }
    void labelsBesideOrLeftOut()
    {
        QFETCH(MarkerPlacements, set);
        QFETCH(int, minLeftOut);
        QFETCH(int, maxLeftOut);
        const SitePlanLayout layout = SitePlanLayout::make(set, "map_test.csv");
        QVERIFY2(layout.leftOut >= minLeftOut && layout.leftOut <= maxLeftOut,
                 qPrintable(QString::number(layout.leftOut)));
        QCOMPARE(layout.labels.size() + layout.leftOut, set.size());

        // Against every square and every other label, pair by pair.
        QList<QRectF> squares;
        for (const SitePlanLayout::Marker &m : layout.markers)
            squares << squareBounds(layout, m);
        for (int i = 0; i < layout.labels.size(); ++i) {
            const SitePlanLayout::Label &label = layout.labels.at(i);
            QVERIFY(layout.plot.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(label.box));
            for (int j = 0; j < squares.size(); ++j)
                QVERIFY2(!label.box.intersects(squares.at(j)), qPrintable(QString("%1 on %2").arg(i).arg(j)));
            for (int j = i + 1; j < layout.labels.size(); ++j)
                QVERIFY(!label.box.intersects(layout.labels.at(j).box));
            // Beside its own square: within a couple of millimetres.
            const QRectF own = squares.at(label.marker).adjusted(-2, -2, 2, 2);
            QVERIFY(own.intersects(label.box));
            QCOMPARE(label.value.text, set.at(label.marker).value);
            // The box holds the text as the estimate measures it.
            QVERIFY(label.box.width() >= SitePlanLayout::textWidthMm(label.value.text, label.value.sizeMm));
        }

        PlanSvg plan;
        QString error;
        QVERIFY2(readPlan(SitePlan::svg(layout), &plan, &error), qPrintable(error));
        QCOMPARE(plan.labels, layout.labels.size());
        for (const Text &t : plan.texts)
            if (t.cls == "label" || t.cls == "page")
                QVERIFY(t.size * plan.mmPerUnit() >= 2.0);
        const Text note = plan.byId("note");
        if (layout.leftOut == 0) {
            QVERIFY(note.text.isEmpty());
        } else {
            QCOMPARE(note.text, QString("Values left out for %1 of %2 markers: they would overlap at "
                                        "1:%3; see map_test.csv")
                                    .arg(layout.leftOut).arg(set.size()).arg(layout.scale));
        }
    }

    // The overview: at most 4096 px long, its resolution stating the plan's
    // scale (its size is the plan's paper at that resolution), dark where
    // the markers and the labels are, white in between.
    void overview_data()
    {
        QTest::addColumn<MarkerPlacements>("set");
        QTest::addColumn<bool>("sparse");
        QTest::newRow("one marker") << grid(1, 1, 1000, 1000) << true;
        QTest::newRow("15 m x 13 m") << grid(16, 14, 1000, 1000) << true;
        QTest::newRow("200 m x 150 m") << grid(41, 31, 5000, 5000) << false;
        QTest::newRow("dense grid") << grid(30, 30, 70, 70) << false;
    }
    void overview()
    {
        QFETCH(MarkerPlacements, set);
        QFETCH(bool, sparse);
        const SitePlanLayout layout = SitePlanLayout::make(set);
        QImage image;
        QVERIFY(image.loadFromData(SiteOverview::png(layout), "PNG"));
        QVERIFY(std::max(image.width(), image.height()) <= SiteOverview::maxSidePx);
        QCOMPARE(image.dotsPerMeterX(), image.dotsPerMeterY());
        const double k = image.dotsPerMeterX() / 1000.0;   // pixels a paper millimetre
        PlanSvg plan;
        QString error;
        QVERIFY2(readPlan(SitePlan::svg(layout), &plan, &error), qPrintable(error));
        QVERIFY(std::abs(image.width() - plan.widthMm * k) <= 1.0);
        QVERIFY(std::abs(image.height() - plan.heightMm * k) <= 1.0);
        // A 2 mm text is legible: 9 px or more.
        QVERIFY(2.0 * k >= 9.0);

        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        const auto gray = [&grey](const QPointF &mm, double k) {
            return qGray(grey.pixel(std::clamp(int(mm.x() * k), 0, grey.width() - 1),
                                    std::clamp(int(mm.y() * k), 0, grey.height() - 1)));
        };
        for (const MarkerPlacement &p : set) {
            const QPointF at = layout.toPaper(double(*p.xMm), double(*p.yMm));
            QVERIFY2(gray(at, k) < 200, qPrintable(p.value));
        }
        if (!sparse)
            return;
        for (const SitePlanLayout::Label &label : layout.labels) {
            int darkest = 255;
            for (double y = label.box.top(); y < label.box.bottom(); y += 0.5 / k)
                for (double x = label.box.left(); x < label.box.right(); x += 0.5 / k)
                    darkest = std::min(darkest, gray(QPointF(x, y), k));
            QVERIFY2(darkest < 128, qPrintable(label.value.text));
        }
        // Away from squares, labels and the origin's cross the plot is white.
        QList<QRectF> drawn;
        for (const SitePlanLayout::Marker &m : layout.markers)
            drawn << squareBounds(layout, m).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const SitePlanLayout::Label &label : layout.labels)
            drawn << label.box.adjusted(-0.5, -0.5, 0.5, 0.5);
        if (layout.origin)
            drawn << QRectF(*layout.origin, QSizeF()).adjusted(-4, -4, 4, 4);
        const QRectF inside = layout.plot.adjusted(2, 2, -2, -2);
        int white = 0;
        for (double y = inside.top(); y < inside.bottom(); y += inside.height() / 23)
            for (double x = inside.left(); x < inside.right(); x += inside.width() / 29) {
                const QPointF at(x, y);
                if (std::any_of(drawn.begin(), drawn.end(), [&](const QRectF &r) { return r.contains(at); }))
                    continue;
                QVERIFY2(gray(at, k) > 245, qPrintable(QString("%1, %2 mm").arg(x).arg(y)));
                ++white;
            }
        QVERIFY(white > 100);
    }
};

QIRA_TEST_MAIN(TestSitePlan)
#include "tst_siteplan.moc"
