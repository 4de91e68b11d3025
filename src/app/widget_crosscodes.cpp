#include "widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "codevalues.h"

void Widget::on_pButtonGenCrossGCode_clicked()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    const CodePoints points = crossPoints(ui->spinBoxspinBoxCrossCenterX->value(),
                                          ui->spinBoxspinBoxCrossCenterY->value(),
                                          ui->spinBoxCrossCodeDistance->value(),
                                          ui->doubleSpinBoxCrossCodeAngle->value());
    csvCodeList = signedLetterCodes(points, ui->comboBoxLCharCross->currentText(),
                                    ui->comboBoxRCharCross->currentText());
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "oblique codeinfo:" << code;

    renderCodeList();
}
