// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKSAVE_H
#define PRINTCHECKSAVE_H

#include <QString>
#include <QVector>

#include "core/verify/printcheckresult.h"
#include "core/output/savereport.h"
#include "core/verify/scanpages.h"

struct WorkProgress;

// A print check's findings saved into a directory: the report as
// "print-check_<stamp>.json", then every page that was read, annotated, as
// PrintCheckFiles::annotatedName() names it. Each page is read again from
// its file, one at a time; no file is replaced (a taken name gets -2, -3,
// ...). A failure does not stop the files after it.
namespace PrintCheckSave {

inline const char *const reportPattern = "%1/%2.json";
inline const char *const annotatedPattern = "%1/%2.png";

QString reportStem(const QString &stamp);

// `pages` are the report's images' pages, in its order. `progress` counts
// the files done (one more than the pages) and is asked between pages
// whether to stop.
SaveReport save(const PrintCheckReport &report, const QVector<ScanPages::Page> &pages,
                const QString &dir, const QString &stamp, WorkProgress *progress = nullptr);

} // namespace PrintCheckSave

#endif // PRINTCHECKSAVE_H
