#include "qiracodeparamdialog.h"
#include "ui_qiracodeparamdialog.h"

#include "capacity.h"
#include "wheelguard.h"
#include "markerfit.h"
#include "markerfitmessage.h"

QIRACodeParamDialog::QIRACodeParamDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::QIRACodeParamDialog)
{
    // setupUi also connects OK/Cancel (form connections) and the slots by name.
    ui->setupUi(this);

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
    updateFitWarning();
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
    updateFitWarning();
}

CodeParam QIRACodeParamDialog::codeParam() const
{
    return working;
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

void QIRACodeParamDialog::updateFitWarning()
{
    // Only what holds for every value: the caption's width depends on it.
    const QString text = MarkerFitMessage::reason(checkMarkerFit(QString(), working, MarkerCanvas()));
    ui->labelFitWarning->setText(text);
    ui->labelFitWarning->setToolTip(text);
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
    updateFitWarning();
}

void QIRACodeParamDialog::on_comboBoxEncodeFormat_currentIndexChanged(int index)
{
    // No entry shown (a size number the list does not offer): keep the number.
    if (index < 0)
        return;
    working.encodeFormat = ui->comboBoxEncodeFormat->itemData(index).toInt();
    updateFitWarning();
}

void QIRACodeParamDialog::on_spinBoxBigCircleDia_valueChanged(int value)
{
    working.bigCircleDia = value;
    updateFitWarning();
}

void QIRACodeParamDialog::on_spinBoxTextFontSize_valueChanged(int value)
{
    working.textFontSize = value;
    updateFitWarning();
}

void QIRACodeParamDialog::on_comboBoxBackgroundColor_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    working.backgroundColor = index;
    updateFitWarning();
}

void QIRACodeParamDialog::on_spinBoxAssistLineLength_valueChanged(int value)
{
    working.assistLineLength = value;
    updateFitWarning();
}

void QIRACodeParamDialog::on_checkBoxPrintAxis_toggled(bool checked)
{
    working.printAxis = checked;
    updateFitWarning();
}

void QIRACodeParamDialog::on_checkBoxUseSmallCircle_toggled(bool checked)
{
    working.useSmallCircle = checked;
    updateFitWarning();
}

void QIRACodeParamDialog::on_spinBoxSmallCircleLocation_valueChanged(int value)
{
    working.smallCircleLocation = value;
    updateFitWarning();
}

void QIRACodeParamDialog::on_spinBoxSmallCircleDia_valueChanged(int value)
{
    working.smallCircleDia = value;
    updateFitWarning();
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
