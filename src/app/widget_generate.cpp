#include "app/widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "app/crosstab.h"
#include "app/groundtab.h"
#include "app/obliquetab.h"
#include "app/racktab.h"

void Widget::connectGenerateButtons()
{
    connect(ui->pButtonGenGCode, &QPushButton::clicked, this, &Widget::generateGround);
    connect(ui->lineEditSingleGCode, &QLineEdit::returnPressed, this, &Widget::generateGround);
    connect(ui->pButtonGenRCode, &QPushButton::clicked, this, &Widget::generateRack);
    connect(ui->lineEditSingleRCode, &QLineEdit::returnPressed, this, &Widget::generateRack);
    connect(ui->pButtonGenCrossGCode, &QPushButton::clicked, this, &Widget::generateCross);
    connect(ui->pButtonGenObliqueGCode, &QPushButton::clicked, this, &Widget::generateOblique);
}

// Every press first takes the current tab's record, so a style accepted in
// the parameter dialog is used at once.

void Widget::generateGround()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());
    generateInMode(groundTab->modes(), &Widget::runGroundStepGrid);
}

void Widget::generateRack()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());
    generateInMode(rackTab->modes(), &Widget::runRackStepRow);
}

void Widget::generateInMode(ModeChoice &modes, void (Widget::*runStep)())
{
    switch (modes.mode()) {
    case ModeChoice::Single:
        generateSingleCode(modes.singleValue(), modes.valueMode());
        return;
    case ModeChoice::Csv:
        if (modes.csvPath().isEmpty())
            modes.refuseMissingCsvFile();
        else
            generateFromCsv(modes.csvPath(), modes.csvMode());
        return;
    case ModeChoice::Step:
        (this->*runStep)();
        return;
    case ModeChoice::NoMode:
        showNothingToGenerate(true);
        return;
    }
}

void Widget::runGroundStepGrid()
{
    const qint64 size = groundTab->runSize();
    if (size == 0) {
        setWorkingList(QStringList(), MarkerPlacements());
        showNothingToGenerate(false);
        return;
    }
    if (!confirmRunSize(size, groundTab->firstCodes()))
        return;

    QStringList unrotated;
    const CodeRun run = groundTab->run(&unrotated);
    setWorkingList(run.codes, run.placements);
    // A turned grid logs its plain codes first, then the turned ones.
    for (const QString &code : unrotated.isEmpty() ? csvCodeList : unrotated)
        qDebug() << "codeinfo:" << code;
    if (!unrotated.isEmpty()) {
        for (const QString &code : qAsConst(csvCodeList))
            qDebug() << "rotate codeinfo:" << code;
    }

    renderCodeList();
}

void Widget::runRackStepRow()
{
    const qint64 size = rackTab->runSize();
    if (size == 0) {
        setWorkingList(QStringList(), MarkerPlacements());
        showNothingToGenerate(false);
        return;
    }
    if (!confirmRunSize(size, rackTab->firstCodes()))
        return;

    const CodeRun row = rackTab->run();
    setWorkingList(row.codes, row.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "codeinfo:" << code;

    renderCodeList();
}

void Widget::generateCross()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    const CodeRun cross = crossTab->run();
    setWorkingList(cross.codes, cross.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "oblique codeinfo:" << code;

    renderCodeList();
}

void Widget::generateOblique()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());

    if (!confirmRunSize(obliqueTab->runSize(), obliqueTab->firstCodes()))
        return;

    const CodeRun run = obliqueTab->run();
    setWorkingList(run.codes, run.placements);
    for (const QString &code : qAsConst(csvCodeList))
        qDebug() << "oblique codeinfo:" << code;

    // Every point of the run, also those the renderer refused, once it ended.
    const QString info = csvCodeList.join(QLatin1Char('\n'));
    renderCodeList([this, info] { ui->textEditObliqueCodeInfo->setPlainText(info); });
}
