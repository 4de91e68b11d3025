/*
 * Generates the cross codes from the two centre coordinates, the distance, the angle and the two
 * letters on the form. The working list has to be set before renderCodeList(), which takes its
 * codes from there.
 */
#include "widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "codevalues.h"

void Widget::on_pButtonGenCrossGCode_clicked()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    const CodeRun cross = crossRun(ui->spinBoxspinBoxCrossCenterX->value(),
                                   ui->spinBoxspinBoxCrossCenterY->value(),
                                   ui->spinBoxCrossCodeDistance->value(),
                                   ui->doubleSpinBoxCrossCodeAngle->value(),
                                   ui->comboBoxLCharCross->currentText(),
                                   ui->comboBoxRCharCross->currentText());
    setWorkingList(cross.codes, cross.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "oblique codeinfo:" << code;

    // Returns without drawing if the list is empty or a generation or save is running.
    renderCodeList();
}
