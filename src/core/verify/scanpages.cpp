// SPDX-License-Identifier: Apache-2.0
#include "core/verify/scanpages.h"

#include "core/verify/printcheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

// One input file. Its pages are read by whichever threads check them, one
// at a time; it is opened again when its first page is asked for and closed
// after its last.
struct ScanPages::Input
{
    QString path;
    ScanLimits limits;
    mutable QMutex mutex;
    std::unique_ptr<ScanSource> source;
    int left = 0;
    int images = 0;         // pages that gave an image
    QString openError;
    QString firstError;     // of the first page that gave none

    ScanImage read(int index, QString *error)
    {
        QMutexLocker lock(&mutex);
        if (!source && openError.isEmpty()) {
            source = std::make_unique<ScanSource>(path, limits);
            if (!source->open(&openError))
                source.reset();
        }
        ScanImage scan;
        if (source)
            scan = source->page(index, error);
        else
            *error = openError;
        if (!scan.image.isNull())
            ++images;
        else if (firstError.isEmpty())
            firstError = *error;
        if (--left == 0)
            source.reset();
        return scan;
    }
};

ScanPages::ScanPages() = default;
ScanPages::~ScanPages() = default;

bool ScanPages::open(const QStringList &files, QVector<Refusal> *refusals,
                     const ScanLimits &limits)
{
    this->limits = limits;
    inputs.clear();
    pages.clear();
    pageInputs.clear();
    bool ok = true;
    for (const QString &path : files) {
        auto input = std::make_unique<Input>();
        input->path = path;
        input->limits = limits;
        int count = 0;
        {
            ScanSource source(path, limits);
            QString error;
            if (!source.open(&error)) {
                refusals->append({path, error});
                ok = false;
                continue;
            }
            count = source.pageCount();
        }
        if (count < 1) {
            refusals->append(
                {path, QCoreApplication::translate("Widget", "文件中没有可检查的页面")});
            ok = false;
            continue;
        }
        const bool paged = count > 1
            || QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
        input->left = count;
        for (int i = 0; i < count; ++i) {
            pages.push_back({path, i, paged ? i + 1 : 0});
            pageInputs.push_back(input.get());
        }
        inputs.push_back(std::move(input));
    }
    return ok;
}

QVector<ScanPages::Refusal> ScanPages::unreadable() const
{
    QVector<Refusal> out;
    for (const auto &input : inputs) {
        QMutexLocker lock(&input->mutex);
        if (input->left == 0 && input->images == 0)
            out.append({input->path, input->firstError.isEmpty()
                                         ? QCoreApplication::translate("Widget", "文件中没有可检查的页面")
                                         : input->firstError});
    }
    return out;
}

ScanImage ScanPages::read(int i, QString *error)
{
    return pageInputs.at(size_t(i))->read(page(i).index, error);
}

ImageFindings ScanPages::check(const PrintCheck &check, int i, QImage *grey,
                               const std::function<bool()> &cancelled)
{
    QString error;
    ScanImage scan = read(i, &error);
    ImageFindings findings;
    if (scan.image.isNull()) {
        findings.file = page(i).file;
        findings.page = scan.page > 0 ? scan.page : page(i).number;
        findings.problems << (error.isEmpty()
                                  ? QCoreApplication::translate("Widget", "此页没有可检查的图像")
                                  : error);
        return findings;
    }
    findings = check.checkImage(scan, cancelled);
    // What a damaged page shows is checked, and the page fails all the same.
    if (!scan.damage.isEmpty())
        findings.problems.prepend(scan.damage);
    if (grey)
        *grey = std::move(scan.image);
    return findings;
}

ScanImage ScanPages::readAgain(const Page &page, QString *error, const ScanLimits &limits)
{
    ScanSource source(page.file, limits);
    if (!source.open(error))
        return ScanImage();
    if (page.index >= source.pageCount()) {
        *error = QCoreApplication::translate("Widget", "此页没有可检查的图像");
        return ScanImage();
    }
    return source.page(page.index, error);
}
