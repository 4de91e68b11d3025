#ifndef FILECHECKS_H
#define FILECHECKS_H

#include <QFileInfo>
#include <QString>

// Small checks shared by the file writers.
namespace FileChecks {

// A writer's result is only trusted when the file really is there with content.
inline bool nonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

// Stores the reason where the caller asked for one; always false.
inline bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace FileChecks

#endif // FILECHECKS_H
