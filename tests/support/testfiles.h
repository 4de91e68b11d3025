// SPDX-License-Identifier: Apache-2.0
#ifndef TESTFILES_H
#define TESTFILES_H

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "csvreader.h"

// Small file and process helpers shared by the test programs.

// A fixture under tests/data.
inline QString dataFile(const char *name)
{
    return QStringLiteral(QIRA_TEST_DATA_DIR "/") + QLatin1String(name);
}

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a site-map CSV without its byte-order mark and header.
inline QList<QStringList> mapRows(const QString &path)
{
    QString text = QString::fromUtf8(readFile(path));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    readRfc4180(text, &rows);
    if (!rows.isEmpty())
        rows.removeFirst();
    return rows;
}

// A program run to its end: exit code (-1 when it crashed) and all it printed.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
};

inline ProgramRun runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The grid-style value of marker i in the PDF tests' sets.
inline QString gridTestCode(int i)
{
    return QStringLiteral("%1AB%2").arg(i * 1000).arg(i % 7 * 1000);
}

#endif // TESTFILES_H
