#include "widget.h"
#include "ui_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include "clicommand.h"
#include "crosstab.h"
#include "groundtab.h"
#include "labelchoice.h"
#include "obliquetab.h"
#include "racktab.h"

QStringList Widget::commandLineArguments() const
{
    const int tab = ui->tabWidget->currentIndex();
    QStringList args;
    switch (tab) {
    case 0:
        args = groundTab->commandLineArguments();
        break;
    case 1:
        args = rackTab->commandLineArguments();
        break;
    case 2:
        args = crossTab->commandLineArguments();
        break;
    default:
        args = obliqueTab->commandLineArguments();
        break;
    }
    const QStringList style = CliCommand::styleArguments(currentTabStyle());
    // The tool insists on an output; the window would ask for one.
    const bool png = ui->checkBoxSavePNGImg->isChecked() || !anySaveOutputChosen();
    const bool svg = ui->checkBoxSaveSVGImg->isChecked();
    const bool pdf = ui->checkBoxSavePDFImg->isChecked();
    const bool sheets = ui->checkBoxSaveSheets->isChecked();
    const bool map = ui->checkBoxSaveSiteMap->isChecked();
    return CliCommand::withOptions(
        args, style + CliCommand::outputArguments(QStringLiteral("."), png, svg, pdf, sheets, map)
                  + labelChoice->commandLineArguments());
}

void Widget::on_pushButtonCommandLine_clicked()
{
    const QString command = CliCommand::commandLine(commandLineArguments());
    QGuiApplication::clipboard()->setText(command);
    QMessageBox box(QMessageBox::Information, tr("命令行"),
                    tr("与当前页、方式和参数相同的命令行（已复制到剪贴板）：")
                        + QStringLiteral("\n\n") + command,
                    QMessageBox::Ok, this);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
