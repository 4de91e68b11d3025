// SPDX-License-Identifier: Apache-2.0
#ifndef RECENTDIRECTORY_H
#define RECENTDIRECTORY_H

#include <QString>
#include <QStringList>

// Where each of the window's file dialogs opens: the folder the operator last
// chose for the same purpose, kept in the user's settings across starts.
namespace RecentDirectory {

// One remembered folder each: scans for a check are rarely where the CSVs are.
enum class Purpose {
    Save,             // the markers' save directory
    Csv,              // a CSV of codes to read
    CsvTemplate,      // where a CSV template is saved
    PrintCheckScans,  // the scans a print check reads
    PrintCheckMap,    // the site map a check compares against when the set is empty
    PrintCheckReport, // where a print check's report is saved
    Calibration,      // the scans a printer is measured from
};

// The settings key of a purpose, in the "directories" group.
QString key(Purpose purpose);

// The folder to open the dialog in: the remembered one, or its nearest parent
// still there when it was removed, or the home directory.
QString startDirectory(Purpose purpose);

// Remember what the dialog returned; an empty choice (a cancelled dialog)
// changes nothing. A file is remembered by its folder, a directory as itself.
void rememberFile(Purpose purpose, const QString &file);
void rememberFiles(Purpose purpose, const QStringList &files);
void rememberDirectory(Purpose purpose, const QString &directory);

} // namespace RecentDirectory

#endif // RECENTDIRECTORY_H
