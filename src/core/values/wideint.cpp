// SPDX-License-Identifier: Apache-2.0
#include "core/values/wideint.h"

#include <cmath>

#if defined(__SIZEOF_INT128__)
#define QIRA_HAVE_INT128 1
// __extension__ keeps -Wpedantic quiet about the non-standard type.
__extension__ typedef unsigned __int128 NativeU128;
#endif

namespace {

// An unsigned 128-bit value as two 64-bit halves.
struct U128
{
    quint64 hi = 0;
    quint64 lo = 0;
};

U128 multiply(quint64 a, quint64 b)
{
    const quint64 aLo = a & 0xffffffffu, aHi = a >> 32;
    const quint64 bLo = b & 0xffffffffu, bHi = b >> 32;
    const quint64 ll = aLo * bLo;
    const quint64 lh = aLo * bHi;
    const quint64 hl = aHi * bLo;
    const quint64 hh = aHi * bHi;
    // Middle column: the high half of ll plus the low halves of the cross terms.
    const quint64 mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    U128 r;
    r.lo = (mid << 32) | (ll & 0xffffffffu);
    r.hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    return r;
}

U128 add(U128 x, quint64 c)
{
    x.lo += c;
    if (x.lo < c)
        ++x.hi;
    return x;
}

// Shift-subtract division; valid while x.hi < d, so the quotient fits 64 bits.
quint64 divide(U128 x, quint64 d)
{
    quint64 rem = x.hi;
    quint64 quot = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (rem >> 63) != 0;   // rem * 2 would pass 64 bits
        rem = (rem << 1) | ((x.lo >> bit) & 1u);
        quot <<= 1;
        if (carry || rem >= d) {
            rem -= d;
            quot |= 1u;
        }
    }
    return quot;
}

// Correctly rounded: the top 64 bits carry a sticky bit for everything cut
// off below them, so the one rounding to 53 bits sees ties as they are.
double toDouble(U128 x)
{
    if (x.hi == 0)
        return static_cast<double>(x.lo);
    int shift = 0;
    while ((x.hi >> (63 - shift)) == 0)
        ++shift;
    const int drop = 64 - shift;    // bits of lo below the top 64 bits
    const quint64 top = (x.hi << shift) | (shift ? x.lo >> drop : 0);
    const quint64 sticky = (x.lo << shift) != 0 ? 1u : 0u;   // the bits dropped
    return std::ldexp(static_cast<double>(top | sticky), drop);
}

} // namespace

namespace portablewide {

quint64 mulAddDiv(quint64 a, quint64 b, quint64 c, quint64 d)
{
    return divide(add(multiply(a, b), c), d);
}

double sumOfSquares(quint64 a, quint64 b)
{
    const U128 aa = multiply(a, a);
    const U128 bb = multiply(b, b);
    U128 sum = add(aa, bb.lo);
    sum.hi += bb.hi;
    return toDouble(sum);
}

} // namespace portablewide

quint64 mulAddDiv(quint64 a, quint64 b, quint64 c, quint64 d)
{
#ifdef QIRA_HAVE_INT128
    const NativeU128 n = static_cast<NativeU128>(a) * b + c;
    return static_cast<quint64>(n / d);
#else
    return portablewide::mulAddDiv(a, b, c, d);
#endif
}

double sumOfSquares(quint64 a, quint64 b)
{
#ifdef QIRA_HAVE_INT128
    const NativeU128 sum = static_cast<NativeU128>(a) * a + static_cast<NativeU128>(b) * b;
    return static_cast<double>(sum);
#else
    return portablewide::sumOfSquares(a, b);
#endif
}
