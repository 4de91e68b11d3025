// SPDX-License-Identifier: Apache-2.0
#ifndef CSVREADER_H
#define CSVREADER_H

#include <QList>
#include <QString>
#include <QStringList>

// A strict RFC 4180 reader for checking written tables: quoted fields with
// doubled quotes, CR LF between records. Returns false (with the offset
// where it stopped) on anything the format does not allow.
bool readRfc4180(const QString &text, QList<QStringList> *records, int *errorAt = nullptr);

#endif // CSVREADER_H
