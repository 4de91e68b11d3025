// SPDX-License-Identifier: Apache-2.0
#include "core/png/deflatecodes.h"

#include <algorithm>
#include <utility>

namespace GreyRuns {
namespace Codes {

// Code lengths of a Huffman code for `freq`, none longer than `limit`: when
// the tree is too deep the frequencies are flattened and it is built again.
std::vector<quint8> huffmanLengths(std::vector<quint32> freq, int limit)
{
    const int n = int(freq.size());
    std::vector<quint8> lengths(size_t(n), 0);
    std::vector<std::pair<quint64, int>> leaves;
    for (;;) {
        leaves.clear();
        for (int i = 0; i < n; ++i)
            if (freq[size_t(i)])
                leaves.push_back({freq[size_t(i)], i});
        if (leaves.empty())
            return lengths;
        if (leaves.size() == 1) {
            // A lone code is paired with an unused one: inflaters want the
            // code complete.
            const int only = leaves.front().second;
            lengths[size_t(only)] = 1;
            lengths[only == 0 ? 1 : 0] = 1;
            return lengths;
        }
        // Leaves sorted by weight and the inner nodes in the order they are
        // made (their weights never fall) are two queues: no heap needed.
        std::sort(leaves.begin(), leaves.end());
        const int m = int(leaves.size());
        std::vector<quint64> weight(size_t(2 * m - 1));
        std::vector<int> parent(size_t(2 * m - 1), -1);
        for (int k = 0; k < m; ++k)
            weight[size_t(k)] = leaves[size_t(k)].first;
        int leaf = 0;
        int inner = m;
        const auto lightest = [&](int made) {
            if (leaf < m && (inner >= made || weight[size_t(leaf)] <= weight[size_t(inner)]))
                return leaf++;
            return inner++;
        };
        for (int made = m; made < 2 * m - 1; ++made) {
            const int a = lightest(made);
            const int b = lightest(made);
            weight[size_t(made)] = weight[size_t(a)] + weight[size_t(b)];
            parent[size_t(a)] = parent[size_t(b)] = made;
        }
        // Parents come after their children: depths from the root down.
        std::vector<int> depth(size_t(2 * m - 1), 0);
        int deepest = 0;
        for (int k = 2 * m - 3; k >= 0; --k) {
            depth[size_t(k)] = depth[size_t(parent[size_t(k)])] + 1;
            if (k < m) {
                lengths[size_t(leaves[size_t(k)].second)] = quint8(std::min(depth[size_t(k)], 255));
                deepest = std::max(deepest, depth[size_t(k)]);
            }
        }
        if (deepest <= limit)
            return lengths;
        for (quint32 &f : freq)
            f = f ? (f + 1) / 2 : 0;
    }
}

namespace {

quint32 reversed(quint32 code, int bits)
{
    quint32 r = 0;
    for (int i = 0; i < bits; ++i, code >>= 1)
        r = r << 1 | (code & 1);
    return r;
}

} // namespace

std::vector<quint16> canonicalCodes(const quint8 *lengths, int n)
{
    int count[16] = {};
    for (int i = 0; i < n; ++i)
        ++count[lengths[i]];
    count[0] = 0;
    int nextCode[16] = {};
    for (int bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        nextCode[bits] = code;
    }
    std::vector<quint16> codes(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        if (lengths[i])
            codes[size_t(i)] = quint16(reversed(quint32(nextCode[lengths[i]]++), lengths[i]));
    return codes;
}

} // namespace Codes
} // namespace GreyRuns
