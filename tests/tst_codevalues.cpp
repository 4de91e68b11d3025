// SPDX-License-Identifier: Apache-2.0
#include <QtTest>

#include <limits>

#include "core/style/codeparam.h"
#include "core/symbol/capacity.h"
#include "core/values/codevalues.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "core/stream/runsize.h"
#include "core/symbol/symbolencoder.h"
#include "testmain.h"
#include "core/values/wideint.h"

// Checks the exact values of the code generators by running small tables of inputs through them
// and comparing finished strings or counts. In the grid tests, start, count and step numbers
// become 64-bit points, the points may be turned about a pivot, and the result is formatted as
// text, so an error in stepping, rounding or sign shows up in the compared strings. Size functions
// are compared with the lists they predict, and alone where a list would be too long. The wide
// integer helpers run in two implementations against the same table. The tests share no changing
// state and can run in any order. The metatype declaration lets the verdict enum be a table
// column.
Q_DECLARE_METATYPE(RunSizeVerdict)

// The code values of the step grid, rack row, cross and oblique modes. Rows
// marked "worked example" are the documented runs; the other expectations were
// worked out by hand or with exact integer arithmetic from the same rules.
class TestCodeValues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: a slot ending in _data fills the table, and the slot without
    // the suffix runs once per row. Renaming only one of a pair breaks the link, and the test then
    // finds no data for its QFETCH calls.
    void codeFormats_data();
    void codeFormats();
    void stepGrid_data();
    void stepGrid();
    void rotationByZeroKeepsPoints();
    void largeGridKeepsTrueCoordinates();
    void centrePivot_data();
    void centrePivot();
    void gridSize_data();
    void gridSize();
    void rackRow_data();
    void rackRow();
    void largeRackRowDoesNotWrap();
    void cross_data();
    void cross();
    void oblique_data();
    void oblique();
    void obliqueCountWithoutPoints_data();
    void obliqueCountWithoutPoints();
    void wideMulAddDiv_data();
    void wideMulAddDiv();
    void wideSumOfSquares_data();
    void wideSumOfSquares();
    void runSize_data();
    void runSize();
    void markerCostMatchesComposedImage();
};

// Two different letters, so that swapped letters show up in the string. The first follows x and
// the second precedes y.
static const QString A = QStringLiteral("A");
static const QString B = QStringLiteral("B");

// The plain form keeps the minus sign in front of the number. The signed-letter form drops the
// sign and puts M in place of the letter beside that number: x -100 with y 2000 is "-100AB2000" in
// one and "100MB2000" in the other.
void TestCodeValues::codeFormats_data()
{
    // A value streamed into a row must have exactly the type of its column. That is why the rows
    // spell out qint64(0): a bare 0 is an int and Qt Test rejects it.
    QTest::addColumn<qint64>("x");
    QTest::addColumn<qint64>("y");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("signedLetters");

    QTest::newRow("worked example 1000, 2000") << qint64(1000) << qint64(2000) << A << B
                                               << "1000AB2000" << "1000AB2000";
    QTest::newRow("worked example x -100") << qint64(-100) << qint64(2000) << A << B
                                           << "-100AB2000" << "100MB2000";
    QTest::newRow("worked example x -300") << qint64(-300) << qint64(1500) << A << B
                                           << "-300AB1500" << "300MB1500";
    QTest::newRow("worked example y -1500") << qint64(300) << qint64(-1500) << A << B
                                            << "300AB-1500" << "300AM1500";
    QTest::newRow("worked example both negative") << qint64(-300) << qint64(-1500) << A << B
                                                  << "-300AB-1500" << "300MM1500";
    // Zero counts as positive, so neither letter turns into M.
    QTest::newRow("zero") << qint64(0) << qint64(0) << A << B << "0AB0" << "0AB0";
    // The caller's letters keep their case, while the sign letter is a capital M whatever case
    // surrounds it.
    QTest::newRow("lower-case letters") << qint64(7) << qint64(-8) << "z" << "a"
                                        << "7za-8" << "7zM8";
    // A given M passes through unchanged. The signed-letter string is then the same as for y -2,
    // so the sign can't be read back from such a code.
    QTest::newRow("second letter M kept") << qint64(1) << qint64(2) << A << "M"
                                          << "1AM2" << "1AM2";
    QTest::newRow("past 32 bits") << qint64(4800000000) << qint64(-4800000000) << A << B
                                  << "4800000000AB-4800000000" << "4800000000AM4800000000";
    // The magnitude of this value is one more than the largest qint64, so negating it in 64 bits
    // would overflow. The digits have to come out right without that step.
    QTest::newRow("64-bit minimum")
        << std::numeric_limits<qint64>::min() << qint64(0) << A << B
        << "-9223372036854775808AB0" << "9223372036854775808MB0";
}

