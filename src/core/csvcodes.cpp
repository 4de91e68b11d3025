/*
 * Reads a text file line by line into the caller's list, dropping double quotes; values already in
 * the list stay in front.
 */
#include "csvcodes.h"

#include <QFile>
#include <QTextStream>

bool readCsvCodeValues(const QString &path, QStringList &codes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        QString line = stream.readLine();
        line.remove(QLatin1Char('"'));
        codes.append(line);
    }
    file.close();
    return true;
}
