/*
 * Links placements to the files of an image save and writes the site map beside them.
 * attachSavedFiles fills the file, page and sheet fields of the placements; save renders them as
 * CSV, JSON and SVG and passes each result to writeNew, which looks for a free name. Attaching
 * must come before saving, or the map files lack those fields.
 */
#include "sitemapsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include "outputnames.h"
#include "stagedfile.h"
#include "stagingarea.h"
#include "writefailure.h"
#include "sheetpdf.h"
#include "siteplan.h"
#include "sitemaptable.h"

namespace SiteMapSave {

namespace {

// Far more than any directory holds of one stamp; stops a runaway loop.
constexpr int maxSuffix = 100000;

// The sanitised marker name in a stem "<name>-yyyy-MM-dd-hhmmss[-N]".
QString markerNameOfFile(const QString &path)
{
    // The first group is greedy, so a marker name that itself ends in a stamp keeps it and only
    // the last stamp is cut off. A stem without a stamp gives an empty name.
    static const QRegularExpression stem(
        QStringLiteral("\\A(.*)-\\d{4}-\\d{2}-\\d{2}-\\d{6}(?:-\\d+)?\\z"));
    const QRegularExpressionMatch m = stem.match(QFileInfo(path).completeBaseName());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The files of one extension handed to the markers of each name in order.
void attachKind(MarkerPlacements &placements, const QStringList &markerNames,
                const QStringList &writtenPaths, const QString &suffix,
                QString MarkerPlacement::*field)
{
    QHash<QString, QStringList> filesOf;
    for (const QString &path : writtenPaths) {
        if (path.endsWith(suffix))
            filesOf[markerNameOfFile(path)].append(QFileInfo(path).fileName());
    }
    QHash<QString, QVector<int>> markersOf;
    // Different marker names that sanitise to the same text share one group, as their files do. An
    // index past the end of markerNames counts as an empty name.
    for (int i = 0; i < placements.size(); ++i)
        markersOf[OutputNames::safeFileName(markerNames.value(i))].append(i);
    for (auto it = markersOf.cbegin(); it != markersOf.cend(); ++it) {
        // A name without files yields an empty list, so its markers fail the size check too. With
        // equal sizes, the k-th file goes to the k-th marker, which relies on the paths being in
        // set order.
        const QStringList files = filesOf.value(it.key());
        if (files.size() != it.value().size())
            continue;   // one of them failed or was cancelled: not known which
        for (int k = 0; k < files.size(); ++k)
            placements[it.value().at(k)].*field = files.at(k);
    }
}

} // namespace

void attachSavedFiles(MarkerPlacements &placements, const QStringList &markerNames,
                      const QStringList &writtenPaths, bool png, bool svg, bool pdfWritten,
                      bool sheetsWritten)
{
    // Detached once, then written in place.
    MarkerPlacement *all = placements.data();
    for (int i = 0; i < placements.size(); ++i) {
        MarkerPlacement &p = all[i];
        // Cleared first, so that names from an earlier save do not survive when a kind is not
        // saved or cannot be matched.
        p.pngFile.clear();
        p.svgFile.clear();
        p.pdfPage = pdfWritten ? std::optional<int>(i + 1) : std::nullopt;
        const SheetPdf::Cell at = SheetPdf::cellOf(i);
        p.sheet = sheetsWritten ? std::optional<int>(at.sheet) : std::nullopt;
        p.cell = sheetsWritten ? std::optional<int>(at.cell) : std::nullopt;
    }
    if (png)
        attachKind(placements, markerNames, writtenPaths, QStringLiteral(".png"),
                   &MarkerPlacement::pngFile);
    if (svg)
        attachKind(placements, markerNames, writtenPaths, QStringLiteral(".svg"),
                   &MarkerPlacement::svgFile);
}

QString writeNew(const char *pattern, const QString &dir, const QString &stem,
                 const QByteArray &data, QString *error)
{
    // Written whole under a temporary name of the save, then moved to the
    // first free name; the move never replaces a file.
    const StagingArea area(dir);
    for (int n = 1; n <= maxSuffix; ++n) {
        const QString candidate = n == 1
            ? OutputNames::fill(pattern, dir, stem)
            : OutputNames::fill(pattern, dir, QStringLiteral("%1-%2").arg(stem).arg(n));
        // Spares staging the data for a name already in use. The name can still be taken before
        // the move, which the NameTaken case handles by going on to the next number.
        if (QFile::exists(candidate))
            continue;
        StagedFile file(area);
        switch (file.writeAll(data, candidate, error)) {
        case StagedFile::Placed:
            return candidate;
        case StagedFile::NameTaken:
            continue;
        // Only a taken name leads to another attempt; any other failure ends the search.
        case StagedFile::Failed:
            return QString();
        }
    }
    if (error)
        *error = WriteFailure::text(WriteFailure::NoFreeName);
    return QString();
}

SaveReport save(const QString &dir, const MarkerPlacements &placements, const QDateTime &when)
{
    // All three files share this stamp, but each finds its own suffix, so a "-2" table can stand
    // beside an unsuffixed plan.
    const QString stem = OutputNames::stamp(when);
    SaveReport report;
    const struct
    {
        const char *pattern;
        QByteArray data;
    } files[] = {{csvPattern, SiteMapTable::csv(placements)},
                 {jsonPattern, SiteMapTable::json(placements)},
                 {svgPattern, SitePlan::svg(placements)}};
    // A failure does not stop the remaining files. It is reported under the unsuffixed name, since
    // writeNew returns no path then.
    for (const auto &f : files) {
        QString error;
        const QString path = writeNew(f.pattern, dir, stem, f.data, &error);
        if (path.isEmpty())
            report.addFailure(OutputNames::fill(f.pattern, dir, stem), error);
        else
            report.addWritten(path);
    }
    return report;
}

} // namespace SiteMapSave
