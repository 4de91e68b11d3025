// SPDX-License-Identifier: Apache-2.0
#ifndef TEMPLATECSV_H
#define TEMPLATECSV_H

#include <QString>
#include <QStringList>

// Example values for the template files the operator can download.
QStringList groundTemplateCodes();   // grid codes: X, two letters, Y
QStringList rackTemplateCodes();     // plain rack numbers

// Writes one value per line, UTF-8 with a BOM and CRLF line ends, so the
// CSV reader gets the same values back on every platform and spreadsheet
// programs recognise the encoding. Values holding '"' or a line break cannot
// survive the reader and are refused (false, nothing written).
bool writeTemplateCsv(const QString &path, const QStringList &codes);

#endif // TEMPLATECSV_H
