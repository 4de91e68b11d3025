// SPDX-License-Identifier: Apache-2.0
#ifndef CLITEXT_H
#define CLITEXT_H

#include <QDir>
#include <QString>

class ProgressLine;

// How the tool's messages show paths and counts, and where they go.
namespace CliText {

// One message on stderr, after the program's name; a progress line that is
// drawn is wiped first so the message takes its place.
void message(const QString &text, ProgressLine *progress = nullptr);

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