void TestCodeValues::codeFormats()
{
    QFETCH(qint64, x);
    QFETCH(qint64, y);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, plain);
    QFETCH(QString, signedLetters);

    // Both formats are checked from the same point, so a row also shows how they differ.
    QCOMPARE(gridCode({x, y}, first, second), plain);
    QCOMPARE(signedLetterCode({x, y}, first, second), signedLetters);
}

// Y runs fastest: each X value is combined with all Y values before X moves on. The codes column
// holds plain codes where rotate is false and signed-letter codes where it is true, because the
// test picks the format from that flag.
void TestCodeValues::stepGrid_data()
{
    QTest::addColumn<int>("xStart");
    QTest::addColumn<int>("xCount");
    QTest::addColumn<int>("xStep");
    QTest::addColumn<int>("yStart");
    QTest::addColumn<int>("yCount");
    QTest::addColumn<int>("yStep");
    QTest::addColumn<bool>("rotate");
    // Kept as an int and cast back in the test, so the enum needs no metatype declaration of its
    // own.
    QTest::addColumn<int>("pivot");        // RotationPivot
    QTest::addColumn<qint64>("customX");
    QTest::addColumn<qint64>("customY");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QStringList>("codes");

    const int start = int(RotationPivot::StartPoint);
    const int centre = int(RotationPivot::CentrePoint);
    const int custom = int(RotationPivot::CustomPoint);

    QTest::newRow("worked example six points, X outer")
        << 0 << 3 << 100 << 0 << 2 << 100 << false << start << qint64(0) << qint64(0) << 0.0
        << QStringList{"0AB0", "0AB100", "100AB0", "100AB100", "200AB0", "200AB100"};
    QTest::newRow("worked example negative X step")
        << 100 << 3 << -100 << 0 << 2 << 100 << false << start << qint64(0) << qint64(0) << 0.0
        << QStringList{"100AB0", "100AB100", "0AB0", "0AB100", "-100AB0", "-100AB100"};
    // Unrotated rows use the plain format, so the last code has a real minus sign and no M.
    QTest::newRow("negative Y step")
        << 5 << 1 << 1 << 10 << 3 << -10 << false << start << qint64(0) << qint64(0) << 0.0
        << QStringList{"5AB10", "5AB0", "5AB-10"};
    // The expected 49 and 99 are not slips. The sine of 30 degrees as a double lies just below
    // 0.5, so 100 times it is 49.99... and truncation drops the fraction. Rounding would give 50
    // and 100 and fail here.
    QTest::newRow("worked example 30 deg about start, truncated")
        << 0 << 3 << 100 << 0 << 2 << 100 << true << start << qint64(0) << qint64(0) << 30.0
        << QStringList{"0AB0", "49MB86", "86AB49", "36AB136", "173AB99", "123AB186"};
    // Truncation acts on the offset from the pivot, before the pivot is added back. Point (0, 0)
    // has offset (-100, -50), which turns into about (-61.6, -93.3), is cut to (-61, -93) and
    // lands on (39, -43). Truncating the final x of 38.4 would give 38 instead.
    QTest::newRow("worked example 30 deg about centre (100, 50)")
        << 0 << 3 << 100 << 0 << 2 << 100 << true << centre << qint64(0) << qint64(0) << 30.0
        << QStringList{"39AM43", "11MB44", "124AB7", "76AB93", "211AB56", "161AB143"};
    QTest::newRow("worked example 36 deg about start")
        << 0 << 3 << 100 << 0 << 2 << 100 << true << start << qint64(0) << qint64(0) << 36.0
        << QStringList{"0AB0", "58MB80", "80AB58", "22AB139", "161AB117", "103AB198"};
    // The way a pivot is chosen must not matter, only where it lies.
    QTest::newRow("custom pivot equal to the centre gives the centre run")
        << 0 << 3 << 100 << 0 << 2 << 100 << true << custom << qint64(100) << qint64(50) << 30.0
        << QStringList{"39AM43", "11MB44", "124AB7", "76AB93", "211AB56", "161AB143"};
    // The pivot may lie outside the grid. For (0, 0) the offset (50, -99) turns into about (66.4,
    // -88.8), is cut to (66, -88), and adding (-50, 99) gives (16, 11).
    QTest::newRow("custom pivot (-50, 99), 10 deg")
        << 0 << 3 << 100 << 0 << 2 << 100 << true << custom << qint64(-50) << qint64(99) << 10.0
        << QStringList{"16AB11", "1MB108", "114AB28", "97AB126", "213AB45", "196AB143"};
    QTest::newRow("X count 0") << 0 << 0 << 100 << 0 << 2 << 100 << false << start << qint64(0)
                               << qint64(0) << 0.0 << QStringList{};
    // The test still asks for the centre of this empty grid, so finding the pivot has to cope with
    // a count of 0.
    QTest::newRow("Y count 0, rotated") << 0 << 3 << 100 << 0 << 0 << 100 << true << centre
                                        << qint64(0) << qint64(0) << 30.0 << QStringList{};
    // The product of the two counts is +6, so testing only the product would wrongly produce
    // points. Each count has to be checked by itself.
    QTest::newRow("negative counts") << 0 << -3 << 100 << 0 << -2 << 100 << false << start
                                     << qint64(0) << qint64(0) << 0.0 << QStringList{};
    // X takes 16000000 and 32000000, Y takes 16000000 and 0, so the centre is (24000000, 8000000).
    // At this size single-precision arithmetic would lose the last digits.
    QTest::newRow("coordinates near the spin box limits, 36 deg about centre")
        << 16000000 << 2 << 16000000 << 16000000 << 2 << -16000000 << true << centre
        << qint64(0) << qint64(0) << 36.0
        << QStringList{"12825583AB9769853", "22230147AM3174417", "25769853AB19174417",
                       "35174417AB6230147"};
}

