// SPDX-License-Identifier: Apache-2.0
#include "app/printerchoice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/output/printerprofilefile.h"

namespace {

// The entries' data: a profile's file, or one of these.
const QString noCalibration = QStringLiteral(":none");
const QString calibrate = QStringLiteral(":calibrate");

} // namespace

PrinterChoice::PrinterChoice(QComboBox *combo, QObject *parent) : QObject(parent), combo(combo)
{
    refresh();
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &PrinterChoice::chosen);
}

void PrinterChoice::refresh(const QString &name)
{
    const QString keep = name.isEmpty() ? combo->currentText() : name;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(tr("不校准"), noCalibration);
    for (const PrinterProfileFile::Stored &s : PrinterProfileFile::stored())
        combo->addItem(s.profile.name, s.file);
    combo->addItem(tr("校准…"), calibrate);
    const int found = combo->findText(keep);
    lastProfile = found > 0 && found < combo->count() - 1 ? found : 0;
    combo->setCurrentIndex(lastProfile);
}

void PrinterChoice::retranslate()
{
    combo->setItemText(0, tr("不校准"));
    combo->setItemText(combo->count() - 1, tr("校准…"));
}

PrinterProfile PrinterChoice::current(QString *error) const
{
    const QString file = combo->currentData().toString();
    PrinterProfile profile;
    if (file == noCalibration || file == calibrate)
        return profile;
    if (!PrinterProfileFile::read(file, &profile, error))
        return PrinterProfile();
    return profile;
}

void PrinterChoice::chosen(int index)
{
    if (combo->itemData(index).toString() != calibrate) {
        lastProfile = index;
        return;
    }
    // The choice stays what it was until a new profile exists.
    combo->setCurrentIndex(lastProfile);
    emit calibrateRequested();
}
