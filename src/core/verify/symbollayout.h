// SPDX-License-Identifier: Apache-2.0
#ifndef SYMBOLLAYOUT_H
#define SYMBOLLAYOUT_H

#include <QVector>

// Where each module of an ECC 200 symbol belongs: the finder and clock
// patterns, the alignment patterns between data regions, or a bit of one
// codeword, and how codewords are shared out over the Reed-Solomon blocks.
// Sizes are libdmtx DmtxSymbolSize numbers (a CodeParam's encodeFormat).
namespace SymbolLayout {

enum : int {
    FixedPattern = -1,   // finder, clock track or alignment pattern
    Unused = -2,         // the corner modules no codeword takes (some sizes)
};

struct Blocks
{
    int dataCodewords = 0;   // the whole symbol's
    int errorCodewords = 0;  // the whole symbol's
    int blocks = 0;          // interleaved Reed-Solomon blocks
    bool valid = false;
};

Blocks blocks(int encodeFormat);

// For each module of the whole symbol (finder included, no quiet zone),
// row by row from the top left as printed upright: the index of the
// codeword it carries a bit of (0-based, in the symbol's codeword order:
// data then error correction, interleaved), FixedPattern or Unused. Empty
// for an unknown size.
QVector<int> moduleCodewords(int encodeFormat);

// The block codeword `index` (as above) belongs to, 0-based.
int blockOfCodeword(int index, int encodeFormat);

} // namespace SymbolLayout

#endif // SYMBOLLAYOUT_H
