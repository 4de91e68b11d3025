// SPDX-License-Identifier: Apache-2.0
// Indicative grades of one symbol from module reflectances: the tables'
// limits, and how damage to codewords and to the fixed pattern grades.
#include "testmain.h"

#include <cmath>
#include <limits>

#include "core/symbol/capacity.h"
#include "core/symbol/symbolencoder.h"
#include "core/verify/symbolgrades.h"
#include "core/verify/symbollayout.h"

namespace {

constexpr double inkR = 0.05;     // printed dark
constexpr double paperR = 0.85;   // printed light

// A flawless print of a symbol libdmtx drew: every module at the ink's or
// the paper's reflectance, square modules on an exact grid. Reversed prints
// the symbol's dark modules light on a dark ground.
GradeInput cleanPrint(int encodeFormat, bool reversed = false)
{
    const QImage modules = encodeModules(QByteArrayLiteral("12345"), encodeFormat).image;
    GradeInput input;
    input.encodeFormat = encodeFormat;
    input.width = modules.width() + 2;
    input.height = modules.height() + 2;
    input.reversed = reversed;
    input.rMax = paperR;
    input.rMin = inkR;
    input.pitchX = input.pitchY = 0.5;
    input.gridDeviation = 0.1;
    for (int y = 0; y < input.height; ++y) {
        for (int x = 0; x < input.width; ++x) {
            const bool inside = x > 0 && y > 0 && x < input.width - 1 && y < input.height - 1;
            const bool dark = inside && modules.constScanLine(y - 1)[x - 1] == 0;
            input.intendedDark.append(dark);
            input.reflectance.append(dark != reversed ? inkR : paperR);
        }
    }
    return input;
}

// Input index of a module of the symbol (no quiet zone), and back.
int at(const GradeInput &input, int symbolIndex)
{
    const int cols = input.width - 2;
    return (symbolIndex / cols + 1) * input.width + symbolIndex % cols + 1;
}

// Prints the module in the other colour.
void flip(GradeInput &input, int index)
{
    double &r = input.reflectance[index];
    r = r == inkR ? paperR : inkR;
}

// Leaves the module its colour but only `modulation` away from the threshold.
void weaken(GradeInput &input, int index, double modulation)
{
    const double threshold = (input.rMax + input.rMin) / 2;
    const double half = (input.rMax - input.rMin) / 2;
    double &r = input.reflectance[index];
    r = r < threshold ? threshold - modulation * half : threshold + modulation * half;
}

QVector<int> codewordsOfBlock(int block, int encodeFormat)
{
    const SymbolLayout::Blocks b = SymbolLayout::blocks(encodeFormat);
    QVector<int> codewords;
    for (int i = 0; i < b.dataCodewords + b.errorCodewords; ++i) {
        if (SymbolLayout::blockOfCodeword(i, encodeFormat) == block)
            codewords.append(i);
    }
    return codewords;
}

// Input indexes of every module of the first `count` codewords of `block`.
QVector<int> codewordModules(const GradeInput &input, int block, int count)
{
    const QVector<int> chosen = codewordsOfBlock(block, input.encodeFormat).mid(0, count);
    const QVector<int> map = SymbolLayout::moduleCodewords(input.encodeFormat);
    QVector<int> modules;
    for (int i = 0; i < map.size(); ++i) {
        if (chosen.contains(map[i]))
            modules.append(at(input, i));
    }
    return modules;
}

enum Measure { SymbolContrast, Modulation, AxialNonUniformity, GridNonUniformity, UnusedCorrection };

char gradeOf(int measure, double value)
{
    switch (measure) {
    case SymbolContrast: return gradeSymbolContrast(value);
    case Modulation: return gradeModulation(value);
    case AxialNonUniformity: return gradeAxialNonUniformity(value);
    case GridNonUniformity: return gradeGridNonUniformity(value);
    default: return gradeUnusedErrorCorrection(value);
    }
}

constexpr int size10 = 0;     // 10x10: 5 error codewords, one block
constexpr int size52 = 14;    // 52x52: two blocks of 42 error codewords
constexpr int size144 = 23;   // 144x144: ten blocks of 62
constexpr int size8x32 = 25;  // 8x32: 11 error codewords

} // namespace

