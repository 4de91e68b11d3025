// SPDX-License-Identifier: Apache-2.0
#include "core/label/labelmakers.h"

LabelMakers::LabelMakers(const LabelGrid &grid) : printer(grid) {}

LabelMakers::~LabelMakers() = default;

LabelResult LabelMakers::make(const QString &code, const std::shared_ptr<const CodeParam> &style)
{
    LabelResult result;
    if (!style)
        return result;
    try {
        std::unique_ptr<LabelRenderer> renderer = take(style);
        result = renderer->render(code);
        result.image = QImage();   // the canvas stays the renderer's
        giveBack(style.get(), std::move(renderer));
    } catch (const std::bad_alloc &) {
        result = LabelResult();
        result.status = LabelResult::OutOfMemory;
    }
    return result;
}

std::unique_ptr<LabelRenderer> LabelMakers::take(const std::shared_ptr<const CodeParam> &style)
{
    std::shared_ptr<const LabelBackdrop> backdrop;
    {
        QMutexLocker lock(&mutex);
        Kind &kind = kinds[style.get()];
        if (!kind.idle.empty()) {
            std::unique_ptr<LabelRenderer> r = std::move(kind.idle.back());
            kind.idle.pop_back();
            return r;
        }
        if (!kind.backdrop) {
            kind.style = style;
            kind.backdrop = std::make_shared<const LabelBackdrop>(*style, printer);
        }
        backdrop = kind.backdrop;
    }
    return std::make_unique<LabelRenderer>(backdrop);
}

void LabelMakers::giveBack(const CodeParam *style, std::unique_ptr<LabelRenderer> renderer)
{
    QMutexLocker lock(&mutex);
    kinds[style].idle.push_back(std::move(renderer));
}
