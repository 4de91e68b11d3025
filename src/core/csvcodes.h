#ifndef CSVCODES_H
#define CSVCODES_H

#include <QString>
#include <QStringList>

// Reads one code value per line from a CSV file and appends them to `codes`.
// Text mode, the text stream's default decoding (locale encoding unless a BOM
// says UTF-8 or UTF-16), every '"' removed, nothing else touched: no split at
// commas, no trimming, empty lines kept, no value after the final line end.
// False, with `codes` unchanged, when the file cannot be opened.
bool readCsvCodeValues(const QString &path, QStringList &codes);

#endif // CSVCODES_H
