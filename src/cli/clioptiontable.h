// SPDX-License-Identifier: Apache-2.0
#ifndef CLIOPTIONTABLE_H
#define CLIOPTIONTABLE_H

#include <QString>
#include <QStringList>
#include <QVector>

#include "cli/cliarguments.h"
#include "cli/clitokens.h"

// The tool's options, each once: what the reading walks the arguments with,
// what --help lists, and what the manual page, the bash completion and the
// window's command line are checked against (tst_cliarguments, tst_installtree).
namespace CliOptionTable {

// The modes that take an option, one bit each.
using Modes = unsigned;
constexpr Modes modeBit(CliOptions::Mode m) { return 1u << unsigned(m); }
constexpr Modes making = modeBit(CliOptions::Mode::Values) | modeBit(CliOptions::Mode::Csv)
    | modeBit(CliOptions::Mode::Grid) | modeBit(CliOptions::Mode::Rack)
    | modeBit(CliOptions::Mode::Cross) | modeBit(CliOptions::Mode::Oblique);
constexpr Modes verify = modeBit(CliOptions::Mode::Verify);
constexpr Modes calibrate = modeBit(CliOptions::Mode::Calibrate);
constexpr Modes every = making | verify | calibrate;

// The parts of --help that list options; the modes' own options appear in
// the modes' synopsis instead.
enum class Section { Synopsis, Style, Output, Verify, Calibrate, Run };

struct Reading;

struct Option
{
    const char *name;        // "--pdf"
    const char *alias;       // another spelling ("-h", "--centre"), or nullptr
    const char *valueName;   // "FILE"; nullptr: takes no value
    Modes modes;
    // "MODE does not take ..." names it so (several options refused as one);
    // nullptr: by its name.
    const char *refusedAs;
    Section section;
    // Its lines in --help after the name column, "\n" between them; nullptr:
    // on the line of the option before it.
    const char *help;
    // Listed once more, in another section, with these lines.
    Section alsoIn;
    const char *alsoHelp;
    // Reads and checks the value (or the switch) into the reading; a bad one
    // throws the option's refusal.
    void (*read)(Reading &, const CliTokens::Token &);
    // An empty value leaves the default, as if the option were not given.
    bool emptyIsAbsent;
};

// The reading of one command line: the options so far and what the checks
// after the last argument need.
struct Reading
{
    CliOptions o;
    QString kind;                 // --kind as given
    QString styleFile;
    QStringList sets;             // --set FIELD=VALUE in order
    QString pivotText;
    // --map is an output of the making modes (a CSV and a JSON one at most)
    // and an input of verify, whose mode may come after it.
    QVector<CliTokens::Token> maps;
    QVector<const Option *> given;   // in the order given, once each

    bool has(const char *name) const;
};

// In the order --help lists them within each section.
const QVector<Option> &options();
// By name or alias; nullptr for none.
const Option *find(const QString &name);
bool takes(const Option &option, CliOptions::Mode mode);
// The option with its value name, as the refusals write it ("--x START:COUNT:STEP").
QString withValue(const char *name);

// The option at args[i] and its value, from "--name=value" or the next
// argument; moves i past what it took. A following option is never taken
// as the value, so a forgotten value cannot swallow it; a value that starts
// with "--" is given as --name=value.
CliTokens::Token readOption(const QStringList &args, int &i, const Option **option);

// The --help lines of a section's options.
QString sectionHelp(Section section);

} // namespace CliOptionTable

#endif // CLIOPTIONTABLE_H
