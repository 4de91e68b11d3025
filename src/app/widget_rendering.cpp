// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QDebug>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>

#include <new>

#include "core/symbol/capacity.h"
#include "core/render/markerrefusal.h"
#include "core/render/markerrenderer.h"

namespace {

// The capacity trace: what the estimate counted and whether the size took it.
void logCapacity(const QString &code, const MarkerResult &result, int encodeFormat)
{
    qDebug() << "字节长度：" << code.size();
    QVector<CapacityExtra> extras;
    capacityEstimate(code, &extras);
    for (const CapacityExtra &extra : qAsConst(extras)) {
        qDebug() << "匹配非数字：" << extra.character;   // every extra is a non-digit
        if (extra.cjk)
            qDebug() << "匹配汉字：" << extra.character;
    }
    qDebug() << "字节复核长度：" << result.estimate;
    qDebug() << "errSize：" << encodeFormat + 1;
    qDebug() << "flagPass：" << (result.status == MarkerStatus::OverCapacity ? 0 : 1);
}

} // namespace

MarkerCanvas Widget::markerCanvas() const
{
    MarkerCanvas canvas;
    canvas.width = canvasWidth;
    canvas.height = canvasHeight;
    canvas.centerX = canvasCenterX;
    canvas.centerY = canvasCenterY;
    canvas.pixelsPerMm = pixelsPerMm;
    return canvas;
}

bool Widget::createDMCodeImage(const QString &code, QImage &image, QString &name, QByteArray &png)
{
    // The set's bytes as a run's would be: PNG coded as the render stream codes it.
    MarkerRenderer renderer(activeParam, markerCanvas());
    const MarkerResult result = renderer.render(code);
    if (!reportMarkerResult(code, result))
        return false;
    showMarker(code, result, result.image);
    image = result.image;
    name = result.name;
    try {
        png = renderer.png();
    } catch (const std::bad_alloc &) {
        png.clear();   // the caller reports the want of memory
    }
    return true;
}

bool Widget::reportMarkerResult(const QString &code, const MarkerResult &result,
                                RunRefusals *refusals, int index)
{
    if (result.status == MarkerStatus::EmptyText) {
        showRefusal(MarkerRefusal::reason(result), code, refusals, index);
        return false;
    }
    logCapacity(code, result, activeParam.encodeFormat);

    switch (result.status) {
    case MarkerStatus::OverCapacity:
        showRefusal(MarkerRefusal::reason(result), code, refusals, index,
                    MarkerRefusal::capacityHelp(result, activeParam.encodeFormat));
        return false;
    case MarkerStatus::SymbolTooLarge:
        showRefusal(MarkerRefusal::reason(result), code, refusals, index);
        return false;
    case MarkerStatus::EncodingFailed:
        qDebug() << "comboBoxEncodeFormat：" << activeParam.encodeFormat;
        showRefusal(MarkerRefusal::reason(result), code, refusals, index);
        return false;
    case MarkerStatus::Unreadable:
    case MarkerStatus::CaptionNotWhole:
        QMessageBox::information(this, tr("信息"), tr("码值 %1 的二维码未加入二维码集：%2")
                                                       .arg(code, layoutRefusalReason(result)));
        return false;
    case MarkerStatus::OutOfMemory:
        showOutOfMemory();
        return false;
    case MarkerStatus::LabelUnreadable:   // the window makes labels when it saves, not here
        showRefusal(MarkerRefusal::reason(result), code, refusals, index);
        return false;
    case MarkerStatus::EmptyText:
    case MarkerStatus::Ok:
        break;
    }

    qDebug() << "comboBoxEncodeFormat：" << activeParam.encodeFormat;
    qDebug() << "宽度：" << result.symbolWidth;
    qDebug() << "高度：" << result.symbolHeight;
    qDebug() << "比特：" << result.symbolBytesPerPixel;
    qDebug() << "行数：" << result.symbolRowSizeBytes;
    qDebug() << "dm format:" << activeParam.encodeFormat;
    qDebug() << "QImage 宽度：" << result.symbolWidth;
    qDebug() << "QImage 高度：" << result.symbolHeight;
    qDebug() << "QImage 行数：" << result.symbolBytesPerLine;
    return true;
}

void Widget::showRefusal(const QString &text, const QString &code, RunRefusals *refusals,
                         int index, const QString &help)
{
    if (!refusals) {
        QMessageBox box(QMessageBox::Information, tr("信息"), text, QMessageBox::Ok, this);
        box.setInformativeText(help);
        box.exec();
        return;
    }
    // A value too long for the box is shortened in its middle; the box's
    // details hold it whole.
    const QString shown = fontMetrics().elidedText(code, Qt::ElideMiddle, 480);
    const QString which = refusals->fromCsv
        ? tr("码值：%1（第 %2 行）").arg(shown, QString::number(index + 1))
        : tr("码值：%1").arg(shown);
    ++refusals->count;
    constexpr int listed = 5;
    // The summary names each value with why it was refused.
    if (refusals->firstFew.size() < listed)
        refusals->firstFew << tr("%1：%2").arg(which, text);
    if (refusals->skipping)
        return;
    // The described box, naming the value; a run of many refusals need not
    // be clicked through one by one.
    QMessageBox box(QMessageBox::Information, tr("信息"), text + QLatin1Char('\n') + which,
                    QMessageBox::Ok, this);
    box.setInformativeText(help);
    if (shown != code)
        box.setDetailedText(code);
    QAbstractButton *skip = box.addButton(tr("跳过其余提示"), QMessageBox::RejectRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(box.button(QMessageBox::Ok));
    box.exec();
    if (box.clickedButton() == skip)
        refusals->skipping = true;
}

void Widget::showRunSummary(const RunRefusals &refusals)
{
    // Only a run whose boxes were skipped needs the tally.
    if (!refusals.skipping || refusals.count == 0)
        return;
    QString text = tr("本次有 %1 个码值未能生成。").arg(QString::number(refusals.count));
    text += QLatin1Char('\n') + refusals.firstFew.join(QLatin1Char('\n'));
    if (refusals.count > refusals.firstFew.size())
        text += QLatin1Char('\n') + tr("……");
    QMessageBox::warning(this, tr("警告"), text);
}

bool Widget::isLayoutRefusal(const MarkerResult &result)
{
    return result.status == MarkerStatus::Unreadable
        || result.status == MarkerStatus::CaptionNotWhole;
}

QString Widget::layoutRefusalReason(const MarkerResult &result) const
{
    return MarkerRefusal::reason(result);
}

void Widget::showOutOfMemory()
{
    QMessageBox::warning(this, tr("警告"),
                         tr("内存不足，无法再生成二维码。二维码集中已有的二维码都已保留；"
                            "请先保存并清除二维码集，或改用更小的批量。"));
}

void Widget::showMarker(const QString &code, const MarkerResult &result, const QImage &image)
{
    ui->label->setPixmap(QPixmap::fromImage(
        image.scaled(ui->label->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    ui->label_base->setText(tr("基本信息：宽度 %1 高度 %2 字节 %3 内容 %4..")
                                .arg(QString::number(result.symbolWidth),
                                     QString::number(result.symbolHeight),
                                     QString::number(result.estimate), code.left(8)));
    ui->label_base->setToolTip(QString());
    currentImage = image;
    currentImageName = result.name;
    currentImageReadBack = result.readBack;
}
