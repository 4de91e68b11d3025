// SPDX-License-Identifier: Apache-2.0
#include "app/modechoice.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>

#include "core/command/clicommand.h"
#include "core/output/templatecsv.h"
#include "app/recentdirectory.h"

// The texts here are the window's (context "Widget"), like the form's.

ModeChoice::ModeChoice(const Widgets &widgets, const Kind &kind, QWidget *window)
    : widgets(widgets), kind(kind), window(window)
{
    connect(widgets.singleBox, &QGroupBox::clicked, this, &ModeChoice::singleClicked);
    connect(widgets.csvBox, &QGroupBox::clicked, this, &ModeChoice::csvClicked);
    connect(widgets.stepBox, &QGroupBox::clicked, this, &ModeChoice::stepClicked);
    connect(widgets.loadCsvButton, &QAbstractButton::clicked, this, &ModeChoice::chooseCsvFile);
    connect(widgets.templateLink, &QAbstractButton::clicked, this, &ModeChoice::saveTemplate);
    // The form checks all three boxes.
    select(Single);
}

ModeChoice::Mode ModeChoice::mode() const
{
    if (widgets.singleBox->isChecked())
        return Single;
    if (widgets.csvBox->isChecked())
        return Csv;
    if (widgets.stepBox->isChecked())
        return Step;
    return NoMode;
}

void ModeChoice::select(Mode mode)
{
    widgets.singleBox->setChecked(mode == Single);
    widgets.csvBox->setChecked(mode == Csv);
    widgets.stepBox->setChecked(mode == Step);
}

// A click on a checked box's title unchecks it, leaving no mode.
void ModeChoice::singleClicked(bool checked) { select(checked ? Single : NoMode); }
void ModeChoice::csvClicked(bool checked) { select(checked ? Csv : NoMode); }
void ModeChoice::stepClicked(bool checked) { select(checked ? Step : NoMode); }

QString ModeChoice::singleValue() const
{
    return widgets.valueEdit->text();
}

void ModeChoice::useCsvFile(const QString &path)
{
    chosenCsv = path;
    widgets.csvPathEdit->setText(path);
}

void ModeChoice::refuseMissingCsvFile()
{
    warnCsvNotOpened(window);
    widgets.csvPathEdit->clear();
}

RunRequest ModeChoice::request() const
{
    RunRequest r;
    if (mode() == Step)
        return r;
    if (mode() == Csv) {
        r.mode = csvMode();
        r.csvPath = chosenCsv;
        return r;
    }
    r.mode = valueMode();
    r.values = QStringList{singleValue()};
    return r;
}

void ModeChoice::warnCsvNotOpened(QWidget *window)
{
    QMessageBox::warning(window, QCoreApplication::translate("Widget", "警告"),
                         QCoreApplication::translate("Widget", "打开csv文件失败!"));
}

void ModeChoice::chooseCsvFile()
{
    chosenCsv = QFileDialog::getOpenFileName(
        window, QCoreApplication::translate("Widget", "打开 CSV 文件"),
        RecentDirectory::startDirectory(RecentDirectory::Purpose::Csv),
        QCoreApplication::translate("Widget", "File (*.csv)"));
    RecentDirectory::rememberFile(RecentDirectory::Purpose::Csv, chosenCsv);
    if (!chosenCsv.isEmpty())
        widgets.csvPathEdit->setText(chosenCsv);
    else
        refuseMissingCsvFile();
}

void ModeChoice::saveTemplate()
{
    QString path = QFileDialog::getSaveFileName(
        window, QCoreApplication::translate("Widget", "保存模板文件"),
        QDir(RecentDirectory::startDirectory(RecentDirectory::Purpose::CsvTemplate))
            .filePath(QStringLiteral("template.csv")),
        QCoreApplication::translate("Widget", "File (*.csv)"));
    if (path.isEmpty())
        return;
    RecentDirectory::rememberFile(RecentDirectory::Purpose::CsvTemplate, path);
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (writeTemplateCsv(path, kind.templateCodes))
        QMessageBox::information(window, QCoreApplication::translate("Widget", "信息"),
                                 QCoreApplication::translate("Widget", "模板文件已保存"));
    else
        QMessageBox::warning(window, QCoreApplication::translate("Widget", "警告"),
                             QCoreApplication::translate("Widget", "模板文件保存失败!"));
}
