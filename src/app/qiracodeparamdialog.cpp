#include "qiracodeparamdialog.h"
#include "ui_qiracodeparamdialog.h"

#include "capacity.h"
#include "labelsymboltext.h"
#include "wheelguard.h"
#include "markerfit.h"
#include "markerfitmessage.h"

QIRACodeParamDialog::QIRACodeParamDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::QIRACodeParamDialog)
{
    // setupUi also connects OK/Cancel (form connections) and the slots by name.
    ui->setupUi(this);
    // Before any slot runs: the places the printed size line moves from.
    formButtonsTop = ui->buttonBox->y();
    formBottomMargin = height() - ui->buttonBox->geometry().bottom() - 1;
    ui->labelPrintedSize->hide();

    // The Chinese interface shows libdmtx's own names ("DmtxSymbol14x14");
    // the English one the plain "14 × 14", which fits the box at any text
    // scale. Rows come first in both, as in the names.
    const QString sizeText = tr("DmtxSymbol%1x%2");
    for (const SymbolSizeEntry &entry : symbolSizeList()) {
        const QSize modules = symbolModules(entry.sizeNumber);
        ui->comboBoxEncodeFormat->addItem(sizeText.arg(modules.height()).arg(modules.width()),
                                          entry.sizeNumber);
    }
    ui->comboBoxEncodeFormat->setCurrentIndex(2);

    // Filling the list ran the slot; start again from the fresh record.
    working = CodeParam();

    WheelGuard::install(this);
    updateLiveLines();
}

QIRACodeParamDialog::~QIRACodeParamDialog()
{
    delete ui;
}

void QIRACodeParamDialog::setCodeParam(const CodeParam &param)
{
    working = param;
    showWorkingRecord();
    // A control already showing the (clamped) value emits nothing, so the
    // record is brought in line with the controls explicitly.
    readBackControls();
    applyInnerCircleEnabling();
    updateLiveLines();
}

CodeParam QIRACodeParamDialog::codeParam() const
{
    return working;
}

void QIRACodeParamDialog::setLabelGrid(const std::optional<LabelGrid> &grid)
{
    label = grid;
    ui->labelPrintedSize->setVisible(label.has_value());
    updateLiveLines();
}

void QIRACodeParamDialog::showWorkingRecord()
{
    // The setters' slots write into `working` as we go; read from a copy.
    const CodeParam p = working;
    ui->comboBoxEncodeFormat->setCurrentIndex(ui->comboBoxEncodeFormat->findData(p.encodeFormat));
    ui->spinBoxBigCircleDia->setValue(p.bigCircleDia);
    ui->spinBoxTextFontSize->setValue(p.textFontSize);
    ui->spinBoxSmallCircleDia->setValue(p.smallCircleDia);
    ui->spinBoxSmallCircleLocation->setValue(p.smallCircleLocation);
    ui->spinBoxInnerCircleDia->setValue(p.innerCircleDia);
    ui->spinBox_moduleSize->setValue(p.moduleSize);
    ui->spinBoxAssistLineLength->setValue(p.assistLineLength);
    ui->comboBoxBackgroundColor->setCurrentIndex(p.backgroundColor);
    ui->checkBoxUseSmallCircle->setChecked(p.useSmallCircle);
    ui->checkBoxUseInnerCircle->setChecked(p.useInnerCircle);
    ui->checkBoxPrintAxis->setChecked(p.printAxis);
}

void QIRACodeParamDialog::readBackControls()
{
    on_comboBoxEncodeFormat_currentIndexChanged(ui->comboBoxEncodeFormat->currentIndex());
    on_spinBoxBigCircleDia_valueChanged(ui->spinBoxBigCircleDia->value());
    on_spinBoxTextFontSize_valueChanged(ui->spinBoxTextFontSize->value());
    on_spinBoxSmallCircleDia_valueChanged(ui->spinBoxSmallCircleDia->value());
    on_spinBoxSmallCircleLocation_valueChanged(ui->spinBoxSmallCircleLocation->value());
    on_spinBoxInnerCircleDia_valueChanged(ui->spinBoxInnerCircleDia->value());
    on_spinBox_moduleSize_valueChanged(ui->spinBox_moduleSize->value());
    on_spinBoxAssistLineLength_valueChanged(ui->spinBoxAssistLineLength->value());
    on_comboBoxBackgroundColor_currentIndexChanged(ui->comboBoxBackgroundColor->currentIndex());
    working.useSmallCircle = ui->checkBoxUseSmallCircle->isChecked();
    working.useInnerCircle = ui->checkBoxUseInnerCircle->isChecked();
    working.printAxis = ui->checkBoxPrintAxis->isChecked();
}

