// SPDX-License-Identifier: Apache-2.0
#include "app/labelchoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include "core/command/clicommand.h"
#include "core/output/outputnames.h"
#include "core/output/saveoutputs.h"

namespace {

// The resolutions label printers have, the most common first.
constexpr int printerDpis[] = {203, 300, 600};

} // namespace

LabelChoice::LabelChoice(QCheckBox *box, QComboBox *dpiCombo, QObject *parent)
    : QObject(parent), box(box), dpiCombo(dpiCombo)
{
    dpiCombo->clear();
    for (int dpi : printerDpis)
        dpiCombo->addItem(QString(), dpi);
    retranslate();
    dpiCombo->setCurrentIndex(0);
    connect(box, &QCheckBox::toggled, this, &LabelChoice::applyEnabling);
    applyEnabling();
}

bool LabelChoice::isChosen() const
{
    return box->isChecked();
}

std::optional<LabelGrid> LabelChoice::grid() const
{
    if (!isChosen())
        return std::nullopt;
    LabelGrid grid;
    grid.dpi = dpiCombo->currentData().toInt();
    return grid;
}

void LabelChoice::addTo(OutputRequest &request, const QString &dir, const QString &stamp) const
{
    const std::optional<LabelGrid> chosen = grid();
    if (!chosen)
        return;
    request.zpl = OutputName::stamped(dir, OutputNames::zplPattern, stamp);
    request.label = *chosen;
}

QStringList LabelChoice::commandLineArguments(const QString &stamp) const
{
    const std::optional<LabelGrid> chosen = grid();
    return chosen ? CliCommand::labelArguments(chosen->dpi, stamp) : QStringList();
}

void LabelChoice::retranslate()
{
    // The window's texts: the box sits in its form.
    const QString text = QCoreApplication::translate("Widget", "%1 dpi");
    for (int i = 0; i < dpiCombo->count(); ++i)
        dpiCombo->setItemText(i, text.arg(dpiCombo->itemData(i).toInt()));
}

void LabelChoice::applyEnabling()
{
    dpiCombo->setEnabled(box->isChecked());
}
