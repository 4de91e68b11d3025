// SPDX-License-Identifier: Apache-2.0
#ifndef CALIBRATERUN_H
#define CALIBRATERUN_H

#include <QString>
#include <QVector>

#include "cli/cliarguments.h"
#include "core/verify/printcheckresult.h"

// One `calibrate` run of the command-line tool: every page of the scans is
// read and its markers measured (no set: the sheet's own markers), the
// printer's scale is fitted to their lattice and written as a printer
// profile. The scale goes to stdout, messages in English to stderr.
class CalibrateRun
{
public:
    // Exit statuses.
    enum Status { Written = 0, Refused = 1, BadUsage = 2 };

    explicit CalibrateRun(const CliOptions &options);

    Status exec();

private:
    // Every page of every scan, measured; false after a message when a scan
    // cannot be read.
    bool measure(QVector<ImageFindings> *pages);
    void message(const QString &text) const;

    const CliOptions options;
};

#endif // CALIBRATERUN_H
