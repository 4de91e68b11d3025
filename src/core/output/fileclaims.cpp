#include "fileclaims.h"

#include "outputnames.h"
#include "stagedfile.h"
#include "writefailure.h"

#include <QMutexLocker>

namespace {

// Far more than any directory holds of one stem; stops a runaway loop.
constexpr int maxSuffix = 100000;
// Stems remembered; markers sharing a stem come close together (a grid
// column shares its first eight characters), so a few thousand will do.
constexpr int rememberedStems = 4096;

} // namespace

FileClaims::FileClaims(const QString &dir) : dir(dir), area(dir) {}

bool FileClaims::place(StagedFile &file, qint64 bytes, const char *pattern, const QString &stem,
                       QString *path, QString *error)
{
    *path = OutputNames::fill(pattern, dir, stem);
    if (!file.complete(bytes, error))
        return false;
    const QString key = QLatin1String(pattern) + QLatin1Char('\n') + stem;
    QMutexLocker lock(&mutex);
    if (nextSuffix.size() > rememberedStems)
        nextSuffix.clear();
    for (int n = nextSuffix.value(key, 1); n <= maxSuffix; ++n) {
        const QString candidate = n == 1
            ? OutputNames::fill(pattern, dir, stem)
            : OutputNames::fill(pattern, dir, QStringLiteral("%1-%2").arg(stem, QString::number(n)));
        switch (file.place(candidate, error)) {
        case StagedFile::Placed:
            nextSuffix.insert(key, n + 1);
            *path = candidate;
            return true;
        case StagedFile::NameTaken:
            continue;
        case StagedFile::Failed:
            *path = candidate;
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
    *path = OutputNames::fill(pattern, dir, stem);
    if (!isValid()) {
        if (error)
            *error = area.error();
        return false;
    }
    StagedFile file(area);
    if (!file.open(error))
        return false;
    if (!WriteFailure::writeAll(file.device(), data, error))
        return false;
    return place(file, data.size(), pattern, stem, path, error);
}
