// SPDX-License-Identifier: Apache-2.0
#ifndef LINEARSOLVE_H
#define LINEARSOLVE_H

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

// The small least-squares fits of the print check end in a few normal
// equations: n x n, solved by Gauss elimination with partial pivoting.
template <std::size_t n>
bool solveLinear(std::array<std::array<double, n>, n> a, std::array<double, n> b, std::array<double, n> *x)
{
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        if (std::abs(a[pivot][c]) < 1e-12)
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = n; c-- > 0;) {
        double s = b[c];
        for (std::size_t k = c + 1; k < n; ++k)
            s -= a[c][k] * (*x)[k];
        (*x)[c] = s / a[c][c];
    }
    return true;
}

#endif // LINEARSOLVE_H
