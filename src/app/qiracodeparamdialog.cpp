// SPDX-License-Identifier: Apache-2.0
#include "app/qiracodeparamdialog.h"
#include "ui_qiracodeparamdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QMap>
#include <QMessageBox>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

#include "core/symbol/capacity.h"
#include "core/label/labelsymboltext.h"
#include "app/wheelguard.h"
#include "core/render/markerfit.h"
#include "core/render/markerfitmessage.h"

QIRACodeParamDialog::QIRACodeParamDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::QIRACodeParamDialog)
{
    // setupUi also connects OK/Cancel (form connections) and the slots by name.
    ui->setupUi(this);
    // Before any slot runs: the places everything grows from.
    form.dialog = size();
    form.params = ui->groupBoxGrapParam->geometry();
    form.rows = ui->layoutWidget_3->geometry();
    form.smallRows = ui->layoutWidget_4->geometry();
    form.smallHeight = ui->groupBoxSmallCircleParam->minimumHeight();
    form.buttons = ui->buttonBox->geometry();
    ui->labelPrintedSize->hide();
    // The style sheets' fonts take part in every size hint.
    ensurePolished();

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
    connectFields();

    WheelGuard::install(this);
    fitToText();
    updateLiveLines();
}

QIRACodeParamDialog::~QIRACodeParamDialog()
{
    delete ui;
}

void QIRACodeParamDialog::done(int result)
{
    // The finding holds for every value: no marker of this style would be made.
    if (result == QDialog::Accepted && !checkMarkerFit(QString(), working, MarkerCanvas()).fits()
        && QMessageBox::question(this, tr("警告"), tr("没有二维码能用这个样式：仍然保留吗？"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    QDialog::done(result);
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
    on_comboBoxBackgroundColor_currentIndexChanged(ui->comboBoxBackgroundColor->currentIndex());
    for (const NumberField &n : numberFields())
        working.*n.field = n.box->value();
    for (const SwitchField &b : switchFields())
        working.*b.field = b.box->isChecked();
    updateLiveLines();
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

void QIRACodeParamDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    const bool built = form.dialog.isValid();
    if (built && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        fitToText();
        placeBelowParameters();
    }
}

namespace {

// The style's edit fields, where the value is drawn, at the boxes' size.
QRect editField(QAbstractSpinBox *box)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(box);
    opt.frame = box->hasFrame();
    opt.buttonSymbols = box->buttonSymbols();
    opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField
                      | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, box);
}

QRect editField(QComboBox *box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.frame = box->hasFrame();
    opt.editable = box->isEditable();
    opt.subControls = QStyle::SC_All;
    return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
}

// The height at which a value box still shows its value whole: the field
// as tall as the text (a spin box's line edit keeps a pixel above and below).
int valueHeight(QAbstractSpinBox *box)
{
    return box->height() - editField(box).height() + box->fontMetrics().height() + 2;
}

int valueHeight(QComboBox *box)
{
    return box->height() - editField(box).height() + box->fontMetrics().height();
}

// As wide as the longest entry needs; it is drawn a pixel into the field.
int entryWidth(QComboBox *box)
{
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = qMax(text, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    return box->width() - editField(box).width() + text + 2;
}

// Layouts cache their sizes; a hidden dialog's are not told of changes.
void invalidateLayouts(QWidget *holder)
{
    for (QLayout *layout : holder->findChildren<QLayout *>())
        layout->invalidate();
}

} // namespace

void QIRACodeParamDialog::fitToText()
{
    // The form fixes the widths of labels and boxes, the same width for a
    // column; when a text needs more, its whole column gets it.
    QMap<int, QList<QWidget *>> columns;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->maximumWidth() != QWIDGETSIZE_MAX)
            columns[w->maximumWidth()] << w;
    }
    for (const QList<QWidget *> &column : qAsConst(columns)) {
        int need = 0;
        for (QWidget *w : column) {
            auto *box = qobject_cast<QComboBox *>(w);
            need = qMax(need, box ? entryWidth(box) : w->sizeHint().width());
        }
        for (QWidget *w : column) {
            if (need > w->maximumWidth()) {
                w->setMinimumWidth(need);
                w->setMaximumWidth(need);
            }
        }
    }
    // The value boxes may be lower than the style would like (the form has
    // them so at 100 %), never lower than their value.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->setMinimumHeight(valueHeight(box));
    for (QComboBox *box : findChildren<QComboBox *>())
        box->setMinimumHeight(valueHeight(box));

    // The small circles' rows inside their group's frame, below its title;
    // the group as large as they need.
    QGroupBox *small = ui->groupBoxSmallCircleParam;
    QWidget *smallRows = ui->layoutWidget_4;
    invalidateLayouts(smallRows);
    const QMargins sm = small->contentsMargins();
    const QPoint smallAt(qMax(form.smallRows.x(), sm.left()), qMax(form.smallRows.y(), sm.top()));
    const QSize smallNeed = smallRows->layout()->minimumSize();
    small->setMinimumSize(smallAt.x() + smallNeed.width() + sm.right(),
                          qMax(form.smallHeight, smallAt.y() + smallNeed.height() + sm.bottom()));

    // The parameter rows, the small group among them, likewise.
    QGroupBox *params = ui->groupBoxGrapParam;
    QWidget *rows = ui->layoutWidget_3;
    invalidateLayouts(rows);
    const QMargins pm = params->contentsMargins();
    const QSize need = rows->layout()->minimumSize();
    rows->setGeometry(qMax(form.rows.x(), pm.left()), qMax(form.rows.y(), pm.top()),
                      qMax(form.rows.width(), need.width()), qMax(form.rows.height(), need.height()));
    rows->layout()->activate();   // places the small group now, shown or not
    smallRows->setGeometry(QRect(smallAt, small->size() - QSize(smallAt.x() + sm.right(),
                                                                smallAt.y() + sm.bottom())));
    // What the rows grew by, the group and the dialog grow by.
    params->resize(form.params.width() + rows->width() - form.rows.width(), params->height());
}

