// SPDX-License-Identifier: Apache-2.0
// The site view's GUI-free parts: the set's repeats found marker by marker
// as the whole-set check finds them, the grid that finds points by area, and
// the markers split into placed and unplaced as the set grows.
#include "testmain.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "core/values/codevalues.h"
#include "core/site/placementchecks.h"
#include "core/site/sitemarkers.h"

namespace {

MarkerPlacement at(const QString &value, std::optional<qint64> x, std::optional<qint64> y,
                   std::optional<double> angle = std::nullopt)
{
    MarkerPlacement p;
    p.value = value;
    p.xMm = x;
    p.yMm = y;
    p.angleDeg = angle;
    return p;
}

MarkerPlacement unplaced(const QString &value)
{
    return at(value, std::nullopt, std::nullopt);
}

// The flags the whole-set check gives each marker of `set`.
QVector<quint8> wholeSetFlags(const MarkerPlacements &set)
{
    QVector<quint8> flags(set.size(), 0);
    const PlacementDuplicates found = PlacementChecks::findDuplicates(set);
    for (const PlacementDuplicates::Group &g : found.values)
        for (int i : g.indices)
            flags[i] |= SiteDuplicates::RepeatedValue;
    for (const PlacementDuplicates::Group &g : found.positions)
        for (int i : g.indices)
            flags[i] |= SiteDuplicates::SharedPosition;
    return flags;
}

// A set of random values and positions drawn from small pools, so that some
// repeat; some markers have no position.
MarkerPlacements randomSet(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    MarkerPlacements set;
    for (int i = 0; i < size; ++i) {
        const QString value = QStringLiteral("V%1").arg(random.bounded(size));
        if (random.bounded(5) == 0)
            set.append(unplaced(value));
        else
            set.append(at(value, random.bounded(40) * 500, random.bounded(40) * 500));
    }
    return set;
}

using Chunks = QVector<int>;

} // namespace

Q_DECLARE_METATYPE(MarkerPlacements)
Q_DECLARE_METATYPE(QVector<QPointF>)

class TestSiteMarkers : public QObject
{
    Q_OBJECT

private slots:
    // Whatever order the markers come in batches, after each batch every
    // marker carries exactly the flags the whole-set check gives the set so
    // far, and every marker whose flags changed was named as changed.
    void repeatsFoundAsTheSetGrows_data()
    {
        QTest::addColumn<MarkerPlacements>("set");
        QTest::addColumn<Chunks>("chunks");
        const MarkerPlacements planted = {at("0AB0", 0, 0), at("1000AB0", 1000, 0),
                                          at("0AB0", 0, 0), at("2000AB0", 2000, 0)};
        QTest::newRow("a value repeated at its own place")
            << planted << Chunks{1, 1, 1, 1};
        QTest::newRow("one value at two places")
            << MarkerPlacements{at("A", 0, 0), at("B", 1000, 0), at("A", 2000, 0)} << Chunks{3};
        QTest::newRow("two values at one place")
            << MarkerPlacements{at("A", 0, 0), at("B", 1000, 0), at("C", 0, 0)} << Chunks{1, 2};
        QTest::newRow("three of a value, the third later")
            << MarkerPlacements{at("A", 0, 0), at("A", 5, 0), at("B", 9, 9), at("A", 7, 0)}
            << Chunks{2, 1, 1};
        QTest::newRow("repeated values without a position")
            << MarkerPlacements{unplaced("R7"), unplaced("R8"), unplaced("R7")} << Chunks{1, 1, 1};
        QTest::newRow("no position and a position share no place")
            << MarkerPlacements{unplaced("R7"), at("X", 0, 0), at("Y", 0, std::nullopt)}
            << Chunks{3};
        QTest::newRow("empty values repeat like any other")
            << MarkerPlacements{unplaced(""), at("", 0, 0)} << Chunks{1, 1};
        QTest::newRow("a turned grid has none")
            << groundGridRun({0, 10, 1000, 0, 10, 1000}, "A", "B",
                             {true, 15.0, RotationPivot::CentrePoint, {}}).placements
            << Chunks{7, 50, 43};
        QTest::newRow("random, one at a time") << randomSet(300, 1) << Chunks(300, 1);
        QTest::newRow("random, in uneven batches") << randomSet(1000, 2) << Chunks{1, 10, 100, 389, 500};
    }
    void repeatsFoundAsTheSetGrows()
    {
        QFETCH(MarkerPlacements, set);
        QFETCH(Chunks, chunks);
        SiteDuplicates duplicates;
        QVector<quint8> before;
        int taken = 0;
        for (int chunk : chunks) {
            QVector<int> changed;
            for (int i = 0; i < chunk; ++i)
                duplicates.add(set.at(taken + i), &changed);
            taken += chunk;
            const QVector<quint8> expected = wholeSetFlags(set.mid(0, taken));
            QSet<int> named(changed.cbegin(), changed.cend());
            int flagged = 0;
            for (int i = 0; i < taken; ++i) {
                QCOMPARE(duplicates.flags(i), expected.at(i));
                const quint8 was = i < before.size() ? before.at(i) : 0;
                QVERIFY2(named.contains(i) == (expected.at(i) != was), qPrintable(QString::number(i)));
                flagged += expected.at(i) != 0;
            }
            QCOMPARE(duplicates.flaggedCount(), flagged);
            before = expected;
        }
        QCOMPARE(taken, set.size());
        QCOMPARE(duplicates.size(), set.size());
        duplicates.clear();
        QCOMPARE(duplicates.size(), 0);
        QCOMPARE(duplicates.flaggedCount(), 0);
        // Cleared, nothing of the old set counts.
        duplicates.add(set.first());
        QCOMPARE(duplicates.flags(0), quint8(0));
    }

