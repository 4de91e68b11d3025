// SPDX-License-Identifier: Apache-2.0
#ifndef VERIFYRUN_H
#define VERIFYRUN_H

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <map>
#include <memory>
#include <vector>

#include "cli/cliarguments.h"
#include "core/verify/printcheck.h"
#include "core/verify/scanpages.h"

class FileClaims;
class ProgressLine;

// One `verify` run of the command-line tool: every page of the scans is
// checked against the expected set on --jobs threads, each task reading its
// own page, so no more pages are in memory than there are threads. Then the
// set's verdict goes to stdout, the report and the annotated pages to their
// files (never replacing one: a taken name gets -2, -3, ...). Messages in
// English on stderr.
class VerifyRun
{
public:
    // Exit statuses.
    enum Status { Passed = 0, Failed = 1, BadUsage = 2 };

    explicit VerifyRun(const CliOptions &options);
    ~VerifyRun();

    Status exec();

private:
    struct Page;
    struct PageResult;

    bool loadExpected(ExpectedSet *set);
    // Every input opened once before any work: one that cannot be read
    // stops the run.
    bool countPages();
    bool prepareOutputs();
    QVector<ImageFindings> checkPages(const PrintCheck &check);
    PageResult checkPage(const PrintCheck &check, const Page &page);
    void printSummary(const PrintCheckReport &report) const;
    bool writeReport(const PrintCheckReport &report);
    FileClaims *claimsFor(const QString &dir);
    void message(const QString &text);

    const CliOptions options;
    ScanPages pages;
    std::map<QString, std::unique_ptr<FileClaims>> claims;   // by absolute directory
    FileClaims *annotateClaims = nullptr;
    QThreadPool pool;
    std::unique_ptr<ProgressLine> progress;
    int notWritten = 0;
};

#endif // VERIFYRUN_H