void QIRACodeParamDialog::placeBelowParameters()
{
    // The finding below the rows, its height following its text.
    QGroupBox *params = ui->groupBoxGrapParam;
    const QRect rows = ui->layoutWidget_3->geometry();
    QLabel *finding = ui->labelFitWarning;
    int paramsBottom = rows.bottom() + 1;
    finding->setVisible(!finding->text().isEmpty());
    if (!finding->isHidden()) {
        finding->setGeometry(rows.x(), paramsBottom, rows.width(), finding->heightForWidth(rows.width()));
        paramsBottom = finding->geometry().bottom() + 1;
    }
    params->resize(params->width(),
                   qMax(form.params.height(), paramsBottom + params->contentsMargins().bottom()));

    // The printed size takes the buttons' place, the buttons go below it.
    const int gap = form.buttons.y() - form.params.bottom() - 1;
    int y = params->geometry().bottom() + 1 + gap;
    if (label) {
        const int lineHeight = ui->labelPrintedSize->heightForWidth(params->width());
        ui->labelPrintedSize->setGeometry(params->x(), y, params->width(), lineHeight);
        y += lineHeight + gap;
    }
    const int dialogWidth = form.dialog.width() + params->width() - form.params.width();
    const int rightMargin = form.dialog.width() - form.buttons.right() - 1;
    const QSize buttons = form.buttons.size().expandedTo(ui->buttonBox->sizeHint());
    ui->buttonBox->setGeometry(dialogWidth - rightMargin - buttons.width(), y,
                               buttons.width(), buttons.height());
    const int bottomMargin = form.dialog.height() - form.buttons.bottom() - 1;
    resize(dialogWidth, y + buttons.height() + bottomMargin);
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

void QIRACodeParamDialog::on_comboBoxEncodeFormat_currentIndexChanged(int index)
{
    // No entry shown (a size number the list does not offer): keep the number.
    if (index < 0)
        return;
    working.encodeFormat = ui->comboBoxEncodeFormat->itemData(index).toInt();
    updateLiveLines();
}

void QIRACodeParamDialog::on_comboBoxBackgroundColor_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    working.backgroundColor = index;
    updateLiveLines();
}

QVector<QIRACodeParamDialog::NumberField> QIRACodeParamDialog::numberFields() const
{
    return {{ui->spinBox_moduleSize, &CodeParam::moduleSize, true},
            {ui->spinBoxBigCircleDia, &CodeParam::bigCircleDia, true},
            {ui->spinBoxTextFontSize, &CodeParam::textFontSize, true},
            {ui->spinBoxAssistLineLength, &CodeParam::assistLineLength, true},
            {ui->spinBoxSmallCircleLocation, &CodeParam::smallCircleLocation, true},
            {ui->spinBoxSmallCircleDia, &CodeParam::smallCircleDia, true},
            // The inner dots never change what fits.
            {ui->spinBoxInnerCircleDia, &CodeParam::innerCircleDia, false}};
}

QVector<QIRACodeParamDialog::SwitchField> QIRACodeParamDialog::switchFields() const
{
    return {{ui->checkBoxPrintAxis, &CodeParam::printAxis},
            {ui->checkBoxUseSmallCircle, &CodeParam::useSmallCircle},
            {ui->checkBoxUseInnerCircle, &CodeParam::useInnerCircle}};
}

void QIRACodeParamDialog::connectFields()
{
    // Each control writes its field of the working record; what the fit
    // depends on shows its findings again at once.
    for (const NumberField &n : numberFields())
        connect(n.box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, n](int value) {
            working.*n.field = value;
            if (n.refits)
                updateLiveLines();
        });
    for (const SwitchField &b : switchFields())
        connect(b.box, &QCheckBox::toggled, this, [this, b](bool checked) {
            working.*b.field = checked;
            // The inner dots' switch enables their controls instead.
            if (b.field == &CodeParam::useInnerCircle)
                applyInnerCircleEnabling();
            else
                updateLiveLines();
        });
}