void QIRACodeParamDialog::updateLiveLines()
{
    // Only what holds for every value: the caption's width depends on it.
    const QString text = MarkerFitMessage::reason(checkMarkerFit(QString(), working, MarkerCanvas()));
    ui->labelFitWarning->setText(text);
    ui->labelFitWarning->setToolTip(text);
    if (label)
        ui->labelPrintedSize->setText(LabelSymbolText::describe(labelSymbol(working, *label), *label));
    placeBelowParameters();
}

void QIRACodeParamDialog::placeBelowParameters()
{
    int buttonsTop = formButtonsTop;
    if (label) {
        // The line takes the buttons' place; its height follows the text and
        // the font, so nothing is cut at a larger text scale.
        const QRect box = ui->groupBoxGrapParam->geometry();
        const int gap = formButtonsTop - box.bottom() - 1;
        const int lineHeight = ui->labelPrintedSize->heightForWidth(box.width());
        ui->labelPrintedSize->setGeometry(box.x(), formButtonsTop, box.width(), lineHeight);
        buttonsTop = formButtonsTop + lineHeight + gap;
    }
    ui->buttonBox->move(ui->buttonBox->x(), buttonsTop);
    resize(width(), buttonsTop + ui->buttonBox->height() + formBottomMargin);
}

void QIRACodeParamDialog::applyInnerCircleEnabling()
{
    // label_10 stays enabled on purpose.
    const bool on = ui->checkBoxUseInnerCircle->isChecked();
    ui->checkBoxInnerCircle1->setEnabled(on);
    ui->checkBoxInnerCircle2->setEnabled(on);
    ui->checkBoxInnerCircle3->setEnabled(on);
    ui->checkBoxInnerCircle4->setEnabled(on);
    ui->spinBoxInnerCircleDia->setEnabled(on);
}

void QIRACodeParamDialog::on_spinBox_moduleSize_valueChanged(int value)
{
    working.moduleSize = value;
    updateLiveLines();
}

void QIRACodeParamDialog::on_comboBoxEncodeFormat_currentIndexChanged(int index)
{
    // No entry shown (a size number the list does not offer): keep the number.
    if (index < 0)
        return;
    working.encodeFormat = ui->comboBoxEncodeFormat->itemData(index).toInt();
    updateLiveLines();
}

void QIRACodeParamDialog::on_spinBoxBigCircleDia_valueChanged(int value)
{
    working.bigCircleDia = value;
    updateLiveLines();
}

void QIRACodeParamDialog::on_spinBoxTextFontSize_valueChanged(int value)
{
    working.textFontSize = value;
    updateLiveLines();
}

void QIRACodeParamDialog::on_comboBoxBackgroundColor_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    working.backgroundColor = index;
    updateLiveLines();
}

void QIRACodeParamDialog::on_spinBoxAssistLineLength_valueChanged(int value)
{
    working.assistLineLength = value;
    updateLiveLines();
}

void QIRACodeParamDialog::on_checkBoxPrintAxis_toggled(bool checked)
{
    working.printAxis = checked;
    updateLiveLines();
}

void QIRACodeParamDialog::on_checkBoxUseSmallCircle_toggled(bool checked)
{
    working.useSmallCircle = checked;
    updateLiveLines();
}

void QIRACodeParamDialog::on_spinBoxSmallCircleLocation_valueChanged(int value)
{
    working.smallCircleLocation = value;
    updateLiveLines();
}

void QIRACodeParamDialog::on_spinBoxSmallCircleDia_valueChanged(int value)
{
    working.smallCircleDia = value;
    updateLiveLines();
}

void QIRACodeParamDialog::on_checkBoxUseInnerCircle_toggled(bool checked)
{
    working.useInnerCircle = checked;
    applyInnerCircleEnabling();
}

void QIRACodeParamDialog::on_spinBoxInnerCircleDia_valueChanged(int value)
{
    working.innerCircleDia = value;
}
