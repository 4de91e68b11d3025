// SPDX-License-Identifier: Apache-2.0
#ifndef FILECLAIMS_H
#define FILECLAIMS_H

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include "core/output/stagingarea.h"

class StagedFile;

// The one rule by which every output file gets its name in a directory: it
// is written whole under a temporary name of the directory's staging area,
// checked, and moved to pattern(dir, stem) without replacing anything; when
// that name is taken (by any entry, a dangling symbolic link too) the next
// free "-2", "-3", ... is taken. The search for a stem goes on where the
// last one stopped, since those names are ours by now. Two writers in one
// directory, in this process or another, never take the same name.
// Thread-safe.
class FileClaims
{
public:
    explicit FileClaims(const QString &dir);

    FileClaims(const FileClaims &) = delete;
    FileClaims &operator=(const FileClaims &) = delete;

    const QString &directory() const { return dir; }
    // False, with the reason, when the directory takes no files.
    bool isValid() const { return area.isValid(); }
    QString error() const { return area.error(); }
    const StagingArea &stagingArea() const { return area; }

    // Completes `file` (staged in this area, `bytes` written) and gives it the
    // first free name; true with its path, else false with the reason (and
    // the name it was meant to have in `path`).
    bool place(StagedFile &file, qint64 bytes, const char *pattern, const QString &stem,
               QString *path, QString *error);

    // Writes `data` whole as a new file the same way.
    bool write(const QByteArray &data, const char *pattern, const QString &stem, QString *path,
               QString *error);

    // For writers that name their files in order but write them on several
    // threads: the name place() would give now, promised to the caller
    // alone until it writes there with `reserved` set (or the file fails).
    QString reserve(const char *pattern, const QString &stem);
    bool write(const QByteArray &data, const QString &reserved, const char *pattern,
               const QString &stem, QString *path, QString *error);

private:
    QString candidate(const char *pattern, const QString &stem, int n) const;
    static QString stemKey(const char *pattern, const QString &stem);

    const QString dir;
    const StagingArea area;
    QMutex mutex;
    QHash<QString, int> nextSuffix;
    QSet<QString> promised;
};

#endif // FILECLAIMS_H
