// SPDX-License-Identifier: Apache-2.0
#ifndef SCANPAGES_H
#define SCANPAGES_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include "core/verify/printcheckresult.h"
#include "core/verify/scanimage.h"

class PrintCheck;

// The pages of the scan files one print check reads, in the order given.
// Every file is opened once to count its pages; then each page is read when
// the task that checks it asks for it, on whichever thread, so no more pages
// are in memory than there are tasks at work. A file stays open only while
// pages of it are left to read.
class ScanPages
{
public:
    struct Page
    {
        QString file;
        int index = 0;    // 0-based within its file
        int number = 0;   // 1-based for a PDF or a file of several pages; 0 for a lone image
    };
    // A file that cannot be checked, and why (translated).
    struct Refusal
    {
        QString file;
        QString reason;
    };

    ScanPages();
    ~ScanPages();
    ScanPages(const ScanPages &) = delete;
    ScanPages &operator=(const ScanPages &) = delete;

    // Opens every file once. False when one cannot be read, holds no page,
    // more pages than the limit or a lone image over it; then `refusals`
    // lists each such file, and nothing should be checked.
    bool open(const QStringList &files, QVector<Refusal> *refusals,
              const ScanLimits &limits = ScanLimits());

    // After every page was read: the files none of whose pages gave an
    // image, each with its first page's reason. Such a file could not be
    // read at all, though it opened.
    QVector<Refusal> unreadable() const;

    int size() const { return int(pages.size()); }
    const Page &page(int i) const { return pages.at(size_t(i)); }

    // Page i as grey; a null image and the reason when it cannot be read.
    // Thread-safe; each page is meant to be read once.
    ScanImage read(int i, QString *error);

    // Page i read and checked. A page that cannot be read gives findings
    // that say so, as does a damaged one besides what it shows; `grey`,
    // when given, gets the page for annotating.
    ImageFindings check(const PrintCheck &check, int i, QImage *grey = nullptr,
                        const std::function<bool()> &cancelled = {});

    // One page read on its own, to look at it again after the check.
    static ScanImage readAgain(const Page &page, QString *error,
                               const ScanLimits &limits = ScanLimits());

private:
    struct Input;
    ScanLimits limits;
    std::vector<std::unique_ptr<Input>> inputs;
    std::vector<Page> pages;
    std::vector<Input *> pageInputs;
};

#endif // SCANPAGES_H
