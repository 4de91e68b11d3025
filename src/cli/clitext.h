#ifndef CLITEXT_H
#define CLITEXT_H

#include <QDir>
#include <QString>

// How the tool's messages show paths and counts.
namespace CliText {

// A path as the system writes it, without the doubled separators of the
// file name patterns ("site//a.png" shows as "site/a.png").
inline QString path(const QString &p)
{
    return QDir::toNativeSeparators(QDir::cleanPath(p));
}

// "1 value", "2 values".
inline QString count(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace CliText

#endif // CLITEXT_H
