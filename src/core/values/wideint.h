// SPDX-License-Identifier: Apache-2.0
#ifndef WIDEINT_H
#define WIDEINT_H

#include <QtGlobal>

// The one wide operation the code generators need: (a × b + c) / d on unsigned
// 64-bit values, with the product and the sum held in 128 bits so nothing
// wraps. The quotient must fit in 64 bits (callers guarantee it); d is not 0.
// Uses the compiler's 128-bit integer where there is one (GCC, Clang) and a
// plain 64-bit long division elsewhere (MSVC).
quint64 mulAddDiv(quint64 a, quint64 b, quint64 c, quint64 d);

// a × a + b × b as a double, correctly rounded from the exact 128-bit sum.
// a and b stay below 2^63, so the sum fits 128 bits.
double sumOfSquares(quint64 a, quint64 b);

// The fallback, always built, so that it can be checked against the native
// path on compilers that have one.
namespace portablewide {
quint64 mulAddDiv(quint64 a, quint64 b, quint64 c, quint64 d);
double sumOfSquares(quint64 a, quint64 b);
}

#endif // WIDEINT_H
