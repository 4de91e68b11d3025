// SPDX-License-Identifier: Apache-2.0
#include "core/verify/symbollayout.h"

#include <iterator>

namespace {

// One ECC 200 size: the whole symbol, how many data regions it is cut into
// and its Reed-Solomon figures, in DmtxSymbolSize order (squares, then the
// rectangles).
struct SizeAttributes
{
    int rows;
    int columns;
    int regionRows;      // data regions stacked vertically
    int regionColumns;   // data regions side by side
    int dataCodewords;
    int errorCodewords;
    int blocks;
};

constexpr SizeAttributes sizes[] = {
    {10, 10, 1, 1, 3, 5, 1},
    {12, 12, 1, 1, 5, 7, 1},
    {14, 14, 1, 1, 8, 10, 1},
    {16, 16, 1, 1, 12, 12, 1},
    {18, 18, 1, 1, 18, 14, 1},
    {20, 20, 1, 1, 22, 18, 1},
    {22, 22, 1, 1, 30, 20, 1},
    {24, 24, 1, 1, 36, 24, 1},
    {26, 26, 1, 1, 44, 28, 1},
    {32, 32, 2, 2, 62, 36, 1},
    {36, 36, 2, 2, 86, 42, 1},
    {40, 40, 2, 2, 114, 48, 1},
    {44, 44, 2, 2, 144, 56, 1},
    {48, 48, 2, 2, 174, 68, 1},
    {52, 52, 2, 2, 204, 84, 2},
    {64, 64, 4, 4, 280, 112, 2},
    {72, 72, 4, 4, 368, 144, 4},
    {80, 80, 4, 4, 456, 192, 4},
    {88, 88, 4, 4, 576, 224, 4},
    {96, 96, 4, 4, 696, 272, 4},
    {104, 104, 4, 4, 816, 336, 6},
    {120, 120, 6, 6, 1050, 408, 6},
    {132, 132, 6, 6, 1304, 496, 8},
    {144, 144, 6, 6, 1558, 620, 10},
    {8, 18, 1, 1, 5, 7, 1},
    {8, 32, 1, 2, 10, 11, 1},
    {12, 26, 1, 1, 16, 14, 1},
    {12, 36, 1, 2, 22, 18, 1},
    {16, 36, 1, 2, 32, 24, 1},
    {16, 48, 1, 2, 49, 28, 1},
};

const SizeAttributes *attributesOf(int encodeFormat)
{
    if (encodeFormat < 0 || encodeFormat >= int(std::size(sizes)))
        return nullptr;
    return &sizes[encodeFormat];
}

// The placement of codewords over the mapping matrix (the data regions
// side by side, without their finder and clock modules): codewords run in
// diagonal sweeps of eight-module "utah" shapes, modules falling off an edge
// wrap to the opposite one, and four corner shapes take the places the sweep
// cannot reach. Only which codeword a module belongs to is kept; the order
// of its bits does not matter to the grading.
class Placement
{
public:
    Placement(int rows, int columns)
        : nrow(rows), ncol(columns), cells(rows * columns, SymbolLayout::Unused)
    {
        place();
    }

    const QVector<int> &codewords() const { return cells; }

private:
    void module(int row, int col, int codeword)
    {
        if (row < 0) {
            row += nrow;
            col += 4 - ((nrow + 4) % 8);
        }
        if (col < 0) {
            col += ncol;
            row += 4 - ((ncol + 4) % 8);
        }
        cells[row * ncol + col] = codeword;
    }

    bool taken(int row, int col) const { return cells[row * ncol + col] != SymbolLayout::Unused; }

    void utah(int row, int col, int codeword)
    {
        module(row - 2, col - 2, codeword);
        module(row - 2, col - 1, codeword);
        module(row - 1, col - 2, codeword);
        module(row - 1, col - 1, codeword);
        module(row - 1, col, codeword);
        module(row, col - 2, codeword);
        module(row, col - 1, codeword);
        module(row, col, codeword);
    }

    void corner1(int codeword)
    {
        module(nrow - 1, 0, codeword);
        module(nrow - 1, 1, codeword);
        module(nrow - 1, 2, codeword);
        module(0, ncol - 2, codeword);
        module(0, ncol - 1, codeword);
        module(1, ncol - 1, codeword);
        module(2, ncol - 1, codeword);
        module(3, ncol - 1, codeword);
    }

