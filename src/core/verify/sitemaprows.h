// SPDX-License-Identifier: Apache-2.0
#ifndef SITEMAPROWS_H
#define SITEMAPROWS_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/verify/expectedmarker.h"

// A site map file read back into the markers it lists: the CSV or the JSON
// that the save writes, or the same table as a spreadsheet program saves it
// again (columns in any order, others beside them, LF line ends).
namespace SiteMapRows {

// CSV (RFC 4180, a header row) or, when it starts with "{" (version 2: an
// object with "format" and "markers") or "[" (the bare array before), JSON. False
// with a translated reason that names the line or entry. `setIds` gets the
// distinct `set_id`s of the rows in the order they first come (none for a
// map without the column).
bool read(const QByteArray &file, QVector<ExpectedMarker> *markers, QString *reason,
          QStringList *setIds = nullptr);

// "14x14" (rows x columns, as the map writes it), "DmtxSymbol14x14" or the
// libdmtx number itself -> the DmtxSymbolSize number; -1 for no DataMatrix size.
int symbolSize(const QString &text);

} // namespace SiteMapRows

#endif // SITEMAPROWS_H
