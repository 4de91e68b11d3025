// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "core/verify/expectedset.h"
#include "core/verify/printcalibration.h"
#include "app/printerchoice.h"
#include "app/recentdirectory.h"
#include "core/output/printerprofilefile.h"

// A printer measured from scans of a sheet it printed: the sheet's own
// markers, so no set is needed.
void Widget::calibratePrinter()
{
    if (runInProgress())
        return;
    const QStringList scans = QFileDialog::getOpenFileNames(
        this, tr("选择打印机打印的 A4 拼版的扫描图像"),
        RecentDirectory::startDirectory(RecentDirectory::Purpose::Calibration),
        tr("扫描图像 (*.png *.jpg *.jpeg *.tif *.tiff *.pdf);;所有文件 (*)"));
    if (scans.isEmpty())
        return;
    RecentDirectory::rememberFiles(RecentDirectory::Purpose::Calibration, scans);
    auto *run = new PrintCheckRun(this, ExpectedSet(), scans, tr("正在测量打印机：%1 / %2 页"), tr("取消"));
    printCheckRun = run;
    connect(run, &PrintCheckRun::finished, this, [this, run, scans](const PrintCheckRun::Outcome &outcome) {
        printCheckRun = nullptr;
        run->deleteLater();
        finishCalibration(outcome, scans);
    });
    run->start();
}

void Widget::finishCalibration(const PrintCheckRun::Outcome &outcome, const QStringList &scans)
{
    if (showScanRefusals(outcome.refused))
        return;
    if (outcome.cancelled)
        return;
    const PrintCalibration measured = PrintCalibrator::calibrate(outcome.report.images);
    if (!measured.valid) {
        QMessageBox::warning(this, tr("警告"), tr("无法校准打印机：\n%1").arg(measured.error));
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("打印机校准"), tr("打印机名称："), QLineEdit::Normal,
                                               QString(), &ok)
                             .trimmed();
    if (!ok || name.isEmpty())
        return;
    PrinterProfile profile;
    profile.name = name;
    profile.scaleX = measured.scaleX;
    profile.scaleY = measured.scaleY;
    profile.measured = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QStringList files;
    for (const QString &scan : scans)
        files << QFileInfo(scan).fileName();
    profile.source = files.join(QStringLiteral("; "));
    const QString dir = PrinterProfileFile::directory();
    QString error;
    if (!QDir().mkpath(dir) || !PrinterProfileFile::write(PrinterProfileFile::fileFor(dir, name), profile, &error)) {
        QMessageBox::warning(this, tr("警告"), tr("打印机校准未能保存：\n%1").arg(error));
        return;
    }
    printerChoice->refresh(name);
    QMessageBox::information(this, tr("打印机校准"),
                             tr("打印机“%1”打印比例 X %2 %，Y %3 %（%4 个标记）。\n"
                                "之后保存的 PDF 与 A4 拼版按此校准绘制。")
                                 .arg(name)
                                 .arg(measured.scaleX * 100, 0, 'f', 2)
                                 .arg(measured.scaleY * 100, 0, 'f', 2)
                                 .arg(measured.markers));
}
