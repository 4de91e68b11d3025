// SPDX-License-Identifier: Apache-2.0
#include "fuzzscan.h"

#include "core/verify/scanimage.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

// More pages only repeat the work and let one input stall the run.
constexpr int pagesRead = 4;

// Aborts so that libFuzzer takes it as a crash and keeps the input that caused it.
[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "scan reader broke its promise: %s\n", what);
    std::abort();
}

} // namespace

// A file or page may be refused, but only with a reason; whatever is accepted must keep the
// reader's promises.
void readAllPages(const QString &path)
{
    ScanSource source(path);
    QString error;
    if (!source.open(&error)) {
        if (error.isEmpty())
            broken("open failed without a reason");
        return;
    }
    if (source.pageCount() < 1)
        broken("opened with no pages");
    const int pages = source.pageCount() < pagesRead ? source.pageCount() : pagesRead;
    // Volatile, so the compiler cannot drop the pixel reads whose sum nobody uses.
    volatile unsigned sum = 0;
    for (int i = 0; i < pages; ++i) {
        error.clear();
        const ScanImage scan = source.page(i, &error);
        if (scan.image.isNull()) {
            if (error.isEmpty())
                broken("page unread without a reason");
            continue;
        }
        if (scan.image.format() != QImage::Format_Grayscale8)
            broken("page not grey");
        // Written as a negated comparison because NaN fails every comparison; "dpiX < 0" would let
        // it through. Zero is allowed.
        if (!(scan.dpiX >= 0) || !(scan.dpiY >= 0))
            broken("negative or NaN resolution");
        const QImage &image = scan.image;
        for (int y = 0; y < image.height(); ++y) {
            // Fetched row by row, as QImage may pad its rows.
            const uchar *row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                sum += row[x];
        }
    }
    (void)sum;
}
