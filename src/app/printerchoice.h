// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTERCHOICE_H
#define PRINTERCHOICE_H

#include <QObject>
#include <QString>

#include "core/output/printerprofile.h"

class QComboBox;

// The printer the PDFs are drawn for, beside the save boxes: "No
// calibration", the profiles stored for this user, then "Calibrate…",
// which asks the window to make one from a scan.
class PrinterChoice : public QObject
{
    Q_OBJECT

public:
    PrinterChoice(QComboBox *combo, QObject *parent);

    // The stored profiles again, selecting `name` when it is one of them.
    void refresh(const QString &name = QString());
    // The profile chosen, read from its file; none (uncalibrated) for "No
    // calibration", or when the file can no longer be read (with the reason).
    PrinterProfile current(QString *error) const;
    // The entries' texts in the operator's language.
    void retranslate();

signals:
    void calibrateRequested();

private:
    void chosen(int index);

    QComboBox *combo;
    int lastProfile = 0;   // the entry before "Calibrate…" was chosen
};

#endif // PRINTERCHOICE_H
