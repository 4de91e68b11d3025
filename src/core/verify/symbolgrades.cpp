// SPDX-License-Identifier: Apache-2.0
#include "core/verify/symbolgrades.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/symbol/capacity.h"
#include "core/verify/symbollayout.h"

namespace {

// Grades as levels: 4 is A, 0 is F.
constexpr int levelA = 4;
constexpr int levelD = 1;

char letter(int level)
{
    return "FDCBA"[std::clamp(level, 0, levelA)];
}

int levelOf(char grade)
{
    switch (grade) {
    case 'A': return 4;
    case 'B': return 3;
    case 'C': return 2;
    case 'D': return 1;
    default: return 0;
    }
}

// Measured values land on a table's limit only up to rounding; a limit
// reached within this counts as reached.
constexpr double slack = 1e-9;

// The level of `value` against lower limits for A, B, C and D.
char atLeast(double value, const double (&limits)[4])
{
    if (!std::isfinite(value))
        return 'F';
    for (int i = 0; i < 4; ++i) {
        if (value >= limits[i] - slack)
            return letter(levelA - i);
    }
    return 'F';
}

// The level of `value` against upper limits for A, B, C and D.
char atMost(double value, const double (&limits)[4])
{
    if (!std::isfinite(value))
        return 'F';
    for (int i = 0; i < 4; ++i) {
        if (value <= limits[i] + slack)
            return letter(levelA - i);
    }
    return 'F';
}

// Error correction left in one block when `errors` of its codewords are
// wrong. One error codeword of an odd count guards against misreads and
// corrects nothing.
double unusedCorrection(int errors, int errorCodewords)
{
    const int usable = errorCodewords - errorCodewords % 2;
    if (usable <= 0)
        return 0;
    return std::max(0.0, 1.0 - 2.0 * errors / usable);
}

// How the scan saw one module.
struct ModuleReading
{
    double modulation = 0;
    bool wrong = false;   // read as the other colour
    int level = 0;        // its modulation level; F when wrong
};

// The indicative fixed pattern grade. A module is damaged at a level when it
// reads as the wrong colour or its modulation grades below that level. The
// two sides of the finder L, each with the quiet zone beside it, allow a
// damaged module per grade step (0 A, 1 B, 2 C, 3 D); the clock tracks, the
// alignment patterns and the rest of the quiet zone allow a share of their
// modules (1 %, 3 %, 6 %, 10 %). At each level the result is that level or
// the damage grade, whichever is lower; the grade is the best level reached
// by the worst segment.
class FixedPatternGrade
{
public:
    void addFinder(int side, const ModuleReading &m) { finder[side].push_back(m.wrong ? 0 : m.level); }
    void addOther(const ModuleReading &m) { other.push_back(m.wrong ? 0 : m.level); }

    char grade() const
    {
        int worst = levelA;
        for (const std::vector<int> &side : finder)
            worst = std::min(worst, segmentLevel(side, true));
        return letter(std::min(worst, segmentLevel(other, false)));
    }

private:
    static int damageLevel(int damaged, int modules, bool finderSide)
    {
        if (finderSide)
            return std::max(0, levelA - damaged);
        const double share = modules ? double(damaged) / modules : 0;
        return levelOf(atMost(share, {0.01, 0.03, 0.06, 0.10}));
    }

    static int segmentLevel(const std::vector<int> &levels, bool finderSide)
    {
        int best = 0;
        for (int level = levelA; level >= levelD; --level) {
            const int damaged = int(std::count_if(levels.begin(), levels.end(),
                                                  [level](int l) { return l < level; }));
            best = std::max(best, std::min(level, damageLevel(damaged, int(levels.size()), finderSide)));
        }
        return best;
    }

    std::vector<int> finder[2];
    std::vector<int> other;
};

// How the scan saw module `index`, against the symbol's contrast `sc` and
// the threshold between its light and dark.
ModuleReading readModule(const GradeInput &input, int index, double sc, double threshold)
{
    ModuleReading m;
    const double r = input.reflectance[index];
    if (!std::isfinite(r)) {
        m.wrong = true;   // nothing measured there reads as nothing
        return m;
    }
    m.modulation = sc > 0 ? std::min(1.0, 2 * std::abs(r - threshold) / sc) : 0;
    m.wrong = ((r < threshold) != input.reversed) != input.intendedDark[index];
    m.level = m.wrong ? 0 : levelOf(gradeModulation(m.modulation));
    return m;
}

// Every module read once: codewords in error when any module reads wrong
// and graded by their weakest module, and the fixed pattern's damage.
struct ModuleTally
{
    std::vector<bool> inError;
    std::vector<int> codewordLevel;
    double lowestModulation = 1;
    FixedPatternGrade fixedPattern;
    int damaged = 0;

