// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "core/verify/expectedset.h"
#include "core/output/outputnames.h"
#include "app/printcheckdialog.h"
#include "app/printcheckrun.h"
#include "app/recentdirectory.h"

void Widget::on_pushButtonCheckPrint_clicked()
{
    if (runInProgress())
        return;
    const QStringList scans = QFileDialog::getOpenFileNames(
        this, tr("选择要校验的扫描图像"),
        RecentDirectory::startDirectory(RecentDirectory::Purpose::PrintCheckScans),
        tr("扫描图像 (*.png *.jpg *.jpeg *.tif *.tiff *.pdf);;所有文件 (*)"));
    if (scans.isEmpty())
        return;
    RecentDirectory::rememberFiles(RecentDirectory::Purpose::PrintCheckScans, scans);

    // The set in the window, or, with none, the site map it was saved with.
    ExpectedSet expected;
    if (markers.isEmpty()) {
        const QString map = QFileDialog::getOpenFileName(
            this, tr("二维码集为空：选择要对照的坐标表"),
            RecentDirectory::startDirectory(RecentDirectory::Purpose::PrintCheckMap),
            tr("坐标表 (*.csv *.json);;所有文件 (*)"));
        if (map.isEmpty())
            return;
        RecentDirectory::rememberFile(RecentDirectory::Purpose::PrintCheckMap, map);
        QString error;
        if (!ExpectedSet::fromMapFile(map, &expected, &error)) {
            // The reason names the file.
            QMessageBox::warning(this, tr("警告"), tr("无法用此坐标表校验：\n%1").arg(error));
            return;
        }
        if (expected.isEmpty()) {
            QMessageBox::warning(this, tr("警告"),
                                 tr("坐标表 %1 中没有任何二维码").arg(QDir::toNativeSeparators(map)));
            return;
        }
    } else {
        expected = ExpectedSet::fromPlacements(markers.placements(), activeParam);
    }

    // One check, one stamp, for every file its report is saved as.
    const QString stamp = OutputNames::stamp(QDateTime::currentDateTime());
    auto *run = new PrintCheckRun(this, expected, scans, tr("正在校验打印：%1 / %2 页"), tr("取消"));
    printCheckRun = run;
    connect(run, &PrintCheckRun::finished, this,
            [this, run, expected, stamp](const PrintCheckRun::Outcome &outcome) {
                printCheckRun = nullptr;
                run->deleteLater();
                showPrintCheck(outcome, expected, stamp);
            });
    run->start();
}

void Widget::showPrintCheck(const PrintCheckRun::Outcome &outcome, const ExpectedSet &expected,
                            const QString &stamp)
{
    if (showScanRefusals(outcome.refused))
        return;
    // A cancelled check has no verdict to show.
    if (outcome.cancelled)
        return;
    auto *dialog = new PrintCheckDialog(outcome.report, expected, outcome.pages, stamp, this);
    dialog->show();
}

bool Widget::showScanRefusals(const QVector<ScanPages::Refusal> &refused)
{
    if (refused.isEmpty())
        return false;
    QStringList lines;
    for (const ScanPages::Refusal &r : refused)
        lines << tr("%1：%2").arg(QDir::toNativeSeparators(r.file), r.reason);
    QMessageBox::warning(this, tr("警告"),
                         tr("以下文件无法校验，未做任何校验：\n%1").arg(lines.join(QLatin1Char('\n'))));
    return true;
}
