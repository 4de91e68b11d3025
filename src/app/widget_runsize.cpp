// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"

#include <QLocale>
#include <QMessageBox>

#include "core/stream/runsize.h"

// Asked before a batch run starts, from the count the run will make.
bool Widget::confirmRunSize(qint64 markerCount, const QStringList &firstCodes)
{
    const QLocale locale;
    const qint64 held = markers.size();
    const qint64 budget = imageSetBudget(physicalMemoryBytes);
    const qint64 heldBytes = budget > 0 ? markers.images().storedBytes() : 0;
    qint64 capacity = imageSetCapacity(budget, heldBytes, held, markerCost(0));
    // Drawing a few markers costs a moment: only when the bound for any
    // style would refuse is the run's own style measured.
    if (budget > 0 && markerCount > capacity - held) {
        const qint64 measured = measurePackedMarkerBytes(firstCodes, activeParam, markerCanvas());
        capacity = imageSetCapacity(budget, heldBytes, held, markerCost(measured));
    }
    switch (runSizeVerdict(markerCount, held, capacity)) {
    case RunSizeVerdict::Proceed:
        return true;
    case RunSizeVerdict::Confirm:
        return QMessageBox::warning(this, tr("警告"),
                                    tr("本次将生成 %1 个二维码，需要较长时间并占用大量内存。是否继续？")
                                        .arg(locale.toString(markerCount)),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    case RunSizeVerdict::Refuse:
        break;
    }

    const QString text = held == 0
        ? tr("本次将生成 %1 个二维码，超过了二维码集最多可容纳的 %2 个，未生成任何二维码。")
              .arg(locale.toString(markerCount), locale.toString(capacity))
        : tr("本次将生成 %1 个二维码，加上二维码集中已有的 %2 个，超过了最多可容纳的 %3 个，"
             "未生成任何二维码。请先保存并清除二维码集。")
              .arg(locale.toString(markerCount), locale.toString(held),
                   locale.toString(capacity));
    QMessageBox::warning(this, tr("警告"), text);
    return false;
}

void Widget::showNothingToGenerate(bool noMode)
{
    QMessageBox::information(this, tr("信息"),
                             noMode ? tr("请先选择一种生成方式")
                                    : tr("数量为 0，没有生成任何二维码"));
}