void TestCodeValues::stepGrid()
{
    QFETCH(int, xStart);
    QFETCH(int, xCount);
    QFETCH(int, xStep);
    QFETCH(int, yStart);
    QFETCH(int, yCount);
    QFETCH(int, yStep);
    QFETCH(bool, rotate);
    QFETCH(int, pivot);
    QFETCH(qint64, customX);
    QFETCH(qint64, customY);
    QFETCH(double, angle);
    QFETCH(QStringList, codes);

    const StepGrid grid{xStart, xCount, xStep, yStart, yCount, yStep};
    const CodePoints points = stepGridPoints(grid);
    // The size function works from the counts alone, and it has to agree with the list that is
    // really built.
    QCOMPARE(qint64(points.size()), stepGridSize(grid));
    if (!rotate) {
        QCOMPARE(gridCodes(points, A, B), codes);
        return;
    }
    // The custom coordinates are passed for all pivot kinds and matter only for CustomPoint.
    const CodePoint centre = rotationPivot(grid, RotationPivot(pivot), {customX, customY});
    QCOMPARE(signedLetterCodes(rotatePointsTruncated(points, centre, angle), A, B), codes);
}

// At angle 0 the cosine is exactly 1 and the sine exactly 0, so truncation has no fraction to cut.
// The pivot away from the origin checks that what is subtracted before the turn is added back
// after it. The grid includes a negative X.
void TestCodeValues::rotationByZeroKeepsPoints()
{
    const CodePoints points = stepGridPoints({100, 3, -100, 0, 2, 100});
    QCOMPARE(rotatePointsTruncated(points, {7, -9}, 0.0), points);
}

void TestCodeValues::largeGridKeepsTrueCoordinates()
{
    // 32-bit stepping would wrap after 134 values of X.
    const StepGrid grid{16000000, 300, 16000000, 16000000, 300, 16000000};
    const CodePoints points = stepGridPoints(grid);
    QCOMPARE(points.size(), 90000);
    // With 300 Y values per X value, index i * 300 is the first point of X column i. Comparing
    // neighbouring columns finds a wrap at the column where it happens, which the last point alone
    // would not show.
    for (int i = 1; i < 300; ++i)
        QCOMPARE(points.at(i * 300).x - points.at((i - 1) * 300).x, qint64(16000000));
    // The last value on each axis is 16000000 + 299 × 16000000 = 4800000000.
    QCOMPARE(gridCode(points.last(), A, B), QStringLiteral("4800000000AB4800000000"));

    const CodePoint centre = stepGridCentre(grid);
    // Halfway from 16000000 to 4800000000, on both axes.
    QCOMPARE(centre, (CodePoint{2408000000, 2408000000}));
    const CodePoints turned = rotatePointsTruncated(points, centre, 36.0);
    // First and last point lie opposite each other about the centre, and truncation toward zero
    // treats their offsets alike. The two results therefore add up to twice the centre: 1878813673
    // + 2937186327 = 4816000000, and the same for y with -933150974 + 5749150974.
    QCOMPARE(signedLetterCode(turned.first(), A, B), QStringLiteral("1878813673AM933150974"));
    QCOMPARE(signedLetterCode(turned.last(), A, B), QStringLiteral("2937186327AB5749150974"));
    QCOMPARE(signedLetterCode(rotatePointsTruncated(points, {16000000, 16000000}, 30.0).last(),
                              A, B),
             QStringLiteral("1767065531AB6551065531"));
}

// The centre is the midpoint of the first and last value on an axis, with the half cut toward
// zero. Start 0, count 2, step -3 has the values 0 and -3; the midpoint -1.5 becomes -1.
void TestCodeValues::centrePivot_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("worked example X of the six-point grid") << 0 << 3 << 100 << qint64(100);
    QTest::newRow("worked example Y of the six-point grid") << 0 << 2 << 100 << qint64(50);
    QTest::newRow("odd sum truncates up toward zero") << 0 << 2 << -1 << qint64(0);
    QTest::newRow("-3 / 2 is -1, not -2") << 0 << 2 << -3 << qint64(-1);
    QTest::newRow("single value") << 77 << 1 << 5 << qint64(77);
    // The last value alone is 16000000 × 16000000 = 256000000000000, so start, step and count have
    // to be widened to 64 bits before they are multiplied.
    QTest::newRow("largest grid, no wrap") << 16000000 << 16000000 << 16000000
                                           << qint64(128000008000000);
    QTest::newRow("largest grid walking down") << 0 << 16000000 << -16000000
                                               << qint64(-127999992000000);
}

