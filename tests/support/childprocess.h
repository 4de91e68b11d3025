// SPDX-License-Identifier: Apache-2.0
#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A program run to its end: exit status (-1 when it crashed or hung for five
// minutes) and what it wrote.
struct ChildOutcome
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline ChildOutcome runToEnd(const QString &program, const QStringList &args, const QString &dir = QString())
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    ChildOutcome o;
    if (!p.waitForFinished(300000))
        return o;
    o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = p.readAllStandardOutput();
    o.err = p.readAllStandardError();
    return o;
}

#endif // CHILDPROCESS_H
