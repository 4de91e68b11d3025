// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "core/command/clicommand.h"
#include "app/commandlinedialog.h"
#include "app/crosstab.h"
#include "app/groundtab.h"
#include "app/labelchoice.h"
#include "app/obliquetab.h"
#include "core/output/outputnames.h"
#include "app/racktab.h"
#include "core/output/saveoutputs.h"
#include "core/values/runrequest.h"

// Builds the tool command that repeats the current tab's run, writes a short text about it, and
// shows both in a dialog. The click handler picks one stamp and hands it to both builders, so the
// file names in the command and the sentence about them agree. The builders read the tab, its
// style and the save boxes afresh at each click, so the command follows the present inputs even
// when nothing was generated from them. The directory and stamp of the last save, kept by the save
// handler, tie the command to that save's files.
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
    // A scratch request of which only the vector and bleed fields are used. Filling it through the
    // function the save also calls keeps the command and the save in step; the bleed is 0 while
    // the PDF box is off.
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

QString Widget::commandLineAbout(const QString &stamp) const
{
    const RunRequest request = currentRunTab().request();
    const QLocale locale;
    const qint64 size = runSize(request);
    QString run;
    switch (request.mode) {
    case PlacementMode::GroundSingle:
    case PlacementMode::RackSingle:
        // With no value in the request, value(0) gives an empty string where at(0) would assert.
        run = tr("码值 %1").arg(fontMetrics().elidedText(request.values.value(0), Qt::ElideMiddle, 240));
        break;
    case PlacementMode::GroundCsv:
    case PlacementMode::RackCsv:
        run = tr("CSV 文件 %1 的码值").arg(QDir::toNativeSeparators(QDir::cleanPath(request.csvPath)));
        break;
    case PlacementMode::GroundGrid:
        run = tr("步进网格，%1 个码值").arg(locale.toString(size));
        break;
    case PlacementMode::RackRow:
        run = tr("货架行，%1 个码值").arg(locale.toString(size));
        break;
    case PlacementMode::Cross:
        run = tr("十字，%1 个码值").arg(locale.toString(size));
        break;
    case PlacementMode::Oblique:
        run = tr("斜线，%1 个码值").arg(locale.toString(size));
        break;
    case PlacementMode::Unknown:
        run = tr("无");
        break;
    }
    QStringList lines{tr("它重现当前页的运行：%1。").arg(run)};
    // The empty set is tested first, since 0 of 0 would otherwise pass as a set made wholly by
    // this run. With 10 markers of which 4 come from the run, the last branch reports 10 and 4. A
    // negative count matches no branch for a filled set and adds no line.
    const qint64 fromRun = markersFromRun(request, markers.placements());
    if (markers.isEmpty())
        lines << tr("二维码集为空。");
    else if (fromRun == markers.size())
        lines << tr("二维码集的 %1 个二维码都出自这次运行的码值。").arg(locale.toString(markers.size()));
    else if (fromRun >= 0)
        lines << tr("二维码集的 %1 个二维码中，%2 个出自这次运行的码值；其余的不在这条命令中。")
                     .arg(locale.toString(markers.size()), locale.toString(fromRun));
    // The click handler makes a fresh stamp only while no save has left one, so equality here
    // means the command names the last save's files.
    if (stamp == lastSaveStamp)
        lines << tr("文件名的时间戳与上次保存相同：%1。").arg(stamp);
    // The window makes one marker of such a line; the tool wants two points.
    const ObliqueLine &line = request.line;
    if (request.mode == PlacementMode::Oblique && line.startX == line.endX && line.startY == line.endY)
        lines << tr("起点与终点相同：命令行工具不接受这样的斜线，请先改动终点。");
    return lines.join(QLatin1Char('\n'));
}

void Widget::on_pushButtonCommandLine_clicked()
{
    // The last save's names, so the command makes the files that save made.
    const QString stamp = lastSaveStamp.isEmpty() ? OutputNames::stamp(QDateTime::currentDateTime())
                                                  : lastSaveStamp;
    const QString command = CliCommand::commandLine(
        commandLineArguments(stamp), CliCommand::toolPath(QCoreApplication::applicationDirPath()));
    CommandLineDialog dialog(command, commandLineAbout(stamp), this);
    dialog.exec();
}