    void corner2(int codeword)
    {
        module(nrow - 3, 0, codeword);
        module(nrow - 2, 0, codeword);
        module(nrow - 1, 0, codeword);
        module(0, ncol - 4, codeword);
        module(0, ncol - 3, codeword);
        module(0, ncol - 2, codeword);
        module(0, ncol - 1, codeword);
        module(1, ncol - 1, codeword);
    }

    void corner3(int codeword)
    {
        module(nrow - 3, 0, codeword);
        module(nrow - 2, 0, codeword);
        module(nrow - 1, 0, codeword);
        module(0, ncol - 2, codeword);
        module(0, ncol - 1, codeword);
        module(1, ncol - 1, codeword);
        module(2, ncol - 1, codeword);
        module(3, ncol - 1, codeword);
    }

    void corner4(int codeword)
    {
        module(nrow - 1, 0, codeword);
        module(nrow - 1, ncol - 1, codeword);
        module(0, ncol - 3, codeword);
        module(0, ncol - 2, codeword);
        module(0, ncol - 1, codeword);
        module(1, ncol - 3, codeword);
        module(1, ncol - 2, codeword);
        module(1, ncol - 1, codeword);
    }

    void place()
    {
        int codeword = 0;
        int row = 4;
        int col = 0;
        do {
            if (row == nrow && col == 0)
                corner1(codeword++);
            if (row == nrow - 2 && col == 0 && ncol % 4)
                corner2(codeword++);
            if (row == nrow - 2 && col == 0 && ncol % 8 == 4)
                corner3(codeword++);
            if (row == nrow + 4 && col == 2 && !(ncol % 8))
                corner4(codeword++);
            // Up and to the right...
            do {
                if (row < nrow && col >= 0 && !taken(row, col))
                    utah(row, col, codeword++);
                row -= 2;
                col += 2;
            } while (row >= 0 && col < ncol);
            row += 1;
            col += 3;
            // ...then down and to the left.
            do {
                if (row >= 0 && col < ncol && !taken(row, col))
                    utah(row, col, codeword++);
                row += 2;
                col -= 2;
            } while (row < nrow && col >= 0);
            row += 3;
            col += 1;
        } while (row < nrow || col < ncol);
        // What is left is the 2x2 corner some sizes have over: it stays Unused.
    }

    int nrow;
    int ncol;
    QVector<int> cells;
};

} // namespace

namespace SymbolLayout {

Blocks blocks(int encodeFormat)
{
    Blocks result;
    if (const SizeAttributes *size = attributesOf(encodeFormat)) {
        result.dataCodewords = size->dataCodewords;
        result.errorCodewords = size->errorCodewords;
        result.blocks = size->blocks;
        result.valid = true;
    }
    return result;
}

QVector<int> moduleCodewords(int encodeFormat)
{
    const SizeAttributes *size = attributesOf(encodeFormat);
    if (!size)
        return {};
    // Each data region has a finder and clock module on every side.
    const int regionHeight = size->rows / size->regionRows;
    const int regionWidth = size->columns / size->regionColumns;
    const int dataRows = regionHeight - 2;
    const int dataColumns = regionWidth - 2;
    const int mappingColumns = dataColumns * size->regionColumns;
    const Placement placement(dataRows * size->regionRows, mappingColumns);
    const QVector<int> &mapping = placement.codewords();

    QVector<int> symbol(size->rows * size->columns, FixedPattern);
    for (int r = 0; r < dataRows * size->regionRows; ++r) {
        const int symbolRow = (r / dataRows) * regionHeight + 1 + r % dataRows;
        for (int c = 0; c < mappingColumns; ++c) {
            const int symbolColumn = (c / dataColumns) * regionWidth + 1 + c % dataColumns;
            symbol[symbolRow * size->columns + symbolColumn] = mapping[r * mappingColumns + c];
        }
    }
    return symbol;
}

int blockOfCodeword(int index, int encodeFormat)
{
    const SizeAttributes *size = attributesOf(encodeFormat);
    if (!size || index < 0 || index >= size->dataCodewords + size->errorCodewords)
        return -1;
    // Data and error codewords are each dealt out over the blocks in turn.
    // Only in 144x144 does the data not divide evenly (eight blocks of 156,
    // two of 155), so its error codewords start again at block 0.
    if (index < size->dataCodewords)
        return index % size->blocks;
    return (index - size->dataCodewords) % size->blocks;
}

} // namespace SymbolLayout