void TestCodeValues::centrePivot()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, step);
    QFETCH(qint64, expected);

    // The same rule for both axes: check it on each with the other one fixed.
    const StepGrid alongX{start, count, step, 3, 1, 1};
    // The fixed axis has the single value 3, so its centre is 3 as well, and a result on the wrong
    // axis is noticed.
    const StepGrid alongY{3, 1, 1, start, count, step};
    QCOMPARE(stepGridCentre(alongX), (CodePoint{expected, 3}));
    QCOMPARE(stepGridCentre(alongY), (CodePoint{3, expected}));
    // The custom point (9, 9) is a decoy here and in the next check: it must be ignored unless the
    // pivot kind is CustomPoint.
    QCOMPARE(rotationPivot(alongX, RotationPivot::CentrePoint, {9, 9}), (CodePoint{expected, 3}));
    QCOMPARE(rotationPivot(alongX, RotationPivot::StartPoint, {9, 9}), (CodePoint{start, 3}));
    QCOMPARE(rotationPivot(alongX, RotationPivot::CustomPoint, {9, -9}), (CodePoint{9, -9}));
}

// A count of zero or below on either axis means an empty grid. Otherwise the size is the product,
// taken in 64 bits.
void TestCodeValues::gridSize_data()
{
    QTest::addColumn<int>("xCount");
    QTest::addColumn<int>("yCount");
    QTest::addColumn<qint64>("size");

    QTest::newRow("3 x 2") << 3 << 2 << qint64(6);
    QTest::newRow("X 0") << 0 << 5 << qint64(0);
    QTest::newRow("Y 0") << 5 << 0 << qint64(0);
    QTest::newRow("X negative") << -1 << 5 << qint64(0);
    // The plain product would be 20, so the sign of each count has to be tested.
    QTest::newRow("both negative") << -4 << -5 << qint64(0);
    QTest::newRow("largest spin box counts") << 16000000 << 16000000 << qint64(256000000000000);
    // The square of 2147483647 still fits in a qint64, so no pair of int counts can overflow the
    // result.
    QTest::newRow("largest ints") << std::numeric_limits<int>::max()
                                  << std::numeric_limits<int>::max()
                                  << qint64(4611686014132420609);
}

void TestCodeValues::gridSize()
{
    QFETCH(int, xCount);
    QFETCH(int, yCount);
    QFETCH(qint64, size);
    QCOMPARE(stepGridSize({0, xCount, 1, 0, yCount, 1}), size);
}

// Value i is start + i × step, written as a plain number without letters, so negative values keep
// their minus sign.
void TestCodeValues::rackRow_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("worked example 100, 3, 1") << 100 << 3 << 1
                                              << QStringList{"100", "101", "102"};
    QTest::newRow("worked example 10, 3, -10") << 10 << 3 << -10
                                               << QStringList{"10", "0", "-10"};
    QTest::newRow("worked example count 0") << 100 << 0 << 1 << QStringList{};
    QTest::newRow("negative count") << 100 << -5 << 1 << QStringList{};
    // Equal values are not merged: the count decides how many codes there are.
    QTest::newRow("step 0 repeats") << 4 << 2 << 0 << QStringList{"4", "4"};
    // The third value is three times the int maximum, so both the product i × step and the sum
    // need 64 bits.
    QTest::newRow("past 32 bits") << std::numeric_limits<int>::max() << 3
                                  << std::numeric_limits<int>::max()
                                  << QStringList{"2147483647", "4294967294", "6442450941"};
}

void TestCodeValues::rackRow()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, step);
    QFETCH(QStringList, codes);

    QCOMPARE(rackRowCodes(start, count, step), codes);
    // The size depends on the count alone, and a negative count must give 0, not a negative size.
    QCOMPARE(rackRowSize(count), qint64(codes.size()));
}

void TestCodeValues::largeRackRowDoesNotWrap()
{
    const QStringList codes = rackRowCodes(16000000, 300, 16000000);
    QCOMPARE(codes.size(), 300);
    // Start and step are equal, so index i holds (i + 1) × 16000000. Index 133 is the last value
    // that fits in 32 bits.
    QCOMPARE(codes.at(133), QStringLiteral("2144000000"));
    QCOMPARE(codes.at(134), QStringLiteral("2160000000"));   // past the 32-bit maximum
    QCOMPARE(codes.last(), QStringLiteral("4800000000"));
}

