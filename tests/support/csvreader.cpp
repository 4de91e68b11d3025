// SPDX-License-Identifier: Apache-2.0
#include "csvreader.h"

bool readRfc4180(const QString &text, QList<QStringList> *records, int *errorAt)
{
    records->clear();
    QStringList record;
    QString field;
    int i = 0;
    const int n = text.size();
    const auto failAt = [errorAt](int at) {
        if (errorAt)
            *errorAt = at;
        return false;
    };
    while (i < n) {
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return failAt(i);   // unterminated quoted field
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')
                   && text.at(i) != QLatin1Char('\n')) {
                if (text.at(i) == QLatin1Char('"'))
                    return failAt(i);   // a quote inside an unquoted field
                field += text.at(i++);
            }
        }
        record.append(field);
        field.clear();
        if (i >= n)
            return failAt(i);           // the last record needs its CR LF too
        if (text.at(i) == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (text.midRef(i, 2) != QLatin1String("\r\n"))
            return failAt(i);           // bare CR or LF
        i += 2;
        records->append(record);
        record.clear();
    }
    return true;
}
