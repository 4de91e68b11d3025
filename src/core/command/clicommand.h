// SPDX-License-Identifier: Apache-2.0
#ifndef CLICOMMAND_H
#define CLICOMMAND_H

#include <QString>
#include <QStringList>

#include "core/style/codeparam.h"
#include "core/values/codevalues.h"
#include "core/values/runrequest.h"

// The command line of qira-dmcode-cli that makes what the window would make
// from the same inputs: the mode with its inputs, the style, the outputs.
// Shown by the window; the tool reads the same options back.
namespace CliCommand {

inline const char *const program = "qira-dmcode-cli";

// The run as the tool's mode and its inputs; typed values and a CSV file as
// their modes take them (the code kind goes with the style). Values that
// would read as options follow a "--": give the mode's arguments to
// withOptions() so that options go before it.
QStringList runArguments(const RunRequest &request);

// The same, mode by mode.
QStringList valuesArguments(const QStringList &values);
QStringList csvArguments(const QString &path);
QStringList gridArguments(const StepGrid &grid, const QString &letters,
                          const GridRotation &rotation);
QStringList rackArguments(int start, int count, int step);
QStringList crossArguments(int centreX, int centreY, int distance, double angleDegrees,
                           const QString &letters);
QStringList obliqueArguments(const ObliqueLine &line, const QString &letters);

// "--kind ground|rack" after the style's code type, then "--set FIELD=VALUE"
// for every field that differs from that kind's defaults.
QStringList styleArguments(const CodeParam &style);

// The outputs the window's save boxes ask for, into `dir`, under the names
// a save of the window with `stamp` gives them (m_<stamp>.pdf, ...); then
// "--vector" where asked, and "--bleed MM" with the PDF where it has one.
QStringList outputArguments(const QString &dir, const QString &stamp, bool png, bool svg,
                            bool pdf, bool sheets, bool map, bool lif = false,
                            bool vector = false, double bleedMm = 0);
// The labels file for a label printer of `dpi` ("--zpl labels_<stamp>.zpl"),
// the resolution only where it is not the tool's 203.
QStringList labelArguments(int dpi, const QString &stamp);

// The mode's arguments with `options` added where the tool still reads
// options: before a "--", else at the end.
QStringList withOptions(const QStringList &modeArguments, const QStringList &options);

// A decimal as the tool reads it: shortest text that reads back the same.
QString number(double value);

// One argument as a POSIX shell reads it back unchanged: as it is when it
// holds only safe characters, else in single quotes.
QString quoted(const QString &argument);

// The tool beside the program in `dir` (the window's own directory), as an
// absolute path; its bare name, found on the PATH, where it is not there.
QString toolPath(const QString &dir);

// The program and the quoted arguments, joined by spaces: one line.
QString commandLine(const QStringList &arguments, const QString &programPath = QLatin1String(program));

} // namespace CliCommand

#endif // CLICOMMAND_H
