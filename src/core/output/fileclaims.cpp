// SPDX-License-Identifier: Apache-2.0
#include "core/output/fileclaims.h"

#include "core/output/outputnames.h"
#include "core/output/stagedfile.h"
#include "core/output/writefailure.h"

#include <QMutexLocker>

namespace {

// Far more than any directory holds of one stem; stops a runaway loop.
constexpr int maxSuffix = 100000;
// Stems remembered; markers sharing a stem come close together (a grid
// column shares its first eight characters), so a few thousand will do.
constexpr int rememberedStems = 4096;

} // namespace

FileClaims::FileClaims(const QString &dir) : dir(dir), area(dir) {}

QString FileClaims::candidate(const char *pattern, const QString &stem, int n) const
{
    return n == 1 ? OutputNames::fill(pattern, dir, stem)
                  : OutputNames::fill(pattern, dir, QStringLiteral("%1-%2").arg(stem, QString::number(n)));
}

QString FileClaims::stemKey(const char *pattern, const QString &stem)
{
    return QLatin1String(pattern) + QLatin1Char('\n') + stem;
}

QString FileClaims::reserve(const char *pattern, const QString &stem)
{
    const QString k = stemKey(pattern, stem);
    QMutexLocker lock(&mutex);
    if (nextSuffix.size() > rememberedStems)
        nextSuffix.clear();
    for (int n = nextSuffix.value(k, 1); n <= maxSuffix; ++n) {
        const QString path = candidate(pattern, stem, n);
        if (promised.contains(path))
            continue;
        // Promised before the look, so nobody else takes it meanwhile; the
        // look itself waits while writers name their files in the directory,
        // and they must not wait for the lock all that time.
        promised.insert(path);
        lock.unlock();
        const bool taken = StagedFile::isTaken(path);
        lock.relock();
        if (taken) {
            promised.remove(path);
            continue;
        }
        nextSuffix.insert(k, n + 1);
        return path;
    }
    return QString();
}

bool FileClaims::place(StagedFile &file, qint64 bytes, const char *pattern, const QString &stem,
                       QString *path, QString *error)
{
    *path = OutputNames::fill(pattern, dir, stem);
    if (!file.complete(bytes, error))
        return false;
    const QString k = stemKey(pattern, stem);
    QMutexLocker lock(&mutex);
    if (nextSuffix.size() > rememberedStems)
        nextSuffix.clear();
    for (int n = nextSuffix.value(k, 1); n <= maxSuffix; ++n) {
        const QString next = candidate(pattern, stem, n);
        if (promised.contains(next))
            continue;
        switch (file.place(next, error)) {
        case StagedFile::Placed:
            nextSuffix.insert(k, n + 1);
            *path = next;
            return true;
        case StagedFile::NameTaken:
            continue;
        case StagedFile::Failed:
            *path = next;
            return false;
        }
    }
    if (error)
        *error = WriteFailure::text(WriteFailure::NoFreeName);
    return false;
}

bool FileClaims::write(const QByteArray &data, const char *pattern, const QString &stem,
                       QString *path, QString *error)
{
    return write(data, QString(), pattern, stem, path, error);
}

bool FileClaims::write(const QByteArray &data, const QString &reserved, const char *pattern,
                       const QString &stem, QString *path, QString *error)
{
    // Whatever becomes of the file, the promise ends with this call.
    struct Release
    {
        FileClaims *claims;
        const QString &name;
        ~Release()
        {
            if (name.isEmpty())
                return;
            QMutexLocker lock(&claims->mutex);
            claims->promised.remove(name);
        }
    } release{this, reserved};
    *path = reserved.isEmpty() ? OutputNames::fill(pattern, dir, stem) : reserved;
    if (!isValid()) {
        if (error)
            *error = area.error();
        return false;
    }
    StagedFile file(area, &data);
    if (!file.open(error))
        return false;
    if (!WriteFailure::writeAll(file.device(), data, error))
        return false;
    if (!reserved.isEmpty()) {
        // The name is ours in this process; another program may still have
        // taken it meanwhile, and then the search goes on as always.
        if (!file.complete(data.size(), error))
            return false;
        switch (file.place(reserved, error)) {
        case StagedFile::Placed:
            return true;
        case StagedFile::Failed:
            return false;
        case StagedFile::NameTaken:
            break;
        }
    }
    return place(file, data.size(), pattern, stem, path, error);
}