    ModuleTally(const GradeInput &input, const QSize &size, const QVector<int> &map, int codewords,
                double sc, double threshold)
        : inError(size_t(codewords), false), codewordLevel(size_t(codewords), levelA)
    {
        const int cols = size.width();
        const int rows = size.height();
        for (int y = 0; y < input.height; ++y) {
            for (int x = 0; x < input.width; ++x) {
                const ModuleReading m = readModule(input, y * input.width + x, sc, threshold);
                const bool quietZone = x == 0 || y == 0 || x == input.width - 1 || y == input.height - 1;
                const int owner = quietZone ? SymbolLayout::FixedPattern : map[(y - 1) * cols + (x - 1)];
                if (owner >= 0) {
                    inError[size_t(owner)] = inError[size_t(owner)] || m.wrong;
                    codewordLevel[size_t(owner)] = std::min(codewordLevel[size_t(owner)], m.level);
                    lowestModulation = std::min(lowestModulation, m.modulation);
                    continue;
                }
                if (owner != SymbolLayout::FixedPattern)
                    continue;   // the spare corner carries nothing
                addFixed(m, x, y, cols, rows);
            }
        }
    }

private:
    void addFixed(const ModuleReading &m, int x, int y, int cols, int rows)
    {
        if (m.wrong || m.level == 0)
            ++damaged;
        // The finder's left column and bottom row, each with the quiet
        // zone beside it.
        if (x <= 1 && y >= 1)
            fixedPattern.addFinder(0, m);
        if (y >= rows && x <= cols)
            fixedPattern.addFinder(1, m);
        if (!(x <= 1 && y >= 1) && !(y >= rows && x <= cols))
            fixedPattern.addOther(m);
    }
};

// Per block: errors against the correction it has, and for modulation the
// notional errors at each level.
void gradeBlocks(const GradeInput &input, const SymbolLayout::Blocks &blocks, const ModuleTally &tally,
                 SymbolGrades &grades)
{
    const int total = blocks.dataCodewords + blocks.errorCodewords;
    const int blockErrorCodewords = blocks.errorCodewords / blocks.blocks;
    double worstUnused = 1;
    int modulationLevel = levelA;
    for (int block = 0; block < blocks.blocks; ++block) {
        int errors = 0;
        int below[levelA + 1] = {};
        for (int k = 0; k < total; ++k) {
            if (SymbolLayout::blockOfCodeword(k, input.encodeFormat) != block)
                continue;
            errors += tally.inError[size_t(k)] ? 1 : 0;
            for (int level = levelD; level <= levelA; ++level)
                below[level] += tally.codewordLevel[size_t(k)] < level ? 1 : 0;
        }
        worstUnused = std::min(worstUnused, unusedCorrection(errors, blockErrorCodewords));
        int best = 0;
        for (int level = levelA; level >= levelD; --level) {
            const int reached = levelOf(gradeUnusedErrorCorrection(
                unusedCorrection(below[level], blockErrorCodewords)));
            best = std::max(best, std::min(level, reached));
        }
        modulationLevel = std::min(modulationLevel, best);
    }
    grades.unusedErrorCorrectionValue = worstUnused;
    grades.unusedErrorCorrection = gradeUnusedErrorCorrection(worstUnused);
    grades.modulationValue = tally.lowestModulation;
    grades.modulation = letter(modulationLevel);
}

// The grid's shape, from the pitches and deviation measured.
void gradeGeometry(const GradeInput &input, SymbolGrades &grades)
{
    const double meanPitch = (input.pitchX + input.pitchY) / 2;
    if (input.pitchX > 0 && input.pitchY > 0 && std::isfinite(meanPitch)) {
        grades.axialNonUniformityValue = std::abs(input.pitchX - input.pitchY) / meanPitch;
        grades.axialNonUniformity = gradeAxialNonUniformity(grades.axialNonUniformityValue);
    }
    if (std::isfinite(input.gridDeviation) && input.gridDeviation >= 0) {
        grades.gridNonUniformityValue = input.gridDeviation;
        grades.gridNonUniformity = gradeGridNonUniformity(input.gridDeviation);
    }
}

// The overall grade is the lowest of those that could be graded.
char overallGrade(const SymbolGrades &grades)
{
    int overall = levelA;
    for (char g : {grades.symbolContrast, grades.modulation, grades.axialNonUniformity,
                   grades.gridNonUniformity, grades.unusedErrorCorrection, grades.fixedPatternDamage}) {
        if (g)
            overall = std::min(overall, levelOf(g));
    }
    return letter(overall);
}

} // namespace

char gradeSymbolContrast(double sc)
{
    return atLeast(sc, {0.70, 0.55, 0.40, 0.20});
}

char gradeModulation(double modulation)
{
    return atLeast(modulation, {0.50, 0.40, 0.30, 0.20});
}

char gradeAxialNonUniformity(double an)
{
    return atMost(an, {0.06, 0.08, 0.10, 0.12});
}

char gradeGridNonUniformity(double gn)
{
    return atMost(gn, {0.38, 0.50, 0.63, 0.75});
}

char gradeUnusedErrorCorrection(double uec)
{
    return atLeast(uec, {0.62, 0.50, 0.37, 0.25});
}

SymbolGrades gradeSymbol(const GradeInput &input)
{
    SymbolGrades grades;
    const QSize size = symbolModules(input.encodeFormat);
    const QVector<int> map = SymbolLayout::moduleCodewords(input.encodeFormat);
    const SymbolLayout::Blocks blocks = SymbolLayout::blocks(input.encodeFormat);
    const int count = input.width * input.height;
    if (!size.isValid() || map.isEmpty() || !blocks.valid || input.width != size.width() + 2
        || input.height != size.height() + 2 || input.reflectance.size() != count
        || input.intendedDark.size() != count)
        return grades;

    const double sc = input.rMax - input.rMin;
    const double threshold = (input.rMax + input.rMin) / 2;
    grades.symbolContrastValue = sc;
    grades.symbolContrast = gradeSymbolContrast(sc);

    const ModuleTally tally(input, size, map, blocks.dataCodewords + blocks.errorCodewords, sc, threshold);
    gradeBlocks(input, blocks, tally, grades);
    grades.fixedPatternDamagedModules = tally.damaged;
    grades.fixedPatternDamage = tally.fixedPattern.grade();
    gradeGeometry(input, grades);
    grades.overall = overallGrade(grades);
    return grades;
}
