// SPDX-License-Identifier: Apache-2.0
#ifndef INSTALLEDPROGRAMS_H
#define INSTALLEDPROGRAMS_H

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Running the installed programs and tools, and reading what the programs'
// --help says, for the install and package tests.

struct ToolRun
{
    int status = -1;   // -1: not started, crashed or hung
    QString out;
    QString err;
};

ToolRun runTool(const QString &program, const QStringList &args,
                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// Every long option a --help text names ("--pdf", "--print-style"), once each,
// in the order they first appear.
QStringList helpOptions(const QString &help);

// The first word of each line of the "Modes:" section of a --help text.
QStringList helpModes(const QString &help);

// The part of a rendered manual page under `heading` (a line of its own at
// the left margin), up to the next such heading.
QString manSection(const QString &page, const QString &heading);

// Whether a line of `text` starts, after blanks, with `word` as a whole word
// (as a manual page's entry for an option or a mode does).
bool hasEntryFor(const QString &text, const QString &word);

#endif // INSTALLEDPROGRAMS_H
