// SPDX-License-Identifier: Apache-2.0
#include "cli/cliarguments.h"

#include "cli/clioptiontable.h"

// The tool's --help: its documented syntax. The options' lines come from the
// option table; the manual page (packaging/man/qira-dmcode-cli.1.in) and the
// bash completion (packaging/bash-completion/qira-dmcode-cli) are checked
// against that table by tst_installtree.
namespace {

// Builds the --help text from fixed strings and the option table. helpText() starts with the usage
// and the modes, adds for each section a title, the option lines sectionHelp() returns and a fixed
// tail, and ends with the closing notes. The option lines follow the table the parser also uses;
// the mode syntax, the field list and the exit statuses are written by hand here and must be kept
// in step with the code.
const char synopsis[] =
    "Usage: qira-dmcode-cli MODE [MODE OPTIONS] [OPTIONS]\n"
    "Makes DataMatrix markers (60 mm, 1334 x 1334 px) as the qira-dmcode window does,\n"
    "and checks prints of them.\n"
    "\n"
    "Modes:\n"
    "  values V1 [V2 ...]                 ground or rack codes as given\n"
    "  csv FILE                           one value per line (the window's CSV rules)\n"
    "  grid --x START:COUNT:STEP --y START:COUNT:STEP --letters L1L2\n"
    "       [--rotate DEG [--pivot start|center|X,Y]]\n"
    "                                     the ground step grid (X outer, Y inner)\n"
    "  rack --x START:COUNT:STEP          the rack step row\n"
    "  cross --center X,Y --distance D [--angle DEG] --letters L1L2\n"
    "                                     centre, below, above, left, right\n"
    "  oblique --from X,Y --to X,Y --distance D --letters L1L2\n"
    "                                     codes every D mm along the line, end included\n"
    "  verify IMAGE... (--map FILE | --expect FILE) [--dpi N] [--tolerance PCT]\n"
    "       [--min-grade A-F] [--partial] [--report FILE.json] [--annotate DIR]\n"
    "                                     reads printed markers back from scans against\n"
    "                                     the set they were made from\n"
    "  calibrate SCAN... --profile FILE [--name NAME] [--dpi N]\n"
    "                                     measures the printer's scale from scans of a\n"
    "                                     sheet it printed (--sheets) and writes it as a\n"
    "                                     printer profile\n";
// The words of codeType stand in the order of their numbers: ground is 0 and rack is 1, the value
// readStyleFile() tests for.
const char fields[] =
    "  fields: codeType encodeFormat bigCircleDia textFontSize useSmallCircle\n"
    "          smallCircleDia smallCircleLocation useInnerCircle innerCircleDia\n"
    "          moduleSize backgroundColor assistLineLength printAxis\n"
    "  codeType ground|rack; encodeFormat the symbol size, 10x10 ... 144x144, 8x18 ...\n"
    "  16x48; backgroundColor white (white ground, black marks) | black (their numbers\n"
    "  0, 1, ... are read too); moduleSize the symbol's side in mm; the other sizes in\n"
    "  mm, textFontSize in px, each 1 to 1000; useSmallCircle useInnerCircle printAxis\n"
    "  true|false\n";
const char afterOutput[] = "Nothing is replaced: a taken name gets -2, -3, ...\n";
const char afterVerify[] = "The grades are indicative: a scan is not a calibrated verifier.\n";
// Restates rules kept elsewhere: readArguments() treats everything after "--" as plain arguments,
// and the three calibrate statuses are those of CalibrateRun::Status. A change there needs one
// here.
const char closing[] =
    "An option's value follows it or is joined to it: --pdf FILE or --pdf=FILE\n"
    "(a value that starts with -- only so); after -- every argument is a value.\n"
    "\n"
    "Exit status: 0 every marker written, 1 some value refused or a file not\n"
    "written (each named on stderr), 2 bad usage or an unreadable input file.\n"
    "verify: 0 the print passes, 1 it fails (each reason on stdout; a damaged page\n"
    "fails) or a file was not written, 2 bad usage or an unreadable input file (not\n"
    "an image or PDF, over --max-megapixels, over 1000 pages, or no page of it read).\n"
    "calibrate: 0 the profile written, 1 no calibration (too few markers, no\n"
    "resolution, ...) or the profile not written, 2 bad usage or an unreadable scan.\n"
    "--printer: a profile that cannot be read is bad usage (2).\n";

} // namespace

QString CliArguments::helpText()
{
    using CliOptionTable::Section;
    // The sections appear in the order of these rows. An option whose section has no row would
    // still be parsed but be missing from the help.
    const struct
    {
        const char *title;
        Section section;
        // Goes directly under the section's option lines. A tail has to bring its own line end,
        // because none is added after it.
        const char *after;
    } sections[] = {
        {"Style:", Section::Style, fields},
        {"Output (at least one):", Section::Output, afterOutput},
        {"Verify (scans: PNG, JPEG, TIFF or PDF; grades after ISO/IEC 15415):", Section::Verify,
         afterVerify},
        {"Calibrate (scans as verify; the sheet's own markers, 65 mm apart, at least 4):",
         Section::Calibrate, ""},
        {"Run:", Section::Run, ""},
    };
    QString text = QLatin1String(synopsis);
    for (const auto &s : sections) {
        // The text so far ends with a line end, so the one before the title leaves a blank line
        // between sections.
        text += QStringLiteral("\n%1\n").arg(QLatin1String(s.title));
        text += CliOptionTable::sectionHelp(s.section) + QLatin1String(s.after);
    }
    // The added line end sets the closing notes off by a blank line, as the loop does for the
    // titles.
    return text + QStringLiteral("\n") + QLatin1String(closing);
}
