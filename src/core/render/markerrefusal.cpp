// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerrefusal.h"

#include "core/render/markerfitmessage.h"
#include "core/render/markerrenderer.h"
#include "core/style/codeparam.h"
#include "core/symbol/capacity.h"
#include "core/values/placement.h"

// Maps a render's status to the operator's text and, for a value over capacity, works out which
// symbol size would hold it. Layout and read-back refusals are passed on to MarkerFitMessage, and
// label refusals to label(). capacityHelp() relies on the estimate and limit that the renderer
// stored in the result.
QString MarkerRefusal::reason(const MarkerResult &result)
{
    switch (result.status) {
    case MarkerStatus::Ok:
        return QString();
    case MarkerStatus::EmptyText:
        return tr("没有输入文本");
    case MarkerStatus::OverCapacity:
        return tr("超字节无法创建");
    case MarkerStatus::SymbolTooLarge:
        // Refused before libdmtx allocates an image of gigabytes.
        return tr("码块尺寸过大，二维码图像远超标签大小，无法创建");
    case MarkerStatus::EncodingFailed:
        return tr("编码失败：码值放不进所选二维码尺寸，或码块尺寸过小");
    // Unreadable comes from a symbol finding as well as from a failed read-back; the flag matters
    // only when the fit has no findings.
    case MarkerStatus::Unreadable:
    case MarkerStatus::CaptionNotWhole:
        return MarkerFitMessage::reason(result.fit, result.status == MarkerStatus::Unreadable);
    case MarkerStatus::OutOfMemory:
        return tr("内存不足");
    case MarkerStatus::LabelUnreadable:
        return label(result.labelQuietZone, result.labelDpi);
    }
    return QString();
}

int MarkerRefusal::smallestSizeHolding(int estimate)
{
    int best = -1, bestModules = 0;
    for (const SymbolSizeEntry &entry : symbolSizeList()) {
        const QSize m = symbolModules(entry.sizeNumber);
        const int modules = m.width() * m.height();
        // A limit of -1, for an unknown size, is below any real estimate and drops out here. The
        // strict comparison keeps the earlier entry on a tie: with 144, 100 and 100 modules all
        // large enough, the first 100 wins.
        if (symbolCapacityLimit(entry.sizeNumber) >= estimate && (best < 0 || modules < bestModules)) {
            best = entry.sizeNumber;
            bestModules = modules;
        }
    }
    return best;
}

QString MarkerRefusal::capacityHelp(const MarkerResult &result, int encodeFormat)
{
    if (result.status != MarkerStatus::OverCapacity)
        return QString();
    const int smallest = smallestSizeHolding(result.estimate);
    const QString fits = smallest < 0 ? tr("没有能容纳它的二维码尺寸")
                                      : tr("能容纳它的最小尺寸：%1").arg(Placement::symbolSizeText(smallest));
    // Each arg() fills the lowest place marker left, so the calls must stay in the order %1 to %4.
    return tr("码值长度 %1（按容量计），%2 最多容纳 %3；%4")
        .arg(result.estimate)
        .arg(Placement::symbolSizeText(encodeFormat))
        .arg(result.capacityLimit)
        .arg(fits);
}

QString MarkerRefusal::label(bool quietZone, int dpi)
{
    return quietZone
        ? tr("%1 dpi 标签上，模块取整数个打印点后，二维码的静区被大圆、小圆、辅助线或文字占用").arg(dpi)
        : tr("%1 dpi 标签上，按打印点绘制的黑白二维码无法读回").arg(dpi);
}
