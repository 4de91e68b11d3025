// SPDX-License-Identifier: Apache-2.0
#include "core/system/physicalmemory.h"
#include "app/widget.h"
#include "ui_widget.h"

#include <QLocale>

#include "app/crosstab.h"
#include "app/csvreadrun.h"
#include "app/generationrun.h"
#include "app/groundtab.h"
#include "app/labelchoice.h"
#include "app/obliquetab.h"
#include "app/printerchoice.h"
#include "app/racktab.h"
#include "app/saverun.h"
#include "app/siteview.h"
#include "app/wheelguard.h"
#include "core/set/setrepeats.h"

Widget::Widget(QWidget *parent)
    : QWidget(parent),
      canvasWidth(1334),
      canvasHeight(1334),
      canvasCenterX(667),
      canvasCenterY(667),
      pixelsPerMm(22),
      ui(new Ui::Widget),
      englishSelected(false)
{
    ui->setupUi(this);
    repeats = new SetRepeats(markers, this);
    physicalMemoryBytes = PhysicalMemory::totalBytes();

    groundParam = CodeParam::groundDefaults();
    rackParam = CodeParam::rackDefaults();
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    // Opens in English whenever the translation file can be loaded; until
    // then it is Chinese, Qt's own texts included.
    installQtChinese();
    on_pushButtonTransformLanuage_clicked();

    // The ground, cross and oblique tabs draw in the ground record; their
    // style dialogs tell what the label printer chosen prints.
    labelChoice = new LabelChoice(ui->checkBoxZpl, ui->comboBoxPrinterDpi, this);
    makeTabs();
    printerChoice = new PrinterChoice(ui->comboBoxPrinter, this);
    connect(printerChoice, &PrinterChoice::calibrateRequested, this, &Widget::calibratePrinter);
    // Only the 60 mm PDF has a bleed.
    for (QWidget *bleed : std::initializer_list<QWidget *>{ui->labelBleed, ui->doubleSpinBoxBleed}) {
        bleed->setEnabled(ui->checkBoxSavePDFImg->isChecked());
        connect(ui->checkBoxSavePDFImg, &QCheckBox::toggled, bleed, &QWidget::setEnabled);
    }
    connectGenerateButtons();
    updateSetCount();

    WheelGuard::install(this);
}

Widget::~Widget()
{
    // A run still at work is cancelled and its workers are waited for
    // before anything they report to goes.
    delete csvReadRun;
    delete printCheckRun;
    delete generationRun;
    delete saveRun;
    // It reads the set, which goes with the window's members.
    delete siteView;
    // The tabs point into the form.
    delete groundTab;
    delete rackTab;
    delete crossTab;
    delete obliqueTab;
    delete ui;
}

void Widget::on_tabWidget_currentChanged(int index)
{
    switch (index) {
    case GroundTabIndex:
    case CrossTabIndex:
    case ObliqueTabIndex:
        activeParam = groundParam;
        break;
    case RackTabIndex:
        activeParam = rackParam;
        break;
    default:
        break;
    }
}

void Widget::updateSetCount()
{
    const QString size = QLocale().toString(markers.size());
    if (repeats->count() == 0)
        ui->labelSetCount->setText(tr("二维码集：%1 个").arg(size));
    else
        ui->labelSetCount->setText(tr("二维码集：%1 个，重复 %2 个").arg(size, QLocale().toString(repeats->count())));
}

bool Widget::runInProgress() const
{
    return generationRun || saveRun || csvReadRun || printCheckRun;
}
