// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTERPROFILEFILE_H
#define PRINTERPROFILEFILE_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/output/printerprofile.h"

// A printer profile on disk: {"name": "...", "scale_x": 0.996, "scale_y":
// 1.002, "measured": "<ISO date>", "source": "<scan file>"}. Reasons are in
// the operator's language.
namespace PrinterProfileFile {

// Scale factors a working printer can have; anything further off is a
// wrong scan or a damaged file, not a printer.
constexpr double lowestScale = 0.8;
constexpr double highestScale = 1.2;
bool isPlausibleScale(double scale);

QByteArray toJson(const PrinterProfile &profile);
// False with the reason for text that is no profile: not JSON, a field
// missing or of the wrong kind, no name, an unreadable date, absurd factors.
bool fromJson(const QByteArray &json, PrinterProfile *profile, QString *error);

bool read(const QString &path, PrinterProfile *profile, QString *error);

// Writes `profile` to `path` in one step (the old file stays whole until the
// new one is complete). An existing file is replaced only when it is this
// profile (the same name) being updated; anything else there is refused.
bool write(const QString &path, const PrinterProfile &profile, QString *error);

// Where the profiles of this user live: <config>/printers.
QString directory();
// The file a profile of `name` is stored under in `dir`.
QString fileFor(const QString &dir, const QString &name);

struct Stored
{
    QString file;
    PrinterProfile profile;
};

// Every profile stored in `dir` (default: directory()), by name (case aside); files that
// are no profile are left out, their reasons in `skipped`.
QVector<Stored> stored(const QString &dir = QString(), QStringList *skipped = nullptr);

} // namespace PrinterProfileFile

#endif // PRINTERPROFILEFILE_H