// The order is fixed: the centre, then the arms that start out at -y, +y, -x and +x before the
// turn. Arm offsets are rounded to the nearest whole number, unlike the rotated grid, which
// truncates. For 100 at 30 degrees the first arm is about (50, -86.6), which gives (1050, 1913)
// from the centre (1000, 2000).
void TestCodeValues::cross_data()
{
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    QTest::addColumn<int>("distance");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("worked example (0, 0), 70, 0 deg")
        << 0 << 0 << 70 << 0.0 << QStringList{"0AB0", "0AM70", "0AB70", "70MB0", "70AB0"};
    // The cosine of 90 degrees is not exactly 0 in floating point, so an arm can round to minus
    // zero. The letter must follow the whole number 0, or the code would read 0M instead of 0A.
    QTest::newRow("worked example 90 deg, minus zero counts as 0")
        << 0 << 0 << 70 << 90.0 << QStringList{"0AB0", "70AB0", "70MB0", "0AM70", "0AB70"};
    QTest::newRow("worked example 45 deg, 70.71 rounds to 71")
        << 0 << 0 << 100 << 45.0 << QStringList{"0AB0", "71AM71", "71MB71", "71MM71", "71AB71"};
    QTest::newRow("worked example (1000, 2000), 100, 30 deg")
        << 1000 << 2000 << 100 << 30.0
        << QStringList{"1000AB2000", "1050AB1913", "950AB2087", "913AB1950", "1087AB2050"};
    // The sign letter follows the finished coordinate, not the offset: -500 + 70 is -430 and still
    // gets M.
    QTest::newRow("worked example (-500, 300), 70, 0 deg")
        << -500 << 300 << 70 << 0.0
        << QStringList{"500MB300", "500MB230", "500MB370", "570MB300", "430MB300"};
    QTest::newRow("180 deg, minus zero in x") << 0 << 0 << 70 << 180.0
        << QStringList{"0AB0", "0AB70", "0AM70", "70AB0", "70MB0"};
    QTest::newRow("270 deg") << 0 << 0 << 70 << 270.0
        << QStringList{"0AB0", "70MB0", "70AB0", "0AB70", "0AM70"};
    QTest::newRow("360 deg as 0") << 0 << 0 << 70 << 360.0
        << QStringList{"0AB0", "0AM70", "0AB70", "70MB0", "70AB0"};
    QTest::newRow("lowest centre, 123.45 deg") << -999999 << -999999 << 500 << 123.45
        << QStringList{"999999MM999999", "999582MM999723", "1000416MM1000275",
                       "999723MM1000416", "1000275MM999582"};
    // The sideways part is 500 × sin(0.01 degrees), about 0.09, and rounds away. The codes are
    // therefore those of an unturned cross.
    QTest::newRow("highest centre, 359.99 deg") << 999999 << 999999 << 500 << 359.99
        << QStringList{"999999AB999999", "999999AB999499", "999999AB1000499",
                       "999499AB999999", "1000499AB999999"};
}

void TestCodeValues::cross()
{
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFETCH(int, distance);
    QFETCH(double, angle);
    QFETCH(QStringList, codes);

    const CodePoints points = crossPoints(cx, cy, distance, angle);
    // Checked before the strings, so that a wrong number of points is reported as such.
    QCOMPARE(points.size(), crossCodeCount);
    QCOMPARE(signedLetterCodes(points, A, B), codes);
}

