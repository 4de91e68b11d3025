// SPDX-License-Identifier: Apache-2.0
#include "app/styleedit.h"

#include <QCoreApplication>

#include "app/qiracodeparamdialog.h"

namespace {

void editStyle(CodeParam &record, const QString &title, QWidget *window,
               const std::optional<LabelGrid> &label)
{
    QIRACodeParamDialog dialog(window);
    dialog.setWindowTitle(title);
    dialog.setLabelGrid(label);
    dialog.setCodeParam(record);
    if (dialog.exec() == QDialog::Accepted)
        record = dialog.codeParam();
}

} // namespace

// The titles are the window's texts and follow its language.
void editGroundStyle(CodeParam &record, QWidget *window, const std::optional<LabelGrid> &label)
{
    editStyle(record, QCoreApplication::translate("Widget", "地码参数设置"), window, label);
}

void editRackStyle(CodeParam &record, QWidget *window, const std::optional<LabelGrid> &label)
{
    editStyle(record, QCoreApplication::translate("Widget", "货码参数设置"), window, label);
}
