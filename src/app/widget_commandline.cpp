#include "app/widget.h"
#include "ui_widget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include "core/command/clicommand.h"
#include "app/commandlinedialog.h"
#include "app/crosstab.h"
#include "app/groundtab.h"
#include "app/labelchoice.h"
#include "app/obliquetab.h"
#include "core/output/outputnames.h"
#include "app/racktab.h"
#include "core/output/saveoutputs.h"

QStringList Widget::commandLineArguments(const QString &stamp) const
{
    const QStringList args = CliCommand::runArguments(currentRunTab().request());
    const QStringList style = CliCommand::styleArguments(currentTabStyle());
    // The tool insists on an output; the window would ask for one.
    const bool png = ui->checkBoxSavePNGImg->isChecked() || !anySaveOutputChosen();
    const bool svg = ui->checkBoxSaveSVGImg->isChecked();
    const bool pdf = ui->checkBoxSavePDFImg->isChecked();
    const bool sheets = ui->checkBoxSaveSheets->isChecked();
    const bool map = ui->checkBoxSaveSiteMap->isChecked();
    const bool lif = ui->checkBoxLif->isChecked();
    OutputRequest drawing;
    addDrawingChoices(drawing);
    // Absolute, so that the command runs as shown from any directory.
    const QString dir = QDir::toNativeSeparators(
        QDir(lastSaveDirectory.isEmpty() ? QDir::currentPath() : lastSaveDirectory).absolutePath());
    return CliCommand::withOptions(
        args, style
                  + CliCommand::outputArguments(dir, stamp, png, svg, pdf, sheets, map, lif,
                                                drawing.vector, drawing.bleedMm)
                  + labelChoice->commandLineArguments(stamp));
}

void Widget::on_pushButtonCommandLine_clicked()
{
    const QString stamp = OutputNames::stamp(QDateTime::currentDateTime());
    const QString command = CliCommand::commandLine(
        commandLineArguments(stamp), CliCommand::toolPath(QCoreApplication::applicationDirPath()));
    CommandLineDialog dialog(command, this);
    dialog.exec();
}
