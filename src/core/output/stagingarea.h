// SPDX-License-Identifier: Apache-2.0
#ifndef STAGINGAREA_H
#define STAGINGAREA_H

#include <QLockFile>
#include <QString>

#include <memory>

// Where a save's files are written before they get their names: temporary
// files in the target directory itself (so the final move is a rename on the
// same file system), named "qira-save-<session>-XXXXXX.tmp". The session is
// held by a lock file "qira-save-<session>.lock" for as long as the area
// lives, so a later save can tell leftovers of a save that was killed (its
// lock is stale) from the files of one still running, and removes only the
// former. Nothing else in the directory is ever touched.
class StagingArea
{
public:
    explicit StagingArea(const QString &dir);
    ~StagingArea();
    StagingArea(const StagingArea &) = delete;
    StagingArea &operator=(const StagingArea &) = delete;

    // False when the directory takes no files (missing, read-only, full);
    // then error() says why, in the system's words where it gave any.
    bool isValid() const { return lock != nullptr; }
    QString error() const { return failure; }
    const QString &directory() const { return dir; }

    // Template for QTemporaryFile; safe to read from any thread.
    QString fileTemplate() const { return pattern; }

    // Leftovers of sessions that no longer run: their temporary files and
    // lock files. Returns how many files were removed.
    static int removeLeftovers(const QString &dir, const QString &ownSession = QString());

private:
    std::unique_ptr<QLockFile> lock;
    QString dir;
    QString failure;
    QString session;
    QString pattern;
};

#endif // STAGINGAREA_H
