#include "app/racktab.h"
#include "ui_widget.h"

#include <algorithm>

#include "core/command/clicommand.h"
#include "app/labelchoice.h"
#include "app/styleedit.h"
#include "core/output/templatecsv.h"

RackTab::RackTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels,
                 QWidget *window)
    : QObject(window), ui(ui), style(style), labels(labels), window(window),
      modeChoice({ui->gBoxSingleRCode, ui->gBoxFileWayBatchRCode, ui->gBoxStepWayBatchRCode,
                  ui->lineEditSingleRCode, ui->lineEditCSVPathRack, ui->pushButtonBulkPrintRack,
                  ui->cLinkButDownTemplateCSVRack},
                 {PlacementMode::RackSingle, PlacementMode::RackCsv, rackTemplateCodes()},
                 window)
{
    connect(ui->pushButtonSetRCodeParam, &QPushButton::clicked, this, &RackTab::editStyle);
}

RackRow RackTab::stepRow() const
{
    return RackRow{ui->spinBox_Up_X_Start->value(), ui->spinBox_Up_X_Count->value(),
                   ui->spinBox_Up_X_Step->value()};
}

qint64 RackTab::runSize() const
{
    return rackRowSize(stepRow().count);
}

QStringList RackTab::firstCodes() const
{
    const RackRow r = stepRow();
    return rackRowCodes(r.start, std::min(r.count, 3), r.step);
}

CodeRun RackTab::run() const
{
    const RackRow r = stepRow();
    return rackRowRun(r.start, r.count, r.step);
}

QStringList RackTab::commandLineArguments() const
{
    if (modeChoice.mode() == ModeChoice::Step) {
        const RackRow r = stepRow();
        return CliCommand::rackArguments(r.start, r.count, r.step);
    }
    return modeChoice.commandLineArguments();
}

void RackTab::editStyle()
{
    editRackStyle(style, window, labels.grid());
}
