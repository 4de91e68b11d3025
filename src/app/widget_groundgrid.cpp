#include "widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "codevalues.h"

namespace {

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
        csvCodeList.clear();
        showNothingToGenerate(false);
        return;
    }
    const QString first = ui->comboBoxLChar->currentText();
    const QString second = ui->comboBoxRChar->currentText();
    if (!confirmRunSize(stepGridSize(grid),
                        {gridCode(CodePoint{downXStart, downYStart}, first, second)}))
        return;

    const CodePoints points = stepGridPoints(grid);
    csvCodeList = gridCodes(points, first, second);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "codeinfo:" << code;

    // An empty grid has no pivot; angle 0 leaves the plain codes in place.
    if (rotateEnabled && rotateAngle != 0.0 && !points.isEmpty()) {
        const CodePoint custom{ui->spinBoxCustomX->value(), ui->spinBoxCustomY->value()};
        const CodePoint pivot = rotationPivot(grid, pivotChoice(rotatePoint), custom);
        csvCodeList = signedLetterCodes(rotatePointsTruncated(points, pivot, rotateAngle),
                                        first, second);
        for (const QString &code : qAsConst(csvCodeList))
            qDebug() << "rotate codeinfo:" << code;
    }

    renderCodeList();
}
