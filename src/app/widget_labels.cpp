// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include "app/labelchoice.h"

// The labels file is an output like the others: ZPL alone is a save.
bool Widget::anySaveOutputChosen() const
{
    return ui->checkBoxSavePNGImg->isChecked() || ui->checkBoxSaveSVGImg->isChecked()
        || ui->checkBoxSavePDFImg->isChecked() || ui->checkBoxSaveSheets->isChecked()
        || ui->checkBoxSaveSiteMap->isChecked() || ui->checkBoxLif->isChecked()
        || labelChoice->isChosen();
}

// The record the current tab draws in, edits included (activeParam only
// follows at the next run).
const CodeParam &Widget::currentTabStyle() const
{
    return ui->tabWidget->currentIndex() == RackTabIndex ? rackParam : groundParam;
}