class TestSymbolGrades : public QObject
{
    Q_OBJECT

private slots:
    void tableLimits_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<double>("value");
        QTest::addColumn<char>("grade");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Row { const char *name; int measure; double value; char grade; };
        const Row rows[] = {
            {"SC 1", SymbolContrast, 1.0, 'A'}, {"SC 0.70", SymbolContrast, 0.70, 'A'},
            {"SC 0.699", SymbolContrast, 0.699, 'B'}, {"SC 0.55", SymbolContrast, 0.55, 'B'},
            {"SC 0.549", SymbolContrast, 0.549, 'C'}, {"SC 0.40", SymbolContrast, 0.40, 'C'},
            {"SC 0.399", SymbolContrast, 0.399, 'D'}, {"SC 0.20", SymbolContrast, 0.20, 'D'},
            {"SC 0.199", SymbolContrast, 0.199, 'F'}, {"SC NaN", SymbolContrast, nan, 'F'},
            {"MOD 0.50", Modulation, 0.50, 'A'}, {"MOD 0.499", Modulation, 0.499, 'B'},
            {"MOD 0.40", Modulation, 0.40, 'B'}, {"MOD 0.399", Modulation, 0.399, 'C'},
            {"MOD 0.30", Modulation, 0.30, 'C'}, {"MOD 0.299", Modulation, 0.299, 'D'},
            {"MOD 0.20", Modulation, 0.20, 'D'}, {"MOD 0.199", Modulation, 0.199, 'F'},
            {"AN 0", AxialNonUniformity, 0.0, 'A'}, {"AN 0.06", AxialNonUniformity, 0.06, 'A'},
            {"AN 0.061", AxialNonUniformity, 0.061, 'B'}, {"AN 0.08", AxialNonUniformity, 0.08, 'B'},
            {"AN 0.081", AxialNonUniformity, 0.081, 'C'}, {"AN 0.10", AxialNonUniformity, 0.10, 'C'},
            {"AN 0.101", AxialNonUniformity, 0.101, 'D'}, {"AN 0.12", AxialNonUniformity, 0.12, 'D'},
            {"AN 0.121", AxialNonUniformity, 0.121, 'F'}, {"AN NaN", AxialNonUniformity, nan, 'F'},
            {"GN 0.38", GridNonUniformity, 0.38, 'A'}, {"GN 0.381", GridNonUniformity, 0.381, 'B'},
            {"GN 0.50", GridNonUniformity, 0.50, 'B'}, {"GN 0.501", GridNonUniformity, 0.501, 'C'},
            {"GN 0.63", GridNonUniformity, 0.63, 'C'}, {"GN 0.631", GridNonUniformity, 0.631, 'D'},
            {"GN 0.75", GridNonUniformity, 0.75, 'D'}, {"GN 0.751", GridNonUniformity, 0.751, 'F'},
            {"UEC 1", UnusedCorrection, 1.0, 'A'}, {"UEC 0.62", UnusedCorrection, 0.62, 'A'},
            {"UEC 0.619", UnusedCorrection, 0.619, 'B'}, {"UEC 0.50", UnusedCorrection, 0.50, 'B'},
            {"UEC 0.499", UnusedCorrection, 0.499, 'C'}, {"UEC 0.37", UnusedCorrection, 0.37, 'C'},
            {"UEC 0.369", UnusedCorrection, 0.369, 'D'}, {"UEC 0.25", UnusedCorrection, 0.25, 'D'},
            {"UEC 0.249", UnusedCorrection, 0.249, 'F'}, {"UEC 0", UnusedCorrection, 0.0, 'F'},
        };
        for (const Row &row : rows)
            QTest::newRow(row.name) << row.measure << row.value << row.grade;
    }
    void tableLimits()
    {
        QFETCH(int, measure);
        QFETCH(double, value);
        QFETCH(char, grade);
        QCOMPARE(gradeOf(measure, value), grade);
    }

    void cleanPrintGradesA_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<bool>("reversed");
        for (int format : {size10, 8, size52, size144, 24, 29}) {
            const QSize m = symbolModules(format);
            QTest::addRow("%dx%d", m.height(), m.width()) << format << false;
            QTest::addRow("%dx%d light on dark", m.height(), m.width()) << format << true;
        }
    }
    void cleanPrintGradesA()
    {
        QFETCH(int, encodeFormat);
        QFETCH(bool, reversed);
        const SymbolGrades g = gradeSymbol(cleanPrint(encodeFormat, reversed));
        QCOMPARE(QByteArray() + g.symbolContrast + g.modulation + g.axialNonUniformity
                     + g.gridNonUniformity + g.unusedErrorCorrection + g.fixedPatternDamage + g.overall,
                 QByteArray("AAAAAAA"));
        QCOMPARE(g.symbolContrastValue, paperR - inkR);
        QCOMPARE(g.modulationValue, 1.0);
        QCOMPARE(g.unusedErrorCorrectionValue, 1.0);
        QCOMPARE(g.axialNonUniformityValue, 0.0);
        QCOMPARE(g.gridNonUniformityValue, 0.1);
        QCOMPARE(g.fixedPatternDamagedModules, 0);
    }

    // Read in the wrong polarity every module is wrong.
    void wrongPolarityFails()
    {
        GradeInput input = cleanPrint(size52, true);
        input.reversed = false;
        const SymbolGrades g = gradeSymbol(input);
        QCOMPARE(g.unusedErrorCorrection, 'F');
        QCOMPARE(g.modulation, 'F');
        QCOMPARE(g.fixedPatternDamage, 'F');
        QCOMPARE(g.overall, 'F');
        // Four 26x26 regions' borders and the quiet zone ring.
        QCOMPARE(g.fixedPatternDamagedModules, 4 * (4 * 26 - 4) + 4 * 54 - 4);
    }

    void symbolContrastFromReflectances_data()
    {
        QTest::addColumn<double>("rMin");
        QTest::addColumn<double>("rMax");
        QTest::addColumn<char>("grade");
        QTest::newRow("0.70") << 0.10 << 0.80 << 'A';
        QTest::newRow("0.69") << 0.10 << 0.79 << 'B';
        QTest::newRow("0.40") << 0.20 << 0.60 << 'C';
        QTest::newRow("0.20") << 0.30 << 0.50 << 'D';
        QTest::newRow("0.19") << 0.30 << 0.49 << 'F';
    }
    void symbolContrastFromReflectances()
    {
        QFETCH(double, rMin);
        QFETCH(double, rMax);
        QFETCH(char, grade);
        GradeInput input = cleanPrint(size10);
        for (double &r : input.reflectance)
            r = r == inkR ? rMin : rMax;
        input.rMin = rMin;
        input.rMax = rMax;
        const SymbolGrades g = gradeSymbol(input);
        QCOMPARE(g.symbolContrast, grade);
        QCOMPARE(g.modulation, 'A');   // every module as far from the threshold as it gets
        QCOMPARE(g.overall, grade);
    }

    // Whole codewords printed wrong, chosen per block: the block with the
    // most errors sets the unused error correction, and the modulation grade
    // cannot be better.
    void errorsAgainstCapacity_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("errorsFirstBlock");
        QTest::addColumn<int>("errorsLastBlock");
        QTest::addColumn<double>("unused");
        QTest::addColumn<char>("grade");
        // 10x10: of 5 error codewords one only guards against misreads.
        QTest::newRow("10x10 none") << size10 << 0 << 0 << 1.0 << 'A';
        QTest::newRow("10x10 one") << size10 << 1 << 0 << 0.5 << 'B';
        QTest::newRow("10x10 at capacity") << size10 << 2 << 0 << 0.0 << 'F';
        QTest::newRow("8x32 two") << size8x32 << 2 << 0 << 0.6 << 'B';
        QTest::newRow("8x32 three") << size8x32 << 3 << 0 << 0.4 << 'C';
        QTest::newRow("8x32 four") << size8x32 << 4 << 0 << 0.2 << 'F';
        QTest::newRow("52x52 4+4") << size52 << 4 << 4 << 1 - 8.0 / 42 << 'A';
        QTest::newRow("52x52 8+0") << size52 << 8 << 0 << 1 - 16.0 / 42 << 'B';
        QTest::newRow("52x52 0+11") << size52 << 0 << 11 << 1 - 22.0 / 42 << 'C';
        QTest::newRow("52x52 14+2") << size52 << 14 << 2 << 1 - 28.0 / 42 << 'D';
        QTest::newRow("52x52 at capacity") << size52 << 21 << 21 << 0.0 << 'F';
        QTest::newRow("52x52 beyond") << size52 << 30 << 0 << 0.0 << 'F';
        QTest::newRow("144x144 last block 20") << size144 << 0 << 20 << 1 - 40.0 / 62 << 'D';
        QTest::newRow("144x144 both 12") << size144 << 12 << 12 << 1 - 24.0 / 62 << 'B';
    }
    void errorsAgainstCapacity()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, errorsFirstBlock);
        QFETCH(int, errorsLastBlock);
        QFETCH(double, unused);
        QFETCH(char, grade);
        GradeInput input = cleanPrint(encodeFormat);
        const int last = SymbolLayout::blocks(encodeFormat).blocks - 1;
        for (int index : codewordModules(input, 0, errorsFirstBlock))
            flip(input, index);
        for (int index : codewordModules(input, last, errorsLastBlock))
            flip(input, index);
        const SymbolGrades g = gradeSymbol(input);
        QVERIFY2(std::abs(g.unusedErrorCorrectionValue - unused) < 1e-9,
                 qPrintable(QString::number(g.unusedErrorCorrectionValue)));
        QCOMPARE(g.unusedErrorCorrection, grade);
        QCOMPARE(g.modulation, grade);
        QCOMPARE(g.fixedPatternDamage, 'A');
        QCOMPARE(g.fixedPatternDamagedModules, 0);
        QCOMPARE(g.overall, grade);
    }

    // Codewords of the right colour but weak contrast: at each grade level
    // those below it spend error correction, and the best level that leaves
    // enough is the grade.
    void modulationFoldedWithCorrection_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<int>("weakFirstBlock");
        QTest::addColumn<int>("weakLastBlock");
        QTest::addColumn<double>("modulation");
        QTest::addColumn<char>("grade");
        QTest::newRow("10x10 one at D") << size10 << 1 << 0 << 0.25 << 'B';
        QTest::newRow("10x10 one at F") << size10 << 1 << 0 << 0.10 << 'B';
        QTest::newRow("10x10 two at D") << size10 << 2 << 0 << 0.25 << 'D';
        QTest::newRow("10x10 two at C") << size10 << 2 << 0 << 0.35 << 'C';
        QTest::newRow("10x10 two at F") << size10 << 2 << 0 << 0.10 << 'F';
        QTest::newRow("52x52 8 at D") << size52 << 8 << 0 << 0.25 << 'B';
        QTest::newRow("52x52 6+5 at D") << size52 << 6 << 5 << 0.25 << 'A';
        QTest::newRow("52x52 11 at C") << size52 << 11 << 0 << 0.35 << 'C';
        QTest::newRow("52x52 11 at B") << size52 << 0 << 11 << 0.45 << 'B';
        QTest::newRow("52x52 30 at D") << size52 << 30 << 0 << 0.25 << 'D';
    }
    void modulationFoldedWithCorrection()
    {
        QFETCH(int, encodeFormat);
        QFETCH(int, weakFirstBlock);
        QFETCH(int, weakLastBlock);
        QFETCH(double, modulation);
        QFETCH(char, grade);
        for (bool reversed : {false, true}) {
            GradeInput input = cleanPrint(encodeFormat, reversed);
            const int last = SymbolLayout::blocks(encodeFormat).blocks - 1;
            for (int index : codewordModules(input, 0, weakFirstBlock))
                weaken(input, index, modulation);
            for (int index : codewordModules(input, last, weakLastBlock))
                weaken(input, index, modulation);
            const SymbolGrades g = gradeSymbol(input);
            QCOMPARE(g.modulation, grade);
            QVERIFY(std::abs(g.modulationValue - modulation) < 1e-9);
            // Nothing reads wrong: the correction itself is untouched.
            QCOMPARE(g.unusedErrorCorrection, 'A');
            QCOMPARE(g.fixedPatternDamage, 'A');
        }
    }

    // Fixed pattern modules printed wrong or weak. The finder sides allow a
    // module per grade step; the clock tracks and the far quiet zone a share.
    void fixedPatternDamage_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("modulation");   // < 0: printed in the wrong colour
        QTest::addColumn<char>("grade");
        QTest::addColumn<int>("damaged");
        QTest::newRow("finder left 1") << size10 << "left" << 1 << -1.0 << 'B' << 1;
        QTest::newRow("finder left 2") << size10 << "left" << 2 << -1.0 << 'C' << 2;
        QTest::newRow("finder left 3") << size10 << "left" << 3 << -1.0 << 'D' << 3;
        QTest::newRow("finder left 4") << size10 << "left" << 4 << -1.0 << 'F' << 4;
        QTest::newRow("finder bottom 2") << size52 << "bottom" << 2 << -1.0 << 'C' << 2;
        QTest::newRow("quiet zone left 1") << size52 << "quiet left" << 1 << -1.0 << 'B' << 1;
        QTest::newRow("finder weak C") << size10 << "left" << 1 << 0.35 << 'B' << 0;
        QTest::newRow("finder weak F") << size10 << "bottom" << 1 << 0.10 << 'B' << 1;
        // 10x10: 40 modules of clock track and far quiet zone.
        QTest::newRow("clock 1 of 40") << size10 << "top" << 1 << -1.0 << 'B' << 1;
        QTest::newRow("clock 3 of 40") << size10 << "top" << 3 << -1.0 << 'D' << 3;
        QTest::newRow("clock 5 of 40") << size10 << "top" << 5 << -1.0 << 'F' << 5;
        QTest::newRow("alignment 2 of 52x52") << size52 << "alignment" << 2 << -1.0 << 'A' << 2;
        QTest::newRow("alignment 40 of 52x52") << size52 << "alignment" << 40 << -1.0 << 'D' << 40;
    }
    void fixedPatternDamage()
    {
        QFETCH(int, encodeFormat);
        QFETCH(QString, where);
        QFETCH(int, count);
        QFETCH(double, modulation);
        QFETCH(char, grade);
        QFETCH(int, damaged);
        for (bool reversed : {false, true}) {
            GradeInput input = cleanPrint(encodeFormat, reversed);
            const int w = input.width;
            const int h = input.height;
            QVector<int> modules;
            for (int k = 0; k < count; ++k) {
                if (where == QLatin1String("left"))
                    modules.append((2 + 2 * k) * w + 1);
                else if (where == QLatin1String("quiet left"))
                    modules.append((2 + 2 * k) * w);
                else if (where == QLatin1String("bottom"))
                    modules.append((h - 2) * w + 2 + 2 * k);
                else if (where == QLatin1String("top"))
                    modules.append(w + 2 + k);
                else   // the column of alignment patterns between the regions
                    modules.append((2 + k) * w + w / 2);
            }
            for (int index : modules) {
                if (modulation < 0)
                    flip(input, index);
                else
                    weaken(input, index, modulation);
            }
            const SymbolGrades g = gradeSymbol(input);
            QCOMPARE(g.fixedPatternDamage, grade);
            QCOMPARE(g.fixedPatternDamagedModules, damaged);
            QCOMPARE(g.unusedErrorCorrection, 'A');
            QCOMPARE(g.overall, grade);
        }
    }

    void geometryGrades_data()
    {
        QTest::addColumn<double>("pitchX");
        QTest::addColumn<double>("pitchY");
        QTest::addColumn<double>("gridDeviation");
        QTest::addColumn<char>("axial");
        QTest::addColumn<char>("grid");
        QTest::addColumn<char>("overall");
        QTest::newRow("stretched 7 %") << 1.07 << 1.0 << 0.1 << 'B' << 'A' << 'B';
        QTest::newRow("squeezed 13 %") << 1.0 << 1.13 << 0.1 << 'F' << 'A' << 'F';
        QTest::newRow("grid 0.6") << 1.0 << 1.0 << 0.6 << 'A' << 'C' << 'C';
        QTest::newRow("pitch unknown") << 0.0 << 1.0 << 0.45 << char(0) << 'B' << 'B';
        QTest::newRow("grid unknown") << 1.0 << 1.0 << std::numeric_limits<double>::quiet_NaN()
                                      << 'A' << char(0) << 'A';
    }
    void geometryGrades()
    {
        QFETCH(double, pitchX);
        QFETCH(double, pitchY);
        QFETCH(double, gridDeviation);
        QFETCH(char, axial);
        QFETCH(char, grid);
        QFETCH(char, overall);
        GradeInput input = cleanPrint(size10);
        input.pitchX = pitchX;
        input.pitchY = pitchY;
        input.gridDeviation = gridDeviation;
        const SymbolGrades g = gradeSymbol(input);
        QCOMPARE(g.axialNonUniformity, axial);
        QCOMPARE(g.gridNonUniformity, grid);
        QCOMPARE(g.overall, overall);
        QCOMPARE(std::isnan(g.axialNonUniformityValue), axial == 0);
    }

    void malformedInputNotGraded_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("unknown size") << 0;
        QTest::newRow("no quiet zone") << 1;
        QTest::newRow("reflectances missing") << 2;
        QTest::newRow("another size's modules") << 3;
    }
    void malformedInputNotGraded()
    {
        QFETCH(int, change);
        GradeInput input = cleanPrint(size10);
        if (change == 0)
            input.encodeFormat = 30;
        else if (change == 1)
            input.width -= 2;
        else if (change == 2)
            input.reflectance.removeLast();
        else
            input.encodeFormat = 1;
        const SymbolGrades g = gradeSymbol(input);
        QCOMPARE(int(g.overall), 0);
        QCOMPARE(int(g.symbolContrast), 0);
        QCOMPARE(g.fixedPatternDamagedModules, -1);
    }
};

QIRA_TEST_MAIN(TestSymbolGrades)
#include "tst_symbolgrades.moc"
