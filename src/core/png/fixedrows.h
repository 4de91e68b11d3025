// SPDX-License-Identifier: Apache-2.0
#ifndef FIXEDROWS_H
#define FIXEDROWS_H

#include "core/png/greyruns.h"

#include <QPair>
#include <QSize>
#include <QVector>

namespace GreyRuns {

// The rows that markers drawn on one backdrop share, coded once. Only the
// given row ranges may differ from the backdrop; each maximal run of the
// other rows is kept as a finished deflate block, which GreyRuns::deflate()
// copies into every marker's stream instead of coding those rows again.
// Immutable once built, so threads may share one.
class FixedRows
{
public:
    struct Segment
    {
        int first = 0;   // rows [first, last)
        int last = 0;
        bool varying = false;
        CodedRows coded;   // the block, for a fixed segment
    };

    // Null: nothing coded.
    FixedRows() = default;
    // `varying` holds half-open ranges [first, last) of rows that may
    // differ from `backdrop`, in any order; overlaps are merged and the
    // parts outside the image dropped. Null unless `backdrop` is a
    // Grayscale8 image.
    FixedRows(const QImage &backdrop, QVector<QPair<int, int>> varying);

    bool isNull() const { return m_segments.isEmpty(); }
    QSize size() const { return m_size; }
    // Fixed and varying segments in row order, together all the rows.
    const QVector<Segment> &segments() const { return m_segments; }

private:
    QSize m_size;
    QVector<Segment> m_segments;
};

} // namespace GreyRuns

#endif // FIXEDROWS_H
