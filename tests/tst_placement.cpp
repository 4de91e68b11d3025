// SPDX-License-Identifier: Apache-2.0
// Placement records of the generation modes: where each marker goes, as the
// modes compute it, and the positions read back from typed grid-format values.
#include "testmain.h"

#include <cmath>

#include "core/values/codevalues.h"
#include "core/style/codeparam.h"
#include "core/values/placement.h"
#include "core/site/placementchecks.h"

// Runs the marker generation modes on small inputs and compares codes, coordinates and angles with
// figures worked out independently of the library. Grids are turned by a second copy of the
// arithmetic kept here, while crosses, obliques and rack rows are held against literal lists. The
// codes of turned grids are also parsed back, so that text and stored position cannot drift apart.
// Typed values take the opposite path, from text to placement, and the duplicate search then runs
// on such placements. The two metatype declarations let a grid and a pivot travel through Qt
// Test's data tables, where each slot ending in _data feeds the slot of the same name.
Q_DECLARE_METATYPE(RotationPivot)
Q_DECLARE_METATYPE(StepGrid)

namespace {

using Points = QVector<QPair<qint64, qint64>>;

// The rotation as the grid mode describes it, written out again on its own:
// pivot, θ = angle × π / 180, offsets as doubles, products formed separately,
// each sum truncated toward zero and added to the pivot.
Points describedRotation(const StepGrid &g, RotationPivot pivot, qint64 cx, qint64 cy,
                         double angle)
{
    // The start point is the default pivot, so StartPoint needs no branch of its own.
    qint64 px = g.xStart, py = g.yStart;
    if (pivot == RotationPivot::CentrePoint) {
        // The pivot is halfway between the first and last column, with the half millimetre cut
        // toward zero. Start -1000, 10 columns, step 125: (-1000 - 1000 + 1125) / 2 = -875 / 2 =
        // -437. Casting to qint64 before adding and multiplying keeps large grids from overflowing
        // int.
        px = (qint64(g.xStart) + g.xStart + qint64(g.xCount - 1) * g.xStep) / 2;
        py = (qint64(g.yStart) + g.yStart + qint64(g.yCount - 1) * g.yStep) / 2;
    } else if (pivot == RotationPivot::CustomPoint) {
        px = cx;
        py = cy;
    }
    const double theta = angle * 3.141592653589793 / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    Points out;
    for (int i = 0; i < g.xCount; ++i) {
        for (int j = 0; j < g.yCount; ++j) {
            // The offset from the pivot is formed in 64-bit integers and only then becomes a
            // double, so no rounding enters before the rotation.
            const double dx = double(qint64(g.xStart) + qint64(i) * g.xStep - px);
            const double dy = double(qint64(g.yStart) + qint64(j) * g.yStep - py);
            const double a = c * dx, b = s * dy, e = s * dx, f = c * dy;
            // Truncation applies to the turned offset, not to the final coordinate. At 30 degrees
            // sin is a hair under 0.5 in doubles, so the point (0, 100) about the origin gives x =
            // -49.99..., cut to -49, and y = 86.6, cut to 86. That is the 49MB86 of the worked
            // example; rounding to nearest would give 50 and 87.
            out.append({px + qint64(std::trunc(a - b)), py + qint64(std::trunc(e + f))});
        }
    }
    return out;
}

// Flattens placements to pairs so that a whole run compares in one step. A missing coordinate
// becomes -999999, which keeps the list's length and order and shows up as a mismatch against the
// expected points.
Points positions(const MarkerPlacements &placements)
{
    Points out;
    for (const MarkerPlacement &p : placements)
        out.append({p.xMm.value_or(-999999), p.yMm.value_or(-999999)});
    return out;
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Rows with documented codes pin the exact text; the others rely on describedRotation alone
    // and reach negative steps, a custom pivot and a centre that does not fall on a whole
    // millimetre.
    void rotatedGridPositions_data()
    {
        QTest::addColumn<StepGrid>("grid");
        QTest::addColumn<RotationPivot>("pivot");
        QTest::addColumn<int>("customX");
        QTest::addColumn<int>("customY");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QStringList>("documentedCodes");   // empty: no worked example

        // Columns at x = 0, 100, 200 and rows at y = 0, 100. Points run through y first and then
        // x, so the second code of each list below belongs to (0, 100).
        const StepGrid six{0, 3, 100, 0, 2, 100};
        QTest::newRow("worked example 30 deg, start point")
            << six << RotationPivot::StartPoint << 0 << 0 << 30.0
            << QStringList{"0AB0", "49MB86", "86AB49", "36AB136", "173AB99", "123AB186"};
        // The centre is (100, 50). The first point lies at offset (-100, -50), which turns to
        // (-61.6, -93.3), is cut to (-61, -93) and lands on (39, -43), written 39AM43.
        QTest::newRow("worked example 30 deg, centre point")
            << six << RotationPivot::CentrePoint << 0 << 0 << 30.0
            << QStringList{"39AM43", "11MB44", "124AB7", "76AB93", "211AB56", "161AB143"};
        QTest::newRow("worked example 36 deg, start point")
            << six << RotationPivot::StartPoint << 0 << 0 << 36.0
            << QStringList{"0AB0", "58MB80", "80AB58", "22AB139", "161AB117", "103AB198"};
        // The custom pivot (-40, 1200) lies off the grid's points, and the negative angle turns
        // the other way, so offsets of both signs pass through the truncation.
        QTest::newRow("custom pivot, negative steps, -17.25 deg")
            << StepGrid{500, 7, -150, -300, 5, 80} << RotationPivot::CustomPoint << -40 << 1200
            << -17.25 << QStringList();
        QTest::newRow("centre pivot of an even grid, 12.5 deg")
            << StepGrid{-1000, 10, 125, 2000, 8, -250} << RotationPivot::CentrePoint << 0 << 0
            << 12.5 << QStringList();
    }

    // Each placement is the point as placed: the rotated coordinates by the
    // described arithmetic, the angle turned by, and the value's own reading.
    void rotatedGridPositions()
    {
        QFETCH(StepGrid, grid);
        QFETCH(RotationPivot, pivot);
        QFETCH(int, customX);
        QFETCH(int, customY);
        QFETCH(double, angle);
        QFETCH(QStringList, documentedCodes);

        // The custom point is handed over in every row; only CustomPoint may use it, and the other
        // rows set it to (0, 0).
        const GridRotation rotation{true, angle, pivot, CodePoint{customX, customY}};
        QStringList plain;
        const CodeRun run = groundGridRun(grid, "A", "B", rotation, &plain);
        const Points expected = describedRotation(grid, pivot, customX, customY, angle);

        // Comparing the full list first also proves that it has one placement per expected point,
        // which the indexing of expected further down depends on.
        QCOMPARE(positions(run.placements), expected);
        QCOMPARE(run.placements.size(), run.codes.size());
        if (!documentedCodes.isEmpty())
            QCOMPARE(run.codes, documentedCodes);
        // Besides the turned run, the call hands back the codes of the same grid before turning,
        // in the same order.
        QCOMPARE(plain, gridCodes(stepGridPoints(grid), "A", "B"));
        for (int i = 0; i < run.placements.size(); ++i) {
            const MarkerPlacement &p = run.placements.at(i);
            QCOMPARE(p.value, run.codes.at(i));
            QCOMPARE(p.mode, PlacementMode::GroundGrid);
            QCOMPARE(p.angleDeg, std::optional<double>(angle));
            // The code's text must parse to the very point stored beside it. This would catch a
            // code and a placement that were rounded differently.
            const std::optional<CodePoint> read = gridFormatPoint(p.value);
            QVERIFY2(read.has_value(), qPrintable(p.value));
            QCOMPARE((QPair<qint64, qint64>(read->x, read->y)), expected.at(i));
        }
    }

    // Both ways of not turning a grid must give the same result: rotation disabled with an angle
    // left in the field, and rotation enabled at zero degrees.
    void unturnedGridHasAngleZero_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("angle");
        QTest::newRow("rotation off") << false << 30.0;
        QTest::newRow("rotation on, angle 0") << true << 0.0;
    }

