// SPDX-License-Identifier: Apache-2.0
#include "core/output/outputnames.h"


namespace OutputNames {

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
}

QDateTime stampTime(const QString &stamp)
{
    return QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd-hhmmss"));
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
