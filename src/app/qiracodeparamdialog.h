// SPDX-License-Identifier: Apache-2.0
#ifndef QIRACODEPARAMDIALOG_H
#define QIRACODEPARAMDIALOG_H

#include <QDialog>
#include <QVector>
#include <QRect>

#include <optional>

#include "core/style/codeparam.h"
#include "core/label/labelgrid.h"

class QCheckBox;
class QSpinBox;

QT_BEGIN_NAMESPACE
namespace Ui { class QIRACodeParamDialog; }
QT_END_NAMESPACE

// Edits one style record. Every control writes into the working record at
// once; the caller copies codeParam() back only when the dialog is accepted.
class QIRACodeParamDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QIRACodeParamDialog(QWidget *parent = nullptr);
    ~QIRACodeParamDialog() override;

    void setCodeParam(const CodeParam &param);
    // OK with a finding that refuses every marker asks first whether to keep
    // the style anyway; no keeps the dialog open.
    void done(int result) override;
    CodeParam codeParam() const;
    // With a label printer, a line below the parameters tells what it prints
    // of the symbol, following every edit; without, the line is not shown.
    void setLabelGrid(const std::optional<LabelGrid> &grid);

protected:
    // A new font or style: the texts need other room.
    void changeEvent(QEvent *event) override;

private slots:
    void on_comboBoxEncodeFormat_currentIndexChanged(int index);
    void on_comboBoxBackgroundColor_currentIndexChanged(int index);

private:
    // The controls that each write one field of the record.
    struct NumberField
    {
        QSpinBox *box;
        qint32 CodeParam::*field;
        bool refits;   // the fit's findings shown again
    };
    struct SwitchField
    {
        QCheckBox *box;
        bool CodeParam::*field;
    };
    QVector<NumberField> numberFields() const;
    QVector<SwitchField> switchFields() const;
    void connectFields();
    void showWorkingRecord();
    void readBackControls();
    void applyInnerCircleEnabling();
    // The live lines: why markers in this style would be refused, and what
    // fits; what the label printer prints of the symbol.
    void updateLiveLines();
    // Widths and groups as the texts need them: the form's places where
    // they have room, wider and taller where not.
    void fitToText();
    // The finding below the parameters, the printed size and the buttons
    // below them, the dialog as tall as they need.
    void placeBelowParameters();

    Ui::QIRACodeParamDialog *ui;
    CodeParam working;
    std::optional<LabelGrid> label;
    // Where the form puts things: the least room they get.
    struct FormPlaces
    {
        QSize dialog;
        QRect params, rows, smallRows, buttons;
        int smallHeight = 0;
    } form;
};

#endif // QIRACODEPARAMDIALOG_H
