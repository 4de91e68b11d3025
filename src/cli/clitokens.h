// SPDX-License-Identifier: Apache-2.0
#ifndef CLITOKENS_H
#define CLITOKENS_H

#include <QString>
#include <QStringList>

#include "cli/cliarguments.h"

// The pieces a command line is read from: options and their values, the
// numbers, pairs and triples they hold. Each refuses what it cannot read by
// throwing a Failure with the message naming the option.
namespace CliTokens {

struct Failure
{
    QString message;
};

[[noreturn]] void fail(const QString &message);

int toInt(const QString &option, const QString &text, const QString &what);
double toAngle(const QString &option, const QString &text);
void triple(const QString &option, const QString &text, int &start, int &count, int &step);
void pointPair(const QString &option, const QString &text, int &x, int &y);

// One option as given: its name, and its value where it takes one.
struct Token
{
    QString name;
    QString value;
};

// A finite number from `low` (excluded unless `lowIncluded`) to `high`.
double toNumber(const Token &t, const QString &text, double low, bool lowIncluded, double high,
                const QString &refusal);

// The file of an output option, inside the output directory unless absolute.
QString fileInOut(const Token &t);

QString modeName(CliOptions::Mode mode);

} // namespace CliTokens

#endif // CLITOKENS_H
