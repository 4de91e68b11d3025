#include "outputnames.h"

#include <algorithm>

#include "writefailure.h"

#include <QFileInfo>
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
OutputPathReserver::reserve(const char *pattern, const QString &dir, const QString &stem,
                            int firstSuffix)
{
    QMutexLocker lock(&mutex);
    Reservation result;
    result.path = OutputNames::fill(pattern, dir, stem);
    for (int n = std::max(1, firstSuffix); n <= maxSuffix; ++n) {
        const QString candidate = n == 1
            ? result.path
            : OutputNames::fill(pattern, dir, QStringLiteral("%1-%2").arg(stem, QString::number(n)));
        if (handedOut.contains(candidate) || QFileInfo::exists(candidate))
            continue;
        handedOut.insert(candidate);
        result.path = candidate;
        result.suffix = n;
        return result;
    }
    result.error = WriteFailure::text(WriteFailure::NoFreeName);
    return result;
}

void OutputPathReserver::release(const QString &path)
{
    QMutexLocker lock(&mutex);
    handedOut.remove(path);
}
