#include "app/obliquetab.h"
#include "ui_widget.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/command/clicommand.h"
#include "app/labelchoice.h"
#include "app/styleedit.h"

ObliqueTab::ObliqueTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels,
                       QWidget *window)
    : QObject(window), ui(ui), style(style), labels(labels), window(window)
{
    connect(ui->pushButtonCopyObliqueCodeInfo, &QPushButton::clicked, this, &ObliqueTab::copyInfo);
    connect(ui->pushButtonClearObliqueCodeInfo, &QPushButton::clicked, this,
            &ObliqueTab::clearInfo);
    connect(ui->pushButtonSetGCodeParam_2, &QPushButton::clicked, this, &ObliqueTab::editStyle);
}

ObliqueLine ObliqueTab::line() const
{
    return ObliqueLine{ui->spinBoxspinBoxObliqueStartX->value(),
                       ui->spinBoxspinBoxObliqueStartY->value(),
                       ui->spinBoxspinBoxObliqueEndX->value(),
                       ui->spinBoxspinBoxObliqueEndY->value(),
                       ui->spinBoxObliqueCodeDistance->value()};
}

qint64 ObliqueTab::runSize() const
{
    return obliquePointCount(line());
}

QStringList ObliqueTab::firstCodes() const
{
    const ObliqueLine l = line();
    return {signedLetterCode(CodePoint{l.startX, l.startY}, firstLetter(), secondLetter())};
}

CodeRun ObliqueTab::run() const
{
    return obliqueRun(line(), firstLetter(), secondLetter());
}

QStringList ObliqueTab::commandLineArguments() const
{
    return CliCommand::obliqueArguments(line(), firstLetter() + secondLetter());
}

QString ObliqueTab::firstLetter() const
{
    return ui->comboBoxLCharOblique->currentText();
}

QString ObliqueTab::secondLetter() const
{
    return ui->comboBoxRCharOblique->currentText();
}

void ObliqueTab::copyInfo()
{
    QGuiApplication::clipboard()->setText(ui->textEditObliqueCodeInfo->toPlainText());
}

void ObliqueTab::clearInfo()
{
    ui->textEditObliqueCodeInfo->clear();
}

void ObliqueTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