    // The grid gives exactly the points inside a rectangle, edges included,
    // for layouts that make it size its buckets in every way.
    void gridFindsThePointsInside_data()
    {
        QTest::addColumn<QVector<QPointF>>("points");
        QRandomGenerator random(7);
        QVector<QPointF> square, line, cluster, far, one, same;
        for (int i = 0; i < 150; ++i)
            for (int j = 0; j < 100; ++j)
                square.append(QPointF(i * 1000.0, j * 1000.0));
        for (int i = 0; i < 5000; ++i)
            line.append(QPointF(i * 250.0, -i * 100.0));
        for (int i = 0; i < 3000; ++i)
            cluster.append(QPointF(random.bounded(100.0) + (i % 3) * 1e6, random.bounded(100.0)));
        for (int i = 0; i < 2000; ++i)
            far.append(QPointF(-16e6 + random.bounded(32e6), -16e6 + random.bounded(32e6)));
        one.append(QPointF(-5, 7));
        for (int i = 0; i < 100; ++i)
            same.append(QPointF(300, 300));
        QTest::newRow("a 150 x 100 grid") << square;
        QTest::newRow("a line") << line;
        QTest::newRow("three tight clusters far apart") << cluster;
        QTest::newRow("spread over the whole range") << far;
        QTest::newRow("one point") << one;
        QTest::newRow("all at one place") << same;
    }
    void gridFindsThePointsInside()
    {
        QFETCH(QVector<QPointF>, points);
        SiteGrid grid;
        for (const QPointF &p : points)
            grid.add(p);
        QCOMPARE(grid.size(), points.size());
        const QRectF extent = grid.extent();
        QRandomGenerator random(11);
        QVector<QRectF> queries = {extent, extent.adjusted(-1e9, -1e9, 1e9, 1e9),
                                   QRectF(points.first(), points.first()),
                                   QRectF(extent.right() + 1, extent.bottom() + 1, 10, 10)};
        for (int q = 0; q < 40; ++q) {
            const double w = random.bounded(std::max(1.0, extent.width())) + 1;
            const double h = random.bounded(std::max(1.0, extent.height())) + 1;
            queries.append(QRectF(extent.left() + random.bounded(std::max(1.0, extent.width())) - w / 2,
                                  extent.top() + random.bounded(std::max(1.0, extent.height())) - h / 2,
                                  w / (1 + q % 7), h / (1 + q % 5)));
        }
        for (const QRectF &r : queries) {
            QVector<int> found;
            grid.collect(r, found);
            std::sort(found.begin(), found.end());
            QVector<int> expected;
            for (int id = 0; id < points.size(); ++id) {
                const QPointF &p = points.at(id);
                if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom())
                    expected.append(id);
            }
            QCOMPARE(found, expected);
        }
    }

    // Placed markers keep their set index, floor position (y up), angle and
    // value; the others are listed in set order; both look-ups agree.
    void placedAndUnplaced()
    {
        const MarkerPlacements set = {at("0AB0", 0, 0, 30.0), unplaced("R7"),
                                      at("26MA147", -26, 147, 10.0), unplaced("shelf 9"),
                                      at("700AA0", 700, 0)};
        SiteMarkers markers;
        for (const MarkerPlacement &p : set)
            markers.append(p);
        QCOMPARE(markers.size(), 5);
        QCOMPARE(markers.placedCount(), 3);
        const QVector<int> placedIndices = {0, 2, 4};
        for (int k = 0; k < 3; ++k) {
            const SiteMarkers::Placed &m = markers.placedAt(k);
            const MarkerPlacement &p = set.at(placedIndices.at(k));
            QCOMPARE(m.index, placedIndices.at(k));
            QCOMPARE(m.floor, QPointF(double(*p.xMm), double(*p.yMm)));
            QCOMPARE(m.angleDeg, p.angleDeg.value_or(0.0));
            QCOMPARE(m.value, p.value);
            QCOMPARE(markers.placedOf(m.index), k);
            QCOMPARE(markers.unplacedOf(m.index), -1);
        }
        QCOMPARE(markers.unplaced().size(), 2);
        QCOMPARE(markers.unplaced().at(0).index, 1);
        QCOMPARE(markers.unplaced().at(0).value, QString("R7"));
        QCOMPARE(markers.unplaced().at(1).index, 3);
        QCOMPARE(markers.unplacedOf(3), 1);
        QCOMPARE(markers.placedOf(3), -1);
        QCOMPARE(markers.extent(), QRectF(QPointF(-26, 0), QPointF(700, 147)));
        markers.clear();
        QCOMPARE(markers.size(), 0);
        QCOMPARE(markers.placedCount(), 0);
        QVERIFY(markers.unplaced().isEmpty());
    }

    // The nearest marker within the radius; all of those sharing its place,
    // in set order; none beyond the radius.
    void nearestMarkers_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QVector<int>>("expected");   // set indices
        QTest::newRow("on a marker") << QPointF(1000, 0) << 50.0 << QVector<int>{1};
        QTest::newRow("between two, nearer the second") << QPointF(1600, 0) << 500.0 << QVector<int>{2};
        QTest::newRow("a shared place") << QPointF(10, -10) << 50.0 << QVector<int>{0, 3};
        QTest::newRow("out of reach") << QPointF(500, 0) << 400.0 << QVector<int>{};
        QTest::newRow("far from all") << QPointF(-1e6, 1e6) << 50.0 << QVector<int>{};
    }
    void nearestMarkers()
    {
        QFETCH(QPointF, point);
        QFETCH(double, radius);
        QFETCH(QVector<int>, expected);
        SiteMarkers markers;
        for (const MarkerPlacement &p : {at("A", 0, 0), at("B", 1000, 0), at("C", 2000, 0),
                                         at("D", 0, 0), unplaced("E")})
            markers.append(p);
        QVector<int> found;
        for (int k : markers.nearest(point, radius))
            found.append(markers.placedAt(k).index);
        QCOMPARE(found, expected);
    }
};

QIRA_TEST_MAIN(TestSiteMarkers)
#include "tst_sitemarkers.moc"
