// SPDX-License-Identifier: Apache-2.0
#include "core/output/vectorstyles.h"

#include "core/vector/markervectorwriters.h"

// Keeps one set of shapes per distinct style and joins it with the drawing of a marker's value.
// Styles are compared by content, so separate CodeParam objects with equal settings share an
// entry.
std::shared_ptr<const MarkerStyleVector> VectorStyles::style(const std::shared_ptr<const CodeParam> &param)
{
    if (!param)
        return nullptr;
    for (const auto &m : made)
        if (m.first == *param)
            return m.second;
    auto shapes = std::make_shared<const MarkerStyleVector>(markerStyleVector(*param));
    made.emplace_back(*param, shapes);
    return shapes;
}

VectorMarker vectorMarker(VectorStyles &styles, const QString &value,
                          const std::shared_ptr<const CodeParam> &param, const QByteArray &made)
{
    VectorMarker marker;
    marker.style = styles.style(param);
    // A null param gives a null style, so this test also keeps *param below from dereferencing
    // null.
    if (marker.style && !marker.style->isNull())
        marker.valueForm = made.isEmpty() ? pdfValueForm(markerValueVector(value, *param)) : made;
    return marker;
}
