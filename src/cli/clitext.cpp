// SPDX-License-Identifier: Apache-2.0
#include "cli/clitext.h"

#include "cli/progressline.h"

#include <cstdio>

namespace CliText {

// Wipes the progress line first, as its text ends without a newline and the message would run on
// after it.
void message(const QString &text, ProgressLine *progress)
{
    if (progress)
        progress->interrupt();
    std::fprintf(stderr, "qira-dmcode-cli: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace CliText
