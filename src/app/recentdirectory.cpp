// SPDX-License-Identifier: Apache-2.0
#include "app/recentdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace RecentDirectory {

namespace {

// Named here rather than through the application object: an organisation set
// there would also move the window's printer profiles (AppConfigLocation).
// The default format is the system's (the registry on Windows).
QSettings openSettings()
{
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope,
                     QStringLiteral("qira-dmcode"), QStringLiteral("qira-dmcode"));
}

QString settingsKey(Purpose purpose)
{
    return QStringLiteral("directories/") + key(purpose);
}

// '/' separators and no "..", so a file written on one system reads on another.
QString portable(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

void store(Purpose purpose, const QString &directory)
{
    QSettings settings = openSettings();
    settings.setValue(settingsKey(purpose), portable(directory));
}

} // namespace

QString key(Purpose purpose)
{
    switch (purpose) {
    case Purpose::Save: return QStringLiteral("save");
    case Purpose::Csv: return QStringLiteral("csv");
    case Purpose::CsvTemplate: return QStringLiteral("csv-template");
    case Purpose::PrintCheckScans: return QStringLiteral("printcheck-scans");
    case Purpose::PrintCheckMap: return QStringLiteral("printcheck-map");
    case Purpose::PrintCheckReport: return QStringLiteral("printcheck-report");
    case Purpose::Calibration: return QStringLiteral("calibration");
    }
    return QString();
}

QString startDirectory(Purpose purpose)
{
    const QString remembered =
        openSettings().value(settingsKey(purpose)).toString();
    if (!remembered.isEmpty()) {
        // A folder removed since (or an unplugged drive): the nearest parent still there.
        QString path = portable(remembered);
        for (;;) {
            if (QFileInfo(path).isDir())
                return path;
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
    }
    return QDir::homePath();
}

void rememberFile(Purpose purpose, const QString &file)
{
    if (file.isEmpty())
        return;
    store(purpose, QFileInfo(QDir::fromNativeSeparators(file)).absolutePath());
}

void rememberFiles(Purpose purpose, const QStringList &files)
{
    if (!files.isEmpty())
        rememberFile(purpose, files.first());
}

void rememberDirectory(Purpose purpose, const QString &directory)
{
    if (directory.isEmpty())
        return;
    store(purpose, directory);
}

} // namespace RecentDirectory
