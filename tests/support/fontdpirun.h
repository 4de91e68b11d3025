// SPDX-License-Identifier: Apache-2.0
#ifndef FONTDPIRUN_H
#define FONTDPIRUN_H

#include <QCoreApplication>
#include <QProcess>

// One test function of this program run again in a child process at a text
// scale (QT_FONT_DPI, read only as Qt starts): what the child printed, and
// whether it ended normally with exit code 0.
struct FontDpiRun
{
    bool passed = false;
    QByteArray said;
};

inline FontDpiRun runAtFontDpi(int dpi, const QString &testFunction)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {testFunction});
    FontDpiRun run;
    if (!child.waitForFinished(120000))
        return run;
    run.said = child.readAll();
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return run;
}

#endif // FONTDPIRUN_H
