// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerfitmessage.h"

#include <QStringList>

// Builds the text in two stages, a phrase for each finding bit that is set and then the size
// advice those bits call for, and joins the parts into one sentence.
QString MarkerFitMessage::reason(const MarkerFit &fit, bool unreadable)
{
    QStringList parts;
    if (fit.has(MarkerFit::SymbolOutsideCircle))
        parts << tr("二维码连同一个模块宽的静区超出大圆");
    if (fit.has(MarkerFit::SmallCircleInQuietZone))
        parts << tr("小圆伸进二维码或其静区");
    if (fit.has(MarkerFit::AssistLineInQuietZone))
        parts << tr("辅助线伸进二维码或其静区");
    if (fit.has(MarkerFit::CaptionInQuietZone))
        parts << tr("文字伸进二维码或其静区");
    if (fit.has(MarkerFit::CaptionCut))
        parts << tr("文字显示不全");
    if (fit.has(MarkerFit::AxisLabelCut))
        parts << tr("坐标文字（X+、Y+）显示不全");
    // A layout finding already explains a failed read, so this phrase stands in only when there is
    // none.
    if (parts.isEmpty() && unreadable)
        parts << tr("二维码读不出码值");

    // A caption in the quiet zone is answered with a module size, though it counts among
    // captionFindings; the caption size below answers cut text only.
    if (fit.findings & (MarkerFit::symbolFindings | MarkerFit::CaptionInQuietZone)) {
        parts << (fit.largestModuleSize > 0
                      ? tr("码块尺寸最大可设为 %1 mm").arg(fit.largestModuleSize)
                      : tr("所选编码格式在当前大圆内放不下"));
    }
    if (fit.findings & (MarkerFit::CaptionCut | MarkerFit::AxisLabelCut)) {
        parts << (fit.largestCaptionSize > 0
                      ? tr("文字大小最大可设为 %1 px").arg(fit.largestCaptionSize)
                      : tr("任何文字大小都显示不全"));
    }
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    QString text = parts.value(0);
    for (int i = 1; i < parts.size(); ++i)
        text = tr("%1；%2").arg(text, parts.at(i));
    // A sentence: in English it starts with a capital (Chinese has none).
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}
