#include "physicalmemory.h"
#include "widget.h"
#include "ui_widget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRadioButton>

#include "csvreadrun.h"
#include "generationrun.h"
#include "saverun.h"
#include "wheelguard.h"

Widget::Widget(QWidget *parent)
    : QWidget(parent),
      canvasWidth(1334),
      canvasHeight(1334),
      canvasCenterX(667),
      canvasCenterY(667),
      pixelsPerMm(22),
      downXCount(0),
      downYCount(0),
      downXStep(1),
      downYStep(1),
      downXStart(0),
      downYStart(0),
      rotateEnabled(false),
      rotateAngle(0.0),
      upXCount(0),
      upXStep(1),
      upXStart(0),
      rotatePoint(1),
      obliqueStartX(0),
      obliqueStartY(0),
      obliqueEndX(0),
      obliqueEndY(0),
      obliqueCodeDistance(0),
      ui(new Ui::Widget),
      englishSelected(false)
{
    ui->setupUi(this);
    physicalMemoryBytes = PhysicalMemory::totalBytes();

    groundParam = CodeParam::groundDefaults();
    rackParam = CodeParam::rackDefaults();
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    // Opens in English whenever the translation file can be loaded; until
    // then it is Chinese, Qt's own texts included.
    installQtChinese();
    on_pushButtonTransformLanuage_clicked();

    on_gBoxSingleGCode_clicked(true);
    on_gBoxSingleRCode_clicked(true);
    updateSetCount();

    WheelGuard::install(this);

    connect(ui->radioButtonStartPoint, &QRadioButton::toggled,
            this, &Widget::on_radioButtonPoint_toggled);
    connect(ui->radioButtonCenterPoint, &QRadioButton::toggled,
            this, &Widget::on_radioButtonPoint_toggled);
    connect(ui->radioButtonCustomPoint, &QRadioButton::toggled,
            this, &Widget::on_radioButtonPoint_toggled);
}

Widget::~Widget()
{
    // A run still at work is cancelled and its workers are waited for
    // before anything they report to goes.
    delete csvReadRun;
    delete generationRun;
    delete saveRun;
    delete ui;
}

void Widget::on_tabWidget_currentChanged(int index)
{
    switch (index) {
    case 0:
    case 2:
    case 3:
        activeParam = groundParam;
        break;
    case 1:
        activeParam = rackParam;
        break;
    default:
        break;
    }
}

void Widget::on_gBoxSingleGCode_clicked(bool checked)
{
    ui->gBoxSingleGCode->setChecked(checked);
    ui->gBoxFileWayBatchGCode->setChecked(false);
    ui->gBoxStepWayBatchGCode->setChecked(false);
}

void Widget::on_gBoxFileWayBatchGCode_clicked(bool checked)
{
    ui->gBoxSingleGCode->setChecked(false);
    ui->gBoxFileWayBatchGCode->setChecked(checked);
    ui->gBoxStepWayBatchGCode->setChecked(false);
}

void Widget::on_gBoxStepWayBatchGCode_clicked(bool checked)
{
    ui->gBoxSingleGCode->setChecked(false);
    ui->gBoxFileWayBatchGCode->setChecked(false);
    ui->gBoxStepWayBatchGCode->setChecked(checked);
}

void Widget::on_gBoxSingleRCode_clicked(bool checked)
{
    ui->gBoxSingleRCode->setChecked(checked);
    ui->gBoxFileWayBatchRCode->setChecked(false);
    ui->gBoxStepWayBatchRCode->setChecked(false);
}

void Widget::on_gBoxFileWayBatchRCode_clicked(bool checked)
{
    ui->gBoxSingleRCode->setChecked(false);
    ui->gBoxFileWayBatchRCode->setChecked(checked);
    ui->gBoxStepWayBatchRCode->setChecked(false);
}

void Widget::on_gBoxStepWayBatchRCode_clicked(bool checked)
{
    ui->gBoxSingleRCode->setChecked(false);
    ui->gBoxFileWayBatchRCode->setChecked(false);
    ui->gBoxStepWayBatchRCode->setChecked(checked);
}

void Widget::on_groupBox_7_toggled(bool checked)
{
    rotateEnabled = checked;
    ui->radioButtonStartPoint->setChecked(true);
    rotatePoint = 1;
}

void Widget::on_radioButtonPoint_toggled(bool checked)
{
    if (!checked)
        return;
    auto *button = qobject_cast<QRadioButton *>(sender());
    if (!button)
        return;

    const QString name = button->objectName();
    if (name == QLatin1String("radioButtonStartPoint")) {
        ui->groupBox_customXY->setEnabled(false);
        rotatePoint = 1;
    } else if (name == QLatin1String("radioButtonCenterPoint")) {
        ui->groupBox_customXY->setEnabled(false);
        rotatePoint = 2;
    } else if (name == QLatin1String("radioButtonCustomPoint")) {
        ui->groupBox_customXY->setEnabled(true);
        rotatePoint = 3;
    }
    qDebug() << "当前选中：" << name << button->text();
}

// Mirrors: the generation modes read these members, not the spin boxes.
void Widget::on_spinBox_Down_X_Start_valueChanged(int value) { downXStart = value; }
void Widget::on_spinBox_Down_X_Count_valueChanged(int value) { downXCount = value; }
void Widget::on_spinBox_Down_X_Step_valueChanged(int value) { downXStep = value; }
void Widget::on_spinBox_Down_Y_Start_valueChanged(int value) { downYStart = value; }
void Widget::on_spinBox_Down_Y_Count_valueChanged(int value) { downYCount = value; }
void Widget::on_spinBox_Down_Y_Step_valueChanged(int value) { downYStep = value; }
void Widget::on_doubleSpinBox_angle_valueChanged(double value) { rotateAngle = value; }
void Widget::on_spinBox_Up_X_Start_valueChanged(int value) { upXStart = value; }
void Widget::on_spinBox_Up_X_Count_valueChanged(int value) { upXCount = value; }
void Widget::on_spinBox_Up_X_Step_valueChanged(int value) { upXStep = value; }
void Widget::on_spinBoxspinBoxObliqueStartX_valueChanged(int value) { obliqueStartX = value; }
void Widget::on_spinBoxspinBoxObliqueStartY_valueChanged(int value) { obliqueStartY = value; }
void Widget::on_spinBoxspinBoxObliqueEndX_valueChanged(int value) { obliqueEndX = value; }
void Widget::on_spinBoxspinBoxObliqueEndY_valueChanged(int value) { obliqueEndY = value; }
void Widget::on_spinBoxObliqueCodeDistance_valueChanged(int value) { obliqueCodeDistance = value; }