// The line length L is cut to a whole number. Points stand at i × distance for as long as that is
// below L, each offset being i × distance × d / L rounded to nearest, and the end point is added
// last. For (0,0)-(1000,1000) with 500, L is 1414: the offsets are 0, 354 and 707, then comes the
// end at 1000.
void TestCodeValues::oblique_data()
{
    QTest::addColumn<int>("sx");
    QTest::addColumn<int>("sy");
    QTest::addColumn<int>("ex");
    QTest::addColumn<int>("ey");
    QTest::addColumn<int>("distance");
    QTest::addColumn<QStringList>("codes");

    const int lo = std::numeric_limits<int>::min();
    const int hi = std::numeric_limits<int>::max();

    QTest::newRow("worked example (0,0)-(1000,0), 300")
        << 0 << 0 << 1000 << 0 << 300
        << QStringList{"0AB0", "300AB0", "600AB0", "900AB0", "1000AB0"};
    QTest::newRow("worked example mirrored (1000,0)-(0,0), 300")
        << 1000 << 0 << 0 << 0 << 300
        << QStringList{"1000AB0", "700AB0", "400AB0", "100AB0", "0AB0"};
    // Halves round away from zero on the offset, not on the coordinate. L is 4, so the offsets are
    // -0.75, -1.5 and -2.25, which become -1, -2 and -2 and give 2, 1 and 1. Rounding the
    // coordinate 1.5 upward would give 2 in the middle.
    QTest::newRow("worked example (3,3)-(0,0), 1, mirrored rounding")
        << 3 << 3 << 0 << 0 << 1 << QStringList{"3AB3", "2AB2", "1AB1", "1AB1", "0AB0"};
    QTest::newRow("worked example (0,0)-(300,400), 100")
        << 0 << 0 << 300 << 400 << 100
        << QStringList{"0AB0", "60AB80", "120AB160", "180AB240", "240AB320", "300AB400"};
    QTest::newRow("worked example (0,0)-(1000,1000), 500, truncated length")
        << 0 << 0 << 1000 << 1000 << 500
        << QStringList{"0AB0", "354AB354", "707AB707", "1000AB1000"};
    // Offsets 1.5 and 2.25 both round to 2, and the repeated point stays in the list. Removing it
    // would break the agreement with the point count.
    QTest::newRow("worked example (0,0)-(3,3), 1, coinciding points")
        << 0 << 0 << 3 << 3 << 1 << QStringList{"0AB0", "1AB1", "2AB2", "2AB2", "3AB3"};
    QTest::newRow("worked example distance longer than the line")
        << 0 << 0 << 5 << 0 << 10 << QStringList{"0AB0", "5AB0"};
    // Without a distance to step by, only the two ends remain, and nothing may be divided by the
    // distance.
    QTest::newRow("worked example distance 0")
        << 0 << 0 << 1000 << 0 << 0 << QStringList{"0AB0", "1000AB0"};
    // A line of length 0 gives a single point, not start and end twice. The length is also a
    // divisor, so this case has to be handled before the offsets are computed.
    QTest::newRow("worked example coinciding end points")
        << 100 << -200 << 100 << -200 << 7 << QStringList{"100AM200"};
    QTest::newRow("coinciding end points, distance 0")
        << 100 << -200 << 100 << -200 << 0 << QStringList{"100AM200"};
    QTest::newRow("negative distance as 0") << -5 << 0 << 5 << 0 << -3
                                            << QStringList{"5MB0", "5AB0"};
    // The first step would land exactly on the end, which must appear only once.
    QTest::newRow("distance equal to the length") << 0 << 0 << 0 << -10 << 10
                                                  << QStringList{"0AB0", "0AM10"};
    QTest::newRow("spin box extremes") << -999999 << -999999 << 16000000 << 999999 << 3000000
        << QStringList{"999999MM999999", "1979453AM649476", "4958905AM298952",
                       "7938357AB51571", "10917809AB402095", "13897261AB752618",
                       "16000000AB999999"};
    // Offsets whose products i × D × d pass 64 bits; the squared length too.
    QTest::newRow("128-bit: full int diagonal") << lo << lo << hi << hi << (1 << 30)
        << QStringList{"2147483648MM2147483648", "1388233523MM1388233523",
                       "628983398MM628983398", "130266727AB130266727",
                       "889516852AB889516852", "1648766977AB1648766977",
                       "2147483647AB2147483647"};
    // Both axes move by the same amount in opposite directions, so x + y stays -1 at each point.
    // Rounding that treated the two signs differently would break this.
    QTest::newRow("128-bit: falling diagonal") << hi << lo << lo << hi << 1500000000
        << QStringList{"2147483647AM2147483648", "1086823475AM1086823476",
                       "26163303AM26163304", "1034496869MB1034496868",
                       "2095157040MB2095157039", "2147483648MB2147483647"};
    // The length is 4294967295 and two steps reach 4294967294, one short of it. The third point is
    // therefore kept right before the end, at x 2147483646.
    QTest::newRow("128-bit: largest distance") << lo << 5 << hi << -7 << hi
        << QStringList{"2147483648MB5", "1MM1", "2147483646AM7", "2147483647AM7"};
}

void TestCodeValues::oblique()
{
    QFETCH(int, sx);
    QFETCH(int, sy);
    QFETCH(int, ex);
    QFETCH(int, ey);
    QFETCH(int, distance);
    QFETCH(QStringList, codes);

    const ObliqueLine line{sx, sy, ex, ey, distance};
    QCOMPARE(signedLetterCodes(obliquePoints(line), A, B), codes);
    // The count is computed without building the points and must include repeated points and the
    // end.
    QCOMPARE(obliquePointCount(line), qint64(codes.size()));
}

// These counts are tested without a list because building one would take up to 4294967296 points.
// With length 16999999 and distance 7, 2428572 points lie before the end, and the end makes
// 2428573.
void TestCodeValues::obliqueCountWithoutPoints_data()
{
    QTest::addColumn<int>("sx");
    QTest::addColumn<int>("ex");
    QTest::addColumn<int>("distance");
    QTest::addColumn<qint64>("count");

    QTest::newRow("longest line, distance 1") << -999999 << 16000000 << 1 << qint64(17000000);
    QTest::newRow("longest line, distance 7") << -999999 << 16000000 << 7 << qint64(2428573);
    QTest::newRow("full int range, distance 1") << std::numeric_limits<int>::min()
                                                << std::numeric_limits<int>::max() << 1
                                                << qint64(4294967296);
}

