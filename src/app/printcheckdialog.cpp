// SPDX-License-Identifier: Apache-2.0
#include "app/printcheckdialog.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QSplitter>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>

#include "app/printcheckpage.h"
#include "core/verify/printchecksave.h"
#include "app/printchecktable.h"
#include "app/recentdirectory.h"
#include "app/runprogress.h"

PrintCheckDialog::PrintCheckDialog(const PrintCheckReport &report, const ExpectedSet &expected,
                                   const QVector<ScanPages::Page> &pages, const QString &stamp,
                                   QWidget *parent)
    : QDialog(parent), report(report), expected(expected), pages(pages), stamp(stamp)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own beside the main window, which stays usable.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    QHBoxLayout *top = makeVerdictRow();

    problems = new QPlainTextEdit;
    problems->setObjectName(QStringLiteral("plainTextEditCheckProblems"));
    problems->setReadOnly(true);
    problems->setPlainText(report.problems.join(QLatin1Char('\n')));
    problems->setVisible(!report.problems.isEmpty());
    const int lines = std::min(int(report.problems.size()), 5);
    // Up to five lines without a scroll bar; more scroll.
    problems->setFixedHeight(problems->fontMetrics().lineSpacing() * lines
                             + 2 * (problems->frameWidth() + int(problems->document()->documentMargin())) + 4);

    remarks = new QLabel;
    remarks->setObjectName(QStringLiteral("labelCheckNotes"));
    remarks->setWordWrap(true);
    remarks->setVisible(!report.notes.isEmpty());

    table = new PrintCheckTable(this->report, this->expected);
    page = new PrintCheckPage(this->report, this->pages);
    split = new QSplitter(Qt::Horizontal);
    split->addWidget(table);
    split->addWidget(page);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    note = new QLabel;
    note->setWordWrap(true);
    saveButton = new QPushButton;
    saveButton->setObjectName(QStringLiteral("pushButtonSaveCheckReport"));
    closeButton = new QPushButton;
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(saveButton);
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(problems);
    layout->addWidget(remarks);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    connect(table, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showRow(row); });
    connect(saveButton, &QPushButton::clicked, this, &PrintCheckDialog::saveReport);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    retranslate();

    fitTo(parent && parent->screen() ? parent->screen()->availableGeometry() : QRect(0, 0, 1400, 900));
    if (table->rowCount() > 0)
        table->setCurrentCell(0, 0);
}

void PrintCheckDialog::fitTo(const QRect &available)
{
    resize(std::min(1600, available.width() - 40), std::min(900, available.height() * 9 / 10));
    // The page a little over a quarter, about what a portrait sheet needs at
    // the dialog's height; the table the rest.
    const int pageWidth = std::max(page->minimumWidth(), width() * 27 / 100);
    split->setSizes({width() - pageWidth, pageWidth});
}

QHBoxLayout *PrintCheckDialog::makeVerdictRow()
{
    // PASS or FAIL large, in green or red, and the counts beside it.
    verdict = new QLabel;
    verdict->setObjectName(QStringLiteral("labelCheckVerdict"));
    QFont big = verdict->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    verdict->setFont(big);
    verdict->setStyleSheet(report.passed ? QStringLiteral("color: #008000;")
                                         : QStringLiteral("color: #c80000;"));
    counts = new QLabel;
    counts->setObjectName(QStringLiteral("labelCheckCounts"));
    counts->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(verdict);
    top->addSpacing(16);
    top->addWidget(counts, 1);
    return top;
}

PrintCheckDialog::~PrintCheckDialog()
{
    if (saveProgress)
        saveProgress->cancel();
    saveWatcher.waitForFinished();
}

