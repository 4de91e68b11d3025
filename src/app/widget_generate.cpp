// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QDebug>

#include "app/crosstab.h"
#include "app/groundtab.h"
#include "app/obliquetab.h"
#include "app/racktab.h"

// Turns a generate button, or Enter in a single-value field, into a run. Ground and rack presses
// branch on the checked mode to a single value, a CSV file or a stepped run, while cross and
// oblique presses go straight to the run. A run is sized and confirmed first, then expanded into
// the working list, then handed to renderCodeList, which draws in the background and may return
// before any marker exists. The working list must therefore be complete before that call.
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
    generateInMode(groundTab->modes(), groundTab->request());
}

void Widget::generateRack()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());
    generateInMode(rackTab->modes(), rackTab->request());
}

// The request serves the step mode alone; the single and CSV modes take their value or path from
// the mode choice itself.
void Widget::generateInMode(ModeChoice &modes, const RunRequest &request)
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
        generateRun(request);
        return;
    case ModeChoice::NoMode:
        showNothingToGenerate(true);
        return;
    }
}

void Widget::generateCross()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());
    generateRun(crossTab->request());
}

void Widget::generateOblique()
{
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());
    generateRun(obliqueTab->request());
}

const RunTab &Widget::currentRunTab() const
{
    switch (ui->tabWidget->currentIndex()) {
    case GroundTabIndex:
        return *groundTab;
    case RackTabIndex:
        return *rackTab;
    case CrossTabIndex:
        return *crossTab;
    // Takes the oblique tab and also any index outside the enum, such as the -1 of a tab widget
    // with no current page, so a reference can be returned in every case.
    default:
        return *obliqueTab;
    }
}

void Widget::generateRun(const RunRequest &request)
{
    const qint64 size = runSize(request);
    // A step grid or row of no values says so; a cross or a line always runs.
    const bool stepped = request.mode == PlacementMode::GroundGrid || request.mode == PlacementMode::RackRow;
    if (size == 0 && stepped) {
        // Drops the values of the run before, so the working list does not go on describing a run
        // that was not made.
        setWorkingList(QStringList(), MarkerPlacements());
        showNothingToGenerate(false);
        return;
    }
    // Asked before the lists are built: a declined run allocates nothing for its values and leaves
    // the earlier working list as it was.
    if (!confirmRunSize(size, firstCodes(request, 3)))
        return;

    // Asked about above, so the run fits a list.
    const CodeRunSource source = runSource(request);
    QStringList codes;
    MarkerPlacements placements;
    codes.reserve(int(source.size()));
    placements.reserve(int(source.size()));
    // Both lists grow together, because keepOutcome looks up a marker's placement by the index of
    // its code. Taking the code from the placement just appended keeps the pair matched.
    for (qint64 i = 0; i < source.size(); ++i) {
        placements.append(source.at(i));
        codes.append(placements.constLast().value);
    }
    setWorkingList(codes, placements);

    const char *label = runKind(request.mode).logLabel;
    // A turned grid logs its plain codes first, then the turned ones.
    const bool turned = request.mode == PlacementMode::GroundGrid && request.rotation.enabled
        && request.rotation.angleDegrees != 0.0;
    // A rotation that is enabled at 0 degrees does not count as turned, so its values are logged
    // once, under the grid's own label.
    if (turned) {
        // The copy with rotation off is only for the log; the working list already holds the
        // turned values.
        RunRequest plain = request;
        plain.rotation.enabled = false;
        const CodeRunSource unturned = runSource(plain);
        for (qint64 i = 0; i < unturned.size(); ++i)
            qDebug() << label << unturned.at(i).value;
        label = "rotate codeinfo:";
    }
    // Without qAsConst the loop would detach the member list, which shares its data with the local
    // one, and copy it just to log it.
    for (const QString &code : qAsConst(workingCodes))
        qDebug() << label << code;

    // The callback keeps its own copy of the codes, as it normally runs after this function has
    // returned. If renderCodeList cannot start, it calls the callback at once, so the run's points
    // are shown then too.
    if (request.mode == PlacementMode::Oblique) {
        // Every point of the run, also those the renderer refused, once it ended.
        renderCodeList([this, codes] { obliqueTab->showRunInfo(codes); });
        return;
    }
    renderCodeList();
}
