// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKDIALOG_H
#define PRINTCHECKDIALOG_H

#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <QVector>

#include <memory>

#include "core/verify/expectedset.h"
#include "core/verify/printcheckresult.h"
#include "core/output/savereport.h"
#include "core/verify/scanpages.h"
#include "core/workprogress.h"

class PrintCheckPage;
class PrintCheckTable;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class RunProgress;

// What a print check found, beside the window: the set's verdict and
// counts and every problem on top, the markers in a table, the page of the
// picked row annotated beside it. "Save report" writes the report and the
// annotated pages into a chosen directory.
class PrintCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // `stamp` names the report's file, as a save's stamp names its files.
    PrintCheckDialog(const PrintCheckReport &report, const ExpectedSet &expected,
                     const QVector<ScanPages::Page> &pages, const QString &stamp,
                     QWidget *parent = nullptr);
    ~PrintCheckDialog() override;   // cancels and waits for a save at work

    bool isSaving() const { return saveProgress != nullptr; }

    // The size it opens at on a screen with `available` room: wide enough
    // for the table's every column on a laptop's 1366 pixels, the page
    // beside it taking the rest.
    void fitTo(const QRect &available);

protected:
    void changeEvent(QEvent *event) override;

private:
    QHBoxLayout *makeVerdictRow();
    void retranslate();
    void showRow(int row);
    void saveReport();
    void saveDone(const QString &dir);

    const PrintCheckReport report;
    const ExpectedSet expected;
    const QVector<ScanPages::Page> pages;
    const QString stamp;

    QLabel *verdict;
    QLabel *counts;
    QPlainTextEdit *problems;
    QLabel *remarks;   // what did not fail the check but is worth knowing
    PrintCheckTable *table;
    PrintCheckPage *page;
    QSplitter *split;
    QLabel *note;
    QPushButton *saveButton;
    QPushButton *closeButton;

    std::unique_ptr<WorkProgress> saveProgress;
    RunProgress *saveRunProgress = nullptr;
    QFutureWatcher<SaveReport> saveWatcher;
};

#endif // PRINTCHECKDIALOG_H
