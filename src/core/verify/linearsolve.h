// SPDX-License-Identifier: Apache-2.0
#ifndef LINEARSOLVE_H
#define LINEARSOLVE_H

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

// The small least-squares fits of the print check end in a few normal
// equations: n x n, solved by Gauss elimination with partial pivoting. Only
// the first `size` unknowns are solved for (a fit whose last columns are
// unused); a pivot below `singular` leaves them undetermined.
template <std::size_t n>
bool solveLinear(std::array<std::array<double, n>, n> a, std::array<double, n> b, std::array<double, n> *x,
                 std::size_t size = n, double singular = 1e-12)
{
    for (std::size_t c = 0; c < size; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < size; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        if (std::abs(a[pivot][c]) < singular)
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < size; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < size; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = size; c-- > 0;) {
        double s = b[c];
        for (std::size_t k = c + 1; k < size; ++k)
            s -= a[c][k] * (*x)[k];
        (*x)[c] = s / a[c][c];
    }
    return true;
}

// Least squares of values = row . x over `rows` (each a std::array of n,
// its first `size` columns used) through the normal equations; false when
// they do not fix the unknowns (a pivot under `singular`).
template <std::size_t n, class Rows, class Values>
bool leastSquares(const Rows &rows, const Values &values, std::array<double, n> *x, std::size_t size = n,
                  double singular = 1e-9)
{
    std::array<std::array<double, n>, n> m{};
    std::array<double, n> rhs{};
    auto value = std::begin(values);
    for (const std::array<double, n> &row : rows) {
        for (std::size_t r = 0; r < size; ++r) {
            for (std::size_t c = 0; c < size; ++c)
                m[r][c] += row[r] * row[c];
            rhs[r] += row[r] * *value;
        }
        ++value;
    }
    return solveLinear(m, rhs, x, size, singular);
}

#endif // LINEARSOLVE_H
