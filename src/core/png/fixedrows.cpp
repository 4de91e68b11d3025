// SPDX-License-Identifier: Apache-2.0
#include "core/png/fixedrows.h"

#include <algorithm>

namespace GreyRuns {

FixedRows::FixedRows(const QImage &backdrop, QVector<QPair<int, int>> varying)
{
    if (backdrop.isNull() || backdrop.format() != QImage::Format_Grayscale8)
        return;
    const int height = backdrop.height();
    std::sort(varying.begin(), varying.end());
    int row = 0;   // the rows above are in segments already
    const auto addFixed = [&](int last) {
        if (last <= row)
            return;
        Segment segment;
        segment.first = row;
        segment.last = last;
        segment.coded = codeRows(backdrop, row, last, last == height);
        m_segments.append(segment);
        row = last;
    };
    for (const QPair<int, int> &range : qAsConst(varying)) {
        const int first = std::max(range.first, 0);
        const int last = std::min(range.second, height);
        if (last <= std::max(first, row))
            continue;   // empty, outside, or within the last varying segment
        addFixed(first);
        if (!m_segments.isEmpty() && m_segments.last().varying && m_segments.last().last >= first) {
            m_segments.last().last = last;
        } else {
            Segment segment;
            segment.first = std::max(first, row);
            segment.last = last;
            segment.varying = true;
            m_segments.append(segment);
        }
        row = last;
    }
    addFixed(height);
    m_size = backdrop.size();
}

} // namespace GreyRuns
