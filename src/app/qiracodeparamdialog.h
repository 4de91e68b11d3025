#ifndef QIRACODEPARAMDIALOG_H
#define QIRACODEPARAMDIALOG_H

#include <QDialog>

#include "codeparam.h"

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
    CodeParam codeParam() const;

private slots:
    void on_spinBox_moduleSize_valueChanged(int value);
    void on_comboBoxEncodeFormat_currentIndexChanged(int index);
    void on_spinBoxBigCircleDia_valueChanged(int value);
    void on_spinBoxTextFontSize_valueChanged(int value);
    void on_comboBoxBackgroundColor_currentIndexChanged(int index);
    void on_spinBoxAssistLineLength_valueChanged(int value);
    void on_checkBoxPrintAxis_toggled(bool checked);
    void on_checkBoxUseSmallCircle_toggled(bool checked);
    void on_spinBoxSmallCircleLocation_valueChanged(int value);
    void on_spinBoxSmallCircleDia_valueChanged(int value);
    void on_checkBoxUseInnerCircle_toggled(bool checked);
    void on_spinBoxInnerCircleDia_valueChanged(int value);

private:
    void showWorkingRecord();
    void readBackControls();
    void applyInnerCircleEnabling();
    // The live line: why markers in this style would be refused, and what fits.
    void updateFitWarning();

    Ui::QIRACodeParamDialog *ui;
    CodeParam working;
};

#endif // QIRACODEPARAMDIALOG_H
