#ifndef SITEMAPSAVE_H
#define SITEMAPSAVE_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "savereport.h"
#include "placement.h"

// Saving the site map beside the markers: map_<stamp>.csv, .json and the
// plan .svg. Each file is written completely under a hidden temporary name
// in the same directory and then moved to its name by a rename that never
// replaces a file; a taken name is tried again with "-2", "-3", ... like the
// other outputs.
namespace SiteMapSave {

inline const char *const csvPattern = "%1//map_%2.csv";
inline const char *const jsonPattern = "%1//map_%2.json";
inline const char *const svgPattern = "%1//map_%2.svg";

// Puts each marker's PNG and SVG file names (without the directory) from the
// written paths of an image save (set order, PNG before SVG) into the
// placements, matched by the marker name the file stem carries. A name whose
// markers did not all get their file leaves those markers' field empty rather
// than guess which one failed. Pages are index + 1 when `pdfWritten`; sheet
// and cell those of the print sheets (see SheetPdf) when `sheetsWritten`.
void attachSavedFiles(MarkerPlacements &placements, const QStringList &markerNames,
                      const QStringList &writtenPaths, bool png, bool svg, bool pdfWritten,
                      bool sheetsWritten = false);

// Writes `data` to pattern(dir, stem) or the first free "-N" name after it.
// Returns the final path, or an empty string with `error` set.
QString writeNew(const char *pattern, const QString &dir, const QString &stem,
                 const QByteArray &data, QString *error);

// The three map files of the placements, stamped with `when`; the report
// lists what was written and what failed, in CSV, JSON, SVG order.
SaveReport save(const QString &dir, const MarkerPlacements &placements, const QDateTime &when);

} // namespace SiteMapSave

#endif // SITEMAPSAVE_H
