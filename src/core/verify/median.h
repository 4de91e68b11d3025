// SPDX-License-Identifier: Apache-2.0
#ifndef MEDIAN_H
#define MEDIAN_H

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle of `values` (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto mid = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

#endif // MEDIAN_H
