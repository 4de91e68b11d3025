// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include "app/crosstab.h"
#include "app/groundtab.h"
#include "app/obliquetab.h"
#include "app/racktab.h"

// Each tab's controller gets the widgets of its own page, nothing else of
// the form.
void Widget::makeTabs()
{
    // Inputs is filled completely before the controller is built from it, the same pattern for all
    // four tabs.
    GroundTab::Inputs ground;
    // Filled by position: the single, file and step group boxes, then the single-code edit, the
    // CSV path, the bulk button and the template link. Swapping two widgets of the same type would
    // still compile and connect the wrong one.
    ground.modes = {ui->gBoxSingleGCode, ui->gBoxFileWayBatchGCode, ui->gBoxStepWayBatchGCode,
                    ui->lineEditSingleGCode, ui->lineEditCSVPath, ui->pushButtonBulkPrint,
                    ui->cLinkButDownTemplateCSV};
    ground.xStart = ui->spinBox_Down_X_Start;
    ground.xCount = ui->spinBox_Down_X_Count;
    ground.xStep = ui->spinBox_Down_X_Step;
    ground.yStart = ui->spinBox_Down_Y_Start;
    ground.yCount = ui->spinBox_Down_Y_Count;
    ground.yStep = ui->spinBox_Down_Y_Step;
    ground.firstLetter = ui->comboBoxLChar;
    ground.secondLetter = ui->comboBoxRChar;
    ground.rotation = ui->groupBox_7;
    ground.angle = ui->doubleSpinBox_angle;
    ground.startPivot = ui->radioButtonStartPoint;
    ground.centrePivot = ui->radioButtonCenterPoint;
    ground.customPivot = ui->radioButtonCustomPoint;
    ground.customPoint = ui->groupBox_customXY;
    ground.customX = ui->spinBoxCustomX;
    ground.customY = ui->spinBoxCustomY;
    ground.styleButton = ui->pushButtonSetGCodeParam;
    // labelChoice is dereferenced here, so it must exist before makeTabs() is called.
    groundTab = new GroundTab(ground, groundParam, *labelChoice, this);

    RackTab::Inputs rack;
    // Same positional order as the ground tab's modes, with the rack page's own widgets.
    rack.modes = {ui->gBoxSingleRCode, ui->gBoxFileWayBatchRCode, ui->gBoxStepWayBatchRCode,
                  ui->lineEditSingleRCode, ui->lineEditCSVPathRack, ui->pushButtonBulkPrintRack,
                  ui->cLinkButDownTemplateCSVRack};
    rack.start = ui->spinBox_Up_X_Start;
    rack.count = ui->spinBox_Up_X_Count;
    rack.step = ui->spinBox_Up_X_Step;
    rack.styleButton = ui->pushButtonSetRCodeParam;
    // The only tab given rackParam, which matches currentTabStyle(): the rack tab index selects
    // rackParam and any other index groundParam.
    rackTab = new RackTab(rack, rackParam, *labelChoice, this);

    CrossTab::Inputs cross;
    cross.centreX = ui->spinBoxspinBoxCrossCenterX;
    cross.centreY = ui->spinBoxspinBoxCrossCenterY;
    cross.distance = ui->spinBoxCrossCodeDistance;
    cross.angle = ui->doubleSpinBoxCrossCodeAngle;
    cross.firstLetter = ui->comboBoxLCharCross;
    cross.secondLetter = ui->comboBoxRCharCross;
    cross.styleButton = ui->pushButtonSetCrossGCodeParam;
    // Cross and oblique tabs work on the ground tab's groundParam, so a style edited from any of
    // these three pages changes it for the other two.
    crossTab = new CrossTab(cross, groundParam, *labelChoice, this);

    // Describes a line by its two end points and a code distance, so there is no count or angle to
    // pass. The text box with its copy and clear buttons is handed over on this tab only.
    ObliqueTab::Inputs oblique;
    oblique.startX = ui->spinBoxspinBoxObliqueStartX;
    oblique.startY = ui->spinBoxspinBoxObliqueStartY;
    oblique.endX = ui->spinBoxspinBoxObliqueEndX;
    oblique.endY = ui->spinBoxspinBoxObliqueEndY;
    oblique.distance = ui->spinBoxObliqueCodeDistance;
    oblique.firstLetter = ui->comboBoxLCharOblique;
    oblique.secondLetter = ui->comboBoxRCharOblique;
    oblique.info = ui->textEditObliqueCodeInfo;
    oblique.copyButton = ui->pushButtonCopyObliqueCodeInfo;
    oblique.clearButton = ui->pushButtonClearObliqueCodeInfo;
    oblique.styleButton = ui->pushButtonSetGCodeParam_2;
    obliqueTab = new ObliqueTab(oblique, groundParam, *labelChoice, this);
}
