// SPDX-License-Identifier: Apache-2.0
#ifndef OUTPUTNAMES_H
#define OUTPUTNAMES_H

#include <QDateTime>
#include <QString>

// Names of the files a save writes into the chosen directory. One save
// has one stamp, for every file it writes.
namespace OutputNames {

// Path patterns; %1 is the directory, %2 the stem (or the PDF name). The
// double slash is part of the established file naming.
inline const char *const pngPattern = "%1//%2.png";
inline const char *const svgPattern = "%1//%2.svg";
inline const char *const pdfPattern = "%1//m_%2.pdf";
inline const char *const sheetsPattern = "%1//sheets_%2.pdf";
inline const char *const mapCsvPattern = "%1//map_%2.csv";
inline const char *const mapJsonPattern = "%1//map_%2.json";
inline const char *const planPattern = "%1//map_%2.svg";
inline const char *const overviewPattern = "%1//map_%2.png";
inline const char *const zplPattern = "%1//labels_%2.zpl";
inline const char *const lifPattern = "%1//lif_%2.json";

// "yyyy-MM-dd-hhmmss" of the given local time.
QString stamp(const QDateTime &when);
// The local time a stamp names (to the second); invalid for anything else.
QDateTime stampTime(const QString &stamp);

// Marker name with every character that would leave the directory or that
// file systems refuse (/ \ : * ? " < > | and control characters) made "_".
QString safeFileName(const QString &name);

// "%1-%2": the (sanitised) marker name and the stamp.
QString stem(const QString &markerName, const QString &stamp);

// The pattern filled with the directory and the stem in one pass, so that a
// '%' followed by digits in either cannot be taken for a placeholder.
QString fill(const char *pattern, const QString &dir, const QString &stem);

inline QString pngPath(const QString &dir, const QString &stem) { return fill(pngPattern, dir, stem); }
inline QString svgPath(const QString &dir, const QString &stem) { return fill(svgPattern, dir, stem); }
// The PDF's name is the stamp alone.
inline QString pdfPath(const QString &dir, const QString &stamp) { return fill(pdfPattern, dir, stamp); }

} // namespace OutputNames

#endif // OUTPUTNAMES_H
