#include "outputnames.h"

#include <QFile>
#include <QMutexLocker>

namespace OutputNames {

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
}

QString safeFileName(const QString &name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe = name;
    for (QChar &c : safe) {
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return safe;
}

QString stem(const QString &markerName, const QString &stamp)
{
    return QStringLiteral("%1-%2").arg(safeFileName(markerName), stamp);
}

QString fill(const char *pattern, const QString &dir, const QString &stem)
{
    return QString::fromLatin1(pattern).arg(dir, stem);
}

} // namespace OutputNames

namespace {
// Far more than any directory holds of one stem; stops a runaway loop.
constexpr int maxSuffix = 100000;
}

OutputPathReserver::Reservation
OutputPathReserver::reserve(const char *pattern, const QString &dir, const QString &stem)
{
    QMutexLocker lock(&mutex);
    Reservation result;
    result.path = OutputNames::fill(pattern, dir, stem);
    for (int n = 1; n <= maxSuffix; ++n) {
        const QString candidate = n == 1
            ? result.path
            : OutputNames::fill(pattern, dir, QStringLiteral("%1-%2").arg(stem, QString::number(n)));
        if (handedOut.contains(candidate) || QFile::exists(candidate))
            continue;
        QFile file(candidate);
        // NewOnly fails if the file exists, atomically: nothing is truncated.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            handedOut.insert(candidate);
            result.path = candidate;
            return result;
        }
        if (QFile::exists(candidate))
            continue;  // created by someone else just now
        result.path = candidate;
        result.error = file.errorString();
        return result;
    }
    result.error = QStringLiteral("no free file name");
    return result;
}

void OutputPathReserver::discard(const QString &path)
{
    QFile::remove(path);
}
