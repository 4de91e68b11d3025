// SPDX-License-Identifier: Apache-2.0
#include "core/output/printerprofilefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace PrinterProfileFile {

namespace {

// A JSON string literal, quotes and escapes as QJsonDocument writes them.
QByteArray quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toUtf8();
}

} // namespace

bool isPlausibleScale(double scale)
{
    return std::isfinite(scale) && scale >= lowestScale && scale <= highestScale;
}

QByteArray toJson(const PrinterProfile &p)
{
    // By hand, so the fields stay in the order a reader expects them.
    return "{\n    \"name\": " + quoted(p.name) + ",\n    \"scale_x\": " + number(p.scaleX)
        + ",\n    \"scale_y\": " + number(p.scaleY) + ",\n    \"measured\": " + quoted(p.measured)
        + ",\n    \"source\": " + quoted(p.source) + "\n}\n";
}

bool fromJson(const QByteArray &json, PrinterProfile *profile, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        const QString why = doc.isNull() ? parseError.errorString()
                                         : QCoreApplication::translate("Widget", "不是 JSON 对象");
        *error = QCoreApplication::translate("Widget", "打印机配置文件已损坏：%1").arg(why);
        return false;
    }
    const QJsonObject o = doc.object();
    for (const char *field : {"name", "scale_x", "scale_y", "measured", "source"}) {
        if (!o.contains(QLatin1String(field))) {
            *error = QCoreApplication::translate("Widget", "打印机配置文件缺少字段 %1").arg(QLatin1String(field));
            return false;
        }
    }
    const auto invalid = [error](const char *field) {
        *error = QCoreApplication::translate("Widget", "打印机配置文件的字段 %1 无效").arg(QLatin1String(field));
        return false;
    };
    PrinterProfile p;
    for (const char *field : {"name", "measured", "source"})
        if (!o.value(QLatin1String(field)).isString())
            return invalid(field);
    p.name = o.value(QLatin1String("name")).toString().trimmed();
    p.measured = o.value(QLatin1String("measured")).toString();
    p.source = o.value(QLatin1String("source")).toString();
    if (p.name.isEmpty())
        return invalid("name");
    if (!QDateTime::fromString(p.measured, Qt::ISODate).isValid())
        return invalid("measured");
    for (const char *field : {"scale_x", "scale_y"}) {
        const QJsonValue v = o.value(QLatin1String(field));
        if (!v.isDouble())
            return invalid(field);
        if (!isPlausibleScale(v.toDouble())) {
            *error = QCoreApplication::translate("Widget", "打印机配置文件的缩放系数 %1 = %2 不合理（应在 %3 到 %4 之间）")
                         .arg(QLatin1String(field))
                         .arg(v.toDouble())
                         .arg(lowestScale)
                         .arg(highestScale);
            return false;
        }
    }
    p.scaleX = o.value(QLatin1String("scale_x")).toDouble();
    p.scaleY = o.value(QLatin1String("scale_y")).toDouble();
    *profile = p;
    return true;
}

bool read(const QString &path, PrinterProfile *profile, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("Widget", "无法读取打印机配置文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return fromJson(f.readAll(), profile, error);
}

bool write(const QString &path, const PrinterProfile &profile, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (profile.name.trimmed().isEmpty() || !isPlausibleScale(profile.scaleX)
        || !isPlausibleScale(profile.scaleY)) {
        *error = QCoreApplication::translate("Widget", "打印机配置文件 %1 未写入：名称为空或缩放系数不合理").arg(shown);
        return false;
    }
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        // Only the same printer's profile is updated; any other file is kept.
        PrinterProfile old;
        QString ignored;
        if (!existing.isFile() || !read(path, &old, &ignored) || old.name != profile.name.trimmed()) {
            *error = QCoreApplication::translate(
                    "Widget", "%1 已存在，且不是打印机配置文件“%2”：未覆盖").arg(shown, profile.name);
            return false;
        }
    }
    if (!existing.absoluteDir().exists() && !QDir().mkpath(existing.absolutePath())) {
        *error = QCoreApplication::translate(
                "Widget", "无法写入打印机配置文件 %1：%2")
                    .arg(shown, QCoreApplication::translate("Widget", "无法创建目录"));
        return false;
    }
    PrinterProfile written = profile;
    written.name = profile.name.trimmed();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toJson(written)) < 0 || !f.commit()) {
        *error = QCoreApplication::translate("Widget", "无法写入打印机配置文件 %1：%2").arg(shown, f.errorString());
        return false;
    }
    return true;
}

QString directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/printers");
}

QString fileFor(const QString &dir, const QString &name)
{
    // A name any file system takes: no separators, no characters Windows refuses.
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    QString base = name.trimmed();
    for (QChar &c : base)
        if (unsafe.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("printer");
    return dir + QLatin1Char('/') + base + QStringLiteral(".json");
}

QVector<Stored> stored(const QString &dir, QStringList *skipped)
{
    const QDir d(dir.isEmpty() ? directory() : dir);
    QVector<Stored> found;
    const QFileInfoList files = d.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        Stored s;
        s.file = file.absoluteFilePath();
        QString error;
        if (read(s.file, &s.profile, &error))
            found.append(s);
        else if (skipped)
            skipped->append(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(s.file), error));
    }
    std::stable_sort(found.begin(), found.end(), [](const Stored &a, const Stored &b) {
        return QString::compare(a.profile.name, b.profile.name, Qt::CaseInsensitive) < 0;
    });
    return found;
}

} // namespace PrinterProfileFile
