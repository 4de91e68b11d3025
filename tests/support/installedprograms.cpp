// SPDX-License-Identifier: Apache-2.0
#include "installedprograms.h"

#include <QProcess>

ToolRun runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted() || !p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        r.err = p.errorString();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList helpOptions(const QString &help)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z0-9-]*"));
    QStringList options;
    auto it = option.globalMatch(help);
    while (it.hasNext()) {
        const QString name = it.next().captured();
        if (!options.contains(name))
            options << name;
    }
    return options;
}

QStringList helpModes(const QString &help)
{
    static const QRegularExpression modeLine(QStringLiteral("^  ([a-z]+)\\b"));
    QStringList modes;
    bool inModes = false;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("Modes:")) {
            inModes = true;
        } else if (inModes && line.trimmed().isEmpty()) {
            break;
        } else if (inModes) {
            const QRegularExpressionMatch m = modeLine.match(line);
            if (m.hasMatch())
                modes << m.captured(1);
        }
    }
    return modes;
}

QString manSection(const QString &page, const QString &heading)
{
    static const QRegularExpression headingLine(QStringLiteral("^[A-Z][A-Z ]*$"));
    QStringList lines;
    bool inside = false;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        if (headingLine.match(line).hasMatch()) {
            if (inside)
                break;
            inside = line == heading;
        } else if (inside) {
            lines << line;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool hasEntryFor(const QString &text, const QString &word)
{
    const QRegularExpression entry(QStringLiteral("^\\s+%1(?![\\w-])")
                                       .arg(QRegularExpression::escape(word)),
                                   QRegularExpression::MultilineOption);
    return entry.match(text).hasMatch();
}
