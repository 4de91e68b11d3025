// SPDX-License-Identifier: Apache-2.0
#ifndef CSVREFUSAL_H
#define CSVREFUSAL_H

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include "core/values/csvcodes.h"

// Why a CSV file gave no marker, in the operator's words: the window's
// warning and the command line's message say the same (translated in the
// window's context).
class CsvRefusal
{
    Q_DECLARE_TR_FUNCTIONS(Widget)

public:
    // Empty for a file that was read (or a read that was cancelled).
    static QString reason(const CsvCodeReader::Result &result, const QLocale &locale = QLocale());
    // Whether the refusal is of a file that could not be opened or read to
    // its end, rather than of what it holds.
    static bool couldNotRead(const CsvCodeReader::Result &result);
};

#endif // CSVREFUSAL_H
