// SPDX-License-Identifier: Apache-2.0
#ifndef LABELMAKERS_H
#define LABELMAKERS_H

#include <QMutex>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "core/style/codeparam.h"
#include "core/label/labelrenderer.h"

// Labels for one printer from markers of any style, on any thread: one
// backdrop per style, renderers kept for reuse, so a set drawn in a few
// styles costs a few backdrops and one renderer per thread and style.
class LabelMakers
{
public:
    explicit LabelMakers(const LabelGrid &grid);
    ~LabelMakers();

    LabelMakers(const LabelMakers &) = delete;
    LabelMakers &operator=(const LabelMakers &) = delete;

    const LabelGrid &grid() const { return printer; }

    // The label of `code` in `style`; its image is dropped, the ZPL kept.
    LabelResult make(const QString &code, const std::shared_ptr<const CodeParam> &style);

private:
    struct Kind
    {
        std::shared_ptr<const CodeParam> style;   // keeps the key alive
        std::shared_ptr<const LabelBackdrop> backdrop;
        std::vector<std::unique_ptr<LabelRenderer>> idle;
    };

    std::unique_ptr<LabelRenderer> take(const std::shared_ptr<const CodeParam> &style);
    void giveBack(const CodeParam *style, std::unique_ptr<LabelRenderer> renderer);

    const LabelGrid printer;
    QMutex mutex;
    std::map<const CodeParam *, Kind> kinds;
};

#endif // LABELMAKERS_H