void TestCodeValues::obliqueCountWithoutPoints()
{
    QFETCH(int, sx);
    QFETCH(int, ex);
    QFETCH(int, distance);
    QFETCH(qint64, count);
    QCOMPARE(obliquePointCount({sx, 0, ex, 0, distance}), count);
}

// The result is (a × b + c) / d rounded down, with the product and sum held in 128 bits. The
// quotient itself has to fit in 64 bits, as it does in these rows.
void TestCodeValues::wideMulAddDiv_data()
{
    QTest::addColumn<quint64>("a");
    QTest::addColumn<quint64>("b");
    QTest::addColumn<quint64>("c");
    QTest::addColumn<quint64>("d");
    QTest::addColumn<quint64>("quotient");

    const quint64 max = std::numeric_limits<quint64>::max();
    QTest::newRow("largest square back") << max << max << quint64(0) << max << max;
    const quint64 twoTo63 = quint64(1) << 63;
    // 3 × 2^63 needs more than 64 bits. Divided by 4 it is 3 × 2^61, and the added 5 contributes
    // one more whole unit.
    QTest::newRow("2^63 x 3") << twoTo63 << quint64(3) << quint64(5) << quint64(4)
                              << quint64(6917529027641081857u);
    QTest::newRow("sum carries into the high half")
        << max << (max - 1) << (max - 2) << max << (max - 1);
    // With c at half the divisor, rounding down becomes rounding to nearest. Here b equals d, so
    // the exact answer is a, and the added half must not push it up by one.
    QTest::newRow("rounded offset of the diagonal")
        << quint64(8589934590u) << quint64(6074000999u) << quint64(3037000499u)
        << quint64(6074000999u) << quint64(8589934590u);
    // A divisor with its top bit set leaves no spare bit, so long division that shifts the
    // remainder left in 64 bits would lose a bit.
    QTest::newRow("divisor above 2^63") << (twoTo63 + 1) << (twoTo63 + 1) << quint64(0)
                                        << (twoTo63 + 1) << (twoTo63 + 1);
    QTest::newRow("divisor above 2^63, remainder") << quint64(13835058055282163712u)
                                                   << quint64(4611686018427387911u)
                                                   << quint64(11)
                                                   << quint64(9223372036854775813u)
                                                   << quint64(6917529027641081862u);
    QTest::newRow("mixed") << quint64(1234567890123u) << quint64(9876543210987u)
                           << quint64(555) << quint64(98765432109u)
                           << quint64(123456789013387u);
    // With a product of 0 only c is left, and as it is one less than d the quotient is 0.
    QTest::newRow("zero product") << quint64(0) << max << (max - 1) << max << quint64(0);
}

void TestCodeValues::wideMulAddDiv()
{
    QFETCH(quint64, a);
    QFETCH(quint64, b);
    QFETCH(quint64, c);
    QFETCH(quint64, d);
    QFETCH(quint64, quotient);

    QCOMPARE(mulAddDiv(a, b, c, d), quotient);
    // The portable version gets the same inputs by name, so it is tested even where the call above
    // uses another implementation.
    QCOMPARE(portablewide::mulAddDiv(a, b, c, d), quotient);
}

// The sum is exact in 128 bits and rounded to a double once, at the end. The expected values are
// hexadecimal floating literals because those fix each bit, which a short decimal might not.
void TestCodeValues::wideSumOfSquares_data()
{
    QTest::addColumn<quint64>("a");
    QTest::addColumn<quint64>("b");
    QTest::addColumn<double>("sum");

    QTest::newRow("small, exact") << quint64(300) << quint64(400) << 250000.0;
    QTest::newRow("just under 2^64") << quint64(3037000499u) << quint64(3037000499u)
                                     << 0x1.fffffffa7a877p+63;
    // The exact sum is 2^65 - 2^34 + 2. Neighbouring doubles are 4096 apart at this size, so the
    // final 2 is lost and 2^65 - 2^34 remains.
    QTest::newRow("full int diagonal") << quint64(4294967295u) << quint64(4294967295u)
                                       << 0x1.fffffffc00000p+64;
    // Rounding the low half first and then the sum would be one unit off here.
    QTest::newRow("rounded once") << quint64(4625553977u) << quint64(6047039657u)
                                  << 0x1.9231f939cbecdp+65;
    QTest::newRow("rounded once, second case") << quint64(4851977904u) << quint64(5459652891u)
                                               << 0x1.722fbf76f3b41p+65;
    // The exact sum is 2^127 - 2^65 + 2, which is nearer to 2^127 than to the next double below,
    // so rounding has to carry into the next power of two.
    QTest::newRow("largest allowed") << quint64(9223372036854775807u)
                                     << quint64(9223372036854775807u) << 0x1p+127;
    // The inputs lie close to 2^62 and 2^63, so the squares add up to about 2^124 + 2^126, or 1.25
    // × 2^126.
    QTest::newRow("high halves differ") << quint64(4611686018427400249u)
                                        << quint64(9223372036854775709u)
                                        << 0x1.4000000000006p+126;
}

