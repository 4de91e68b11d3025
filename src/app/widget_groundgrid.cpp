/*
 * Builds the ground step grid from the stored start, count and step values, optionally turned
 * about a pivot, and passes it on for rendering. Size and confirmation come before the codes are
 * made, so a declined grid is never built.
 */
#include "widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "codevalues.h"

namespace {

// Maps the stored number to a pivot: 2 gives the centre, 3 the custom point, and anything else,
// such as 0 or 1, the start point.
RotationPivot pivotChoice(int rotatePoint)
{
    switch (rotatePoint) {
    case 2:
        return RotationPivot::CentrePoint;
    case 3:
        return RotationPivot::CustomPoint;
    default:
        return RotationPivot::StartPoint;
    }
}

} // namespace

void Widget::runGroundStepGrid()
{
    const StepGrid grid{downXStart, downXCount, downXStep, downYStart, downYCount, downYStep};
    if (stepGridSize(grid) == 0) {
        setWorkingList(QStringList(), MarkerPlacements());
        showNothingToGenerate(false);
        return;
    }
    const QString first = ui->comboBoxLChar->currentText();
    const QString second = ui->comboBoxRChar->currentText();
    // The sample shown is the code at the start point before any rotation, even if the grid will
    // be turned.
    if (!confirmRunSize(stepGridSize(grid),
                        {gridCode(CodePoint{downXStart, downYStart}, first, second)}))
        return;

    const GridRotation rotation{rotateEnabled, rotateAngle, pivotChoice(rotatePoint),
                                CodePoint{ui->spinBoxCustomX->value(), ui->spinBoxCustomY->value()}};
    QStringList unrotated;
    const CodeRun run = groundGridRun(grid, first, second, rotation, &unrotated);
    setWorkingList(run.codes, run.placements);
    // A turned grid logs its plain codes first, then the turned ones.
    for (const QString &code : unrotated.isEmpty() ? csvCodeList : unrotated)
        qDebug() << "codeinfo:" << code;
    if (!unrotated.isEmpty()) {
        for (const QString &code : qAsConst(csvCodeList))
            qDebug() << "rotate codeinfo:" << code;
    }

    renderCodeList();
}
