// SPDX-License-Identifier: Apache-2.0
#ifndef SHEETCODE_H
#define SHEETCODE_H

#include <QByteArray>
#include <QString>

// The small DataMatrix in a print sheet's footer: which set the sheet is of
// and which page of it, "QS" + the set's id + "/" + the 1-based page
// ("QS1a2b3c4d/3"), so a scan of a loose sheet can be put to its map. The
// "QS" keeps it apart from any marker's value on a page. One symbol size for
// every page (18 x 18 holds an id and a page number of up to ten digits), so
// the code has the same place and size on every sheet.
namespace SheetCode {

constexpr int encodeFormat = 4;      // DmtxSymbol18x18
constexpr int modules = 18;
constexpr double moduleMm = 0.45;    // 8.1 mm across
constexpr double sideMm = modules * moduleMm;
constexpr double quietMm = 2.0;      // nothing else drawn this near it

// "QS1a2b3c4d/3".
QByteArray text(const QString &setId, int page);

// The set id and page of a footer code's bytes; false for anything else.
bool parse(const QByteArray &bytes, QString *setId, int *page);

} // namespace SheetCode

#endif // SHEETCODE_H