void TestCodeValues::wideSumOfSquares()
{
    QFETCH(quint64, a);
    QFETCH(quint64, b);
    QFETCH(double, sum);

    // Exact comparison: a fuzzy one would hide the last-bit rounding.
    QVERIFY2(sumOfSquares(a, b) == sum,
             qPrintable(QString::number(sumOfSquares(a, b), 'g', 17)));
    // On failure the value is printed with 17 significant digits, enough to tell any two doubles
    // apart.
    QVERIFY2(portablewide::sumOfSquares(a, b) == sum,
             qPrintable(QString::number(portablewide::sumOfSquares(a, b), 'g', 17)));
}

// The rows fix the order of the decisions: an empty run proceeds first, then a run that doesn't
// fit beside the held markers is refused, and only then does a large run ask for confirmation.
void TestCodeValues::runSize_data()
{
    QTest::addColumn<qint64>("run");
    QTest::addColumn<qint64>("held");
    QTest::addColumn<RunSizeVerdict>("verdict");

    QTest::newRow("empty run") << qint64(0) << qint64(0) << RunSizeVerdict::Proceed;
    // Nothing is added, so even a set already over its limit is no reason to refuse.
    QTest::newRow("empty run, set over full") << qint64(0) << maxImageSetMarkers + 3
                                              << RunSizeVerdict::Proceed;
    QTest::newRow("cross") << qint64(5) << qint64(0) << RunSizeVerdict::Proceed;
    // The threshold itself still proceeds. Confirmation begins one above it.
    QTest::newRow("at the threshold") << confirmRunMarkers << qint64(0)
                                      << RunSizeVerdict::Proceed;
    QTest::newRow("one above the threshold") << confirmRunMarkers + 1 << qint64(0)
                                             << RunSizeVerdict::Confirm;
    // The limit is inclusive: held 10 plus the run equals the maximum, which still fits and only
    // needs confirming.
    QTest::newRow("fills the set exactly") << maxImageSetMarkers - 10 << qint64(10)
                                           << RunSizeVerdict::Confirm;
    QTest::newRow("one more than fits") << maxImageSetMarkers + 1 << qint64(0)
                                        << RunSizeVerdict::Refuse;
    // The run is far below the confirmation threshold, but no room is left. Testing the threshold
    // first and stopping there would let it through.
    QTest::newRow("small run on a full set") << qint64(5) << maxImageSetMarkers
                                             << RunSizeVerdict::Refuse;
    QTest::newRow("largest grid") << qint64(256000000000000) << qint64(0)
                                  << RunSizeVerdict::Refuse;
}

void TestCodeValues::runSize()
{
    QFETCH(qint64, run);
    QFETCH(qint64, held);
    QFETCH(RunSizeVerdict, verdict);
    QCOMPARE(runSizeVerdict(run, held, maxImageSetMarkers), verdict);
}

void TestCodeValues::markerCostMatchesComposedImage()
{
    // The bound is only honest while it counts what the set really holds: the
    // packed markers of the busiest styles stay below the cost per marker.
    for (int encodeFormat : {23, 22, 0}) {   // 144x144, 132x132, 10x10
        CodeParam param = CodeParam::groundDefaults();
        param.encodeFormat = encodeFormat;
        // Filling the symbol to its capacity for the format makes the image as busy as that size
        // allows.
        const QString code = QString(symbolCapacityLimit(encodeFormat), QLatin1Char('7'));
        // Composed directly: the renderer refuses a caption this long, but
        // the busiest symbol is what costs.
        const EncodedSymbol symbol = encodeSymbol(code.toUtf8(), encodeFormat,
                                                  symbolPixelsPerModule(param.moduleSize, encodeFormat, 22));
        // Stops here on a failed encoding, so that no marker is composed from a missing image.
        QVERIFY(!symbol.isNull());
        // A fresh set for each format, so that storedBytes measures one marker and not a running
        // total.
        MarkerImageList set;
        set.append(composeMarker(code, symbol.image, param, MarkerCanvas()));
        // The set is limited by a number of markers, so its memory use is bounded only if one
        // marker stays within markerImageBytes. Asking for less than three quarters keeps a
        // margin. The actual size is printed on failure.
        QVERIFY2(set.storedBytes() < markerImageBytes * 3 / 4, qPrintable(QString::number(set.storedBytes())));
    }
    // If the maximum were not above the threshold, a run large enough to need confirming would
    // already be refused, and Confirm could never be returned.
    QVERIFY(maxImageSetMarkers > confirmRunMarkers);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it, at the end.
QIRA_TEST_MAIN(TestCodeValues)
#include "tst_codevalues.moc"