    void unturnedGridHasAngleZero()
    {
        QFETCH(bool, enabled);
        QFETCH(double, angle);
        const StepGrid grid{100, 3, -100, 0, 2, 50};
        // The list starts with an entry so that the emptiness check below proves the run clears
        // it, rather than merely leaving it alone.
        QStringList plain{"stale"};
        const CodeRun run = groundGridRun(grid, "A", "B", {enabled, angle, RotationPivot::StartPoint, {}}, &plain);
        QCOMPARE(run.codes, gridCodes(stepGridPoints(grid), "A", "B"));
        QVERIFY(plain.isEmpty());
        QCOMPARE(positions(run.placements),
                 (Points{{100, 0}, {100, 50}, {0, 0}, {0, 50}, {-100, 0}, {-100, 50}}));
        // The angle is present and zero, not absent, and the 30 degrees of the disabled rotation
        // must not leak through.
        for (const MarkerPlacement &p : run.placements)
            QCOMPARE(p.angleDeg, std::optional<double>(0.0));
    }

    // A negative coordinate is spelled either with a minus sign or with a capital M in that
    // coordinate's letter place. Rows that do not match carry zeros for x and y, which are never
    // compared.
    void gridFormat_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");

        QTest::newRow("plain") << "1000AB2000" << true << qint64(1000) << qint64(2000);
        QTest::newRow("zero") << "0AB0" << true << qint64(0) << qint64(0);
        QTest::newRow("M for x") << "300MB1500" << true << qint64(-300) << qint64(1500);
        QTest::newRow("M for y") << "300AM1500" << true << qint64(300) << qint64(-1500);
        QTest::newRow("M for both") << "300MM1500" << true << qint64(-300) << qint64(-1500);
        QTest::newRow("minus on x") << "-100AB2000" << true << qint64(-100) << qint64(2000);
        QTest::newRow("minus on y") << "300AB-1500" << true << qint64(300) << qint64(-1500);
        // Once a minus is used, M in the second place no longer negates: y is 3, not -3. M in the
        // first place beside a minus on x is refused, as a later row shows.
        QTest::newRow("minus: second M is a letter") << "-5AM3" << true << qint64(-5) << qint64(3);
        QTest::newRow("lower-case letters") << "7za8" << true << qint64(7) << qint64(8);
        QTest::newRow("lower-case m is a letter") << "7mm8" << true << qint64(7) << qint64(8);
        // 4800000000 does not fit in 32 bits, so both coordinates must be parsed and kept as
        // 64-bit numbers.
        QTest::newRow("past 32 bits") << "4800000000AM4800000000" << true
                                      << qint64(4800000000) << qint64(-4800000000);
        QTest::newRow("one letter") << "100A200" << false << qint64(0) << qint64(0);
        QTest::newRow("three letters") << "100ABC200" << false << qint64(0) << qint64(0);
        QTest::newRow("no y") << "100AB" << false << qint64(0) << qint64(0);
        QTest::newRow("leading zero") << "0100AB5" << false << qint64(0) << qint64(0);
        QTest::newRow("plus sign") << "+100AB5" << false << qint64(0) << qint64(0);
        QTest::newRow("minus with first M") << "-5MB3" << false << qint64(0) << qint64(0);
        // Zero has no negative spelling: neither the minus here nor the M of the next row is
        // accepted with it.
        QTest::newRow("minus zero") << "-0AB3" << false << qint64(0) << qint64(0);
        QTest::newRow("M zero") << "0MB3" << false << qint64(0) << qint64(0);
        QTest::newRow("decimal point") << "1.5AB3" << false << qint64(0) << qint64(0);
        QTest::newRow("blank around") << " 1AB2" << false << qint64(0) << qint64(0);
        QTest::newRow("non-ASCII letter") << "1ÄB2" << false << qint64(0) << qint64(0);
        // Twenty digits exceed the largest qint64, 9223372036854775807. The value must be refused,
        // not wrapped or clamped to some other place.
        QTest::newRow("beyond 64 bits") << "99999999999999999999AB1" << false << qint64(0)
                                        << qint64(0);
        QTest::newRow("rack number") << "100" << false << qint64(0) << qint64(0);
        QTest::newRow("text") << "R1-shelf" << false << qint64(0) << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0) << qint64(0);
    }

    void gridFormat()
    {
        QFETCH(QString, value);
        QFETCH(bool, matches);
        QFETCH(qint64, x);
        QFETCH(qint64, y);

        const std::optional<CodePoint> point = gridFormatPoint(value);
        QCOMPARE(point.has_value(), matches);
        // The coordinates may be read only when there is a match, since the optional is empty
        // otherwise.
        if (matches) {
            QCOMPARE(point->x, x);
            QCOMPARE(point->y, y);
        }
        // Typed and CSV ground values carry it; rack values never do.
        for (PlacementMode mode : {PlacementMode::GroundSingle, PlacementMode::GroundCsv}) {
            // The value and mode are kept whether or not the text parses; only the position
            // depends on the format.
            const MarkerPlacement p = Placement::fromValue(value, mode);
            QCOMPARE(p.value, value);
            QCOMPARE(p.mode, mode);
            QCOMPARE(p.hasPosition(), matches);
            QCOMPARE(p.xMm.has_value(), matches);
            if (matches)
                QCOMPARE((QPair<qint64, qint64>(*p.xMm, *p.yMm)), (QPair<qint64, qint64>(x, y)));
            // A typed value says nothing of a turn, so its angle stays unset, unlike the zero of
            // an unturned grid.
            QVERIFY(!p.angleDeg);
        }
        for (PlacementMode mode : {PlacementMode::RackSingle, PlacementMode::RackCsv}) {
            const MarkerPlacement p = Placement::fromValue(value, mode);
            QVERIFY(!p.xMm && !p.yMm && !p.angleDeg);
        }
    }

    // Signed-letter codes of any point read back as that point.
    void signedLetterCodesReadBack()
    {
        // The x and y values combine both signs, zero and numbers past 32 bits, so that each sign
        // pairing is written and parsed.
        for (qint64 x : {qint64(-70), qint64(0), qint64(1), qint64(913), qint64(-4800000000)}) {
            for (qint64 y : {qint64(-1), qint64(0), qint64(2087), qint64(4800000000)}) {
                const std::optional<CodePoint> p = gridFormatPoint(signedLetterCode({x, y}, "A", "B"));
                QVERIFY(p.has_value());
                QCOMPARE(p->x, x);
                QCOMPARE(p->y, y);
            }
        }
    }

    void otherModesPositions()
    {
        // Start 10, three racks, step -10 gives x = 10, 0, -10. A rack has x but no y, and
        // hasPosition must then be false.
        const CodeRun rack = rackRowRun(10, 3, -10);
        QCOMPARE(rack.codes, rackRowCodes(10, 3, -10));
        QCOMPARE(rack.placements.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const MarkerPlacement &p = rack.placements.at(i);
            QCOMPARE(p.mode, PlacementMode::RackRow);
            QCOMPARE(p.xMm, std::optional<qint64>(10 - 10 * i));
            QVERIFY(!p.yMm && !p.hasPosition() && !p.angleDeg);
        }

        // Worked cross: centre (1000, 2000), distance 100, 30 degrees.
        const CodeRun cross = crossRun(1000, 2000, 100, 30.0, "A", "B");
        // The arm offsets are 50 and 86.6, and the latter appears as 87: 2000 - 87 = 1913 and 1000
        // + 87 = 1087. These figures agree with rounding to nearest, where the grid mode
        // truncates.
        QCOMPARE(cross.codes, (QStringList{"1000AB2000", "1050AB1913", "950AB2087",
                                           "913AB1950", "1087AB2050"}));
        QCOMPARE(positions(cross.placements),
                 (Points{{1000, 2000}, {1050, 1913}, {950, 2087}, {913, 1950}, {1087, 2050}}));
        for (const MarkerPlacement &p : cross.placements) {
            QCOMPARE(p.mode, PlacementMode::Cross);
            QCOMPARE(p.angleDeg, std::optional<double>(30.0));
        }

        // Worked oblique: (0, 0) to (300, 400), every 100 mm.
        const CodeRun oblique = obliqueRun({0, 0, 300, 400, 100}, "A", "B");
        // The line is 500 mm long, so each 100 mm step moves (60, 80) and the sixth marker falls
        // exactly on the end point.
        QCOMPARE(oblique.codes, (QStringList{"0AB0", "60AB80", "120AB160", "180AB240",
                                             "240AB320", "300AB400"}));
        QCOMPARE(positions(oblique.placements),
                 (Points{{0, 0}, {60, 80}, {120, 160}, {180, 240}, {240, 320}, {300, 400}}));
        for (const MarkerPlacement &p : oblique.placements) {
            QCOMPARE(p.mode, PlacementMode::Oblique);
            QVERIFY(!p.angleDeg);
        }
    }

    void style()
    {
        // fromValue knows only the text and the mode; symbol size, module size and caption arrive
        // with setStyle. Reading back is a separate matter and remains Unknown.
        MarkerPlacement p = Placement::fromValue("R7", PlacementMode::RackSingle);
        CodeParam param = CodeParam::rackDefaults();
        param.encodeFormat = 7;
        param.moduleSize = 33;
        Placement::setStyle(p, param);
        QCOMPARE(p.symbolSize, QString("24x24"));
        QCOMPARE(p.moduleSizeMm, std::optional<int>(33));
        QCOMPARE(p.caption, QString("R7"));
        QCOMPARE(p.readBack, ReadBack::Unknown);
        QCOMPARE(Placement::symbolSizeText(25), QString("8x32"));
        // A format number without a known size is shown as the number itself instead of an empty
        // text.
        QCOMPARE(Placement::symbolSizeText(999), QString("999"));
    }

    // Repeated text and repeated places are expected separately, since either can occur without
    // the other. Indices count from zero in input order.
    void duplicates_data()
    {
        QTest::addColumn<QStringList>("values");      // ground single: positions read from them
        QTest::addColumn<QStringList>("repeatedValues");
        QTest::addColumn<QList<QVector<int>>>("valueIndices");
        QTest::addColumn<QList<QVector<int>>>("positionIndices");

        QTest::newRow("all distinct") << QStringList{"0AB0", "100AB0", "R1"} << QStringList()
                                      << QList<QVector<int>>() << QList<QVector<int>>();
        // The repeated text also names a place, so the same pair of indices appears in both kinds
        // of group.
        QTest::newRow("same value twice")
            << QStringList{"0AB0", "R1", "0AB0"} << QStringList{"0AB0"}
            << QList<QVector<int>>{{0, 2}} << QList<QVector<int>>{{0, 2}};
        QTest::newRow("same place, other letters")
            << QStringList{"5AB5", "5CD5", "R1", "5EF5"} << QStringList()
            << QList<QVector<int>>() << QList<QVector<int>>{{0, 1, 3}};
        QTest::newRow("minus and M name one place")
            << QStringList{"-300AB1500", "300MB1500"} << QStringList()
            << QList<QVector<int>>() << QList<QVector<int>>{{0, 1}};
        // Two groups are interleaved here: groups come in order of first appearance, and text
        // without a place yields no position group.
        QTest::newRow("text without a place repeated")
            << QStringList{"R1", "R2", "R1", "R2", "R1"} << QStringList{"R1", "R2"}
            << QList<QVector<int>>{{0, 2, 4}, {1, 3}} << QList<QVector<int>>();
    }

    void duplicates()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, repeatedValues);
        QFETCH(QList<QVector<int>>, valueIndices);
        QFETCH(QList<QVector<int>>, positionIndices);

        MarkerPlacements set;
        for (const QString &v : values)
            set.append(Placement::fromValue(v, PlacementMode::GroundSingle));
        const PlacementDuplicates found = PlacementChecks::findDuplicates(set);
        QStringList foundValues;
        QList<QVector<int>> foundValueIndices, foundPositionIndices;
        for (const PlacementDuplicates::Group &g : found.values) {
            foundValues << g.value;
            foundValueIndices << g.indices;
        }
        for (const PlacementDuplicates::Group &g : found.positions) {
            foundPositionIndices << g.indices;
            // Members of a position group have coordinates, so the optionals can be dereferenced,
            // and the group must carry the coordinates of its first member.
            QCOMPARE(g.xMm, *set.at(g.indices.first()).xMm);
            QCOMPARE(g.yMm, *set.at(g.indices.first()).yMm);
        }
        QCOMPARE(foundValues, repeatedValues);
        QCOMPARE(foundValueIndices, valueIndices);
        QCOMPARE(foundPositionIndices, positionIndices);
        QCOMPARE(found.isEmpty(), repeatedValues.isEmpty() && positionIndices.isEmpty());
    }

    // The oblique run whose last gap is short places two markers on one point.
    void obliqueRepeatFound()
    {
        // The diagonal is about 4.24 mm long with a spacing of 1 mm, so whole-millimetre
        // coordinates can coincide. The letters are the same throughout, so the shared point shows
        // up as a repeated value too.
        const CodeRun run = obliqueRun({0, 0, 3, 3, 1}, "A", "B");
        const PlacementDuplicates found = PlacementChecks::findDuplicates(run.placements);
        QCOMPARE(found.values.size(), 1);
        QCOMPARE(found.values.first().value, QString("2AB2"));
        QCOMPARE(found.positions.size(), 1);
        QCOMPARE(found.positions.first().indices, (QVector<int>{2, 3}));
    }
};

QIRA_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
