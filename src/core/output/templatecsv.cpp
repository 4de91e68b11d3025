// SPDX-License-Identifier: Apache-2.0
#include "core/output/templatecsv.h"

#include <QByteArray>
#include <QSaveFile>

QStringList groundTemplateCodes()
{
    return {QStringLiteral("0AB0"),    QStringLiteral("1000AB0"),
            QStringLiteral("2000AB0"), QStringLiteral("0AB1000"),
            QStringLiteral("1000AB1000"), QStringLiteral("2000AB1000")};
}

QStringList rackTemplateCodes()
{
    return {QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102"),
            QStringLiteral("103"), QStringLiteral("104")};
}

bool writeTemplateCsv(const QString &path, const QStringList &codes)
{
    QByteArray data("\xEF\xBB\xBF");
    for (const QString &code : codes) {
        if (code.contains(QLatin1Char('"')) || code.contains(QLatin1Char('\n'))
            || code.contains(QLatin1Char('\r')))
            return false;
        data += code.toUtf8();
        data += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}
