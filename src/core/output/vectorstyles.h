// SPDX-License-Identifier: Apache-2.0
#ifndef VECTORSTYLES_H
#define VECTORSTYLES_H

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "core/style/codeparam.h"
#include "core/vector/markervector.h"

// What a vector output needs of each marker: its style's shapes, made once
// per style (a save has one or a few), and its value's. Use from the thread
// that adds the markers.
class VectorStyles
{
public:
    // The style's shapes; null for a null style or one that draws nothing.
    std::shared_ptr<const MarkerStyleVector> style(const std::shared_ptr<const CodeParam> &param);

private:
    std::vector<std::pair<CodeParam, std::shared_ptr<const MarkerStyleVector>>> made;
};

// A marker as vectors, ready to write: its style's shapes and its value's
// as compressed PDF content.
struct VectorMarker
{
    std::shared_ptr<const MarkerStyleVector> style;
    QByteArray valueForm;

    bool isNull() const { return !style || style->isNull() || valueForm.isEmpty(); }
};

// The marker of `value` in `param`'s style, its value's content `made`
// already (by the render stream's workers) or drawn now; null when it
// cannot be drawn (the caller writes the marker's image).
VectorMarker vectorMarker(VectorStyles &styles, const QString &value,
                          const std::shared_ptr<const CodeParam> &param, const QByteArray &made = QByteArray());

#endif // VECTORSTYLES_H
