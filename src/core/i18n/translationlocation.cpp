// SPDX-License-Identifier: Apache-2.0
#include "core/i18n/translationlocation.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString fileName = QStringLiteral("en_tr.qm");

} // namespace

QStringList TranslationLocation::candidates(const QString &applicationDir)
{
    const QDir dir(applicationDir);
    QStringList paths{QDir::cleanPath(dir.filePath(QStringLiteral("translator/") + fileName))};
#ifndef Q_OS_WIN
    // The build gives the data directory relative to the program directory
    // (../share/qira-dmcode/translator for the usual layout).
    paths << QDir::cleanPath(dir.filePath(QStringLiteral(QIRA_INSTALLED_TRANSLATOR_DIR "/") + fileName));
#endif
    return paths;
}

QString TranslationLocation::find(const QString &applicationDir)
{
    for (const QString &path : candidates(applicationDir)) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