void PrintCheckDialog::retranslate()
{
    setWindowTitle(tr("打印校验结果"));
    verdict->setText(report.passed ? tr("通过") : tr("未通过"));
    const QLocale locale;
    counts->setText(tr("应有 %1 个，找到 %2 个，缺少 %3 个，无法读取 %4 个，多余 %5 个，重复 %6 个")
                        .arg(locale.toString(report.expected.size()),
                             locale.toString(report.found.size()),
                             locale.toString(report.missing.size()),
                             locale.toString(report.unreadable.size()),
                             locale.toString(report.unexpected.size()),
                             locale.toString(report.duplicates.size())));
    // A few notes; many pages of older sheets would fill the window.
    constexpr int shownNotes = 3;
    QStringList notes = report.notes.mid(0, shownNotes);
    if (report.notes.size() > shownNotes)
        notes << tr("另有 %1 条说明，见保存的报告").arg(locale.toString(report.notes.size() - shownNotes));
    remarks->setText(notes.join(QLatin1Char('\n')));
    note->setText(QCoreApplication::translate(
        "Widget", "等级仅供参考：扫描图像不能代替经过校准的条码检测仪。"));
    saveButton->setText(tr("保存报告"));
    closeButton->setText(tr("关闭"));
}

void PrintCheckDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void PrintCheckDialog::showRow(int row)
{
    if (row < 0)
        return;
    page->showMarker(table->imageOf(row), table->markerOf(row));
}

void PrintCheckDialog::saveReport()
{
    if (saveProgress)
        return;
    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("选择保存报告的目录"),
        RecentDirectory::startDirectory(RecentDirectory::Purpose::PrintCheckReport),
        QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return;
    RecentDirectory::rememberDirectory(RecentDirectory::Purpose::PrintCheckReport, dir);
    saveProgress = std::make_unique<WorkProgress>();
    saveButton->setEnabled(false);
    // The report, then one annotated file per page.
    saveRunProgress = new RunProgress(this, tr("正在保存报告：%1 / %2 个文件"),
                                      QCoreApplication::translate("Widget", "取消"),
                                      report.images.size() + 1, 2);
    saveRunProgress->setParent(this);
    WorkProgress *progress = saveProgress.get();
    connect(saveRunProgress, &RunProgress::cancelRequested, this, [progress] { progress->cancel(); });
    auto *tick = new QTimer(saveRunProgress);
    connect(tick, &QTimer::timeout, saveRunProgress,
            [this, progress] { saveRunProgress->setDone(progress->done.load()); });
    tick->start(RunProgress::updateMs);
    disconnect(&saveWatcher, nullptr, this, nullptr);
    connect(&saveWatcher, &QFutureWatcherBase::finished, this, [this, dir] { saveDone(dir); });
    const PrintCheckReport r = report;
    const QVector<ScanPages::Page> p = pages;
    const QString s = stamp;
    saveWatcher.setFuture(QtConcurrent::run(
        [r, p, dir, s, progress] { return PrintCheckSave::save(r, p, dir, s, progress); }));
}

void PrintCheckDialog::saveDone(const QString &dir)
{
    delete saveRunProgress;
    saveRunProgress = nullptr;
    const SaveReport saved = saveWatcher.result();
    saveProgress.reset();
    saveButton->setEnabled(true);

    // The files by name, the first few of a long list.
    constexpr int listed = 8;
    QStringList names;
    for (int i = 0; i < saved.writtenPaths.size() && i < listed; ++i)
        names << QFileInfo(saved.writtenPaths.at(i)).fileName();
    if (saved.writtenPaths.size() > listed)
        names << tr("另有 %1 个文件").arg(saved.writtenPaths.size() - listed);
    const QString written =
        tr("%1 个文件已写入 %2").arg(QLocale().toString(saved.written), QDir::toNativeSeparators(dir))
        + (names.isEmpty() ? QString() : QStringLiteral("\n\n") + names.join(QLatin1Char('\n')));
    const QString failures =
        tr("%1 个文件未能写入，其余 %2 个文件已写入。\n第一个未写入的文件：%3")
            .arg(QString::number(saved.failed), QString::number(saved.written), saved.firstFailure);
    if (saved.cancelled) {
        const QString text =
            tr("保存已取消，已写入的 %1 个文件保留在目录中。").arg(QString::number(saved.written));
        if (!saved.ok())
            QMessageBox::warning(this, tr("警告"), text + QLatin1Char('\n') + failures);
        else
            QMessageBox::information(this, tr("信息"), text);
    } else if (saved.ok()) {
        QMessageBox::information(this, tr("信息"), tr("报告已保存") + QLatin1Char('\n') + written);
    } else {
        QMessageBox::warning(this, tr("警告"), failures);
    }
}
