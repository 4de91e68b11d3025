#include "imagesetsave.h"
#include "filechecks.h"

#include "markerpdf.h"
#include "outputnames.h"
#include "workprogress.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QVector>
#include <QtConcurrent>

namespace ImageSetSave {

namespace {

// One file of the save: where it goes and what became of it.
struct FileJob
{
    QString path;
    QString error;   // reservation or write failure
    bool reserved = false;
    bool written = false;
};

struct MarkerJob
{
    FileJob png;
    FileJob svg;
};

using Writer = bool (*)(const MarkerImageList &, int, const QString &, QString *);

void reserveFile(FileJob &file, OutputPathReserver &reserver, const char *pattern,
                 const QString &dir, const QString &stem)
{
    const OutputPathReserver::Reservation claim = reserver.reserve(pattern, dir, stem);
    file.path = claim.path;
    file.error = claim.error;
    file.reserved = claim.ok();
}

void writeFile(FileJob &file, const MarkerImageList &images, int i, Writer writer,
               const WorkProgress *progress)
{
    if (!file.reserved)
        return;
    // A cancelled save starts no further file; the empty claim goes.
    if (progress && progress->isCancelled()) {
        OutputPathReserver::discard(file.path);
        return;
    }
    file.written = writer(images, i, file.path, &file.error);
    if (!file.written)
        OutputPathReserver::discard(file.path);
}

void report(SaveReport &out, const FileJob &file, bool cancelled)
{
    if (file.written)
        out.addWritten(file.path);
    else if (!file.error.isEmpty())
        out.addFailure(file.path, file.error);
    else if (file.reserved && !cancelled)
        out.addFailure(file.path, QStringLiteral("not written"));
}

} // namespace

bool writePng(const MarkerImageList &images, int i, const QString &path, QString *error)
{
    const QByteArray png = images.pngData(i);
    if (png.isEmpty())
        return MarkerFiles::writePng(images.at(i), path, error);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(png) != png.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    if (!FileChecks::nonEmptyFile(path)) {
        if (error)
            *error = QStringLiteral("PNG file is missing or empty");
        return false;
    }
    return true;
}

bool writeSvg(const MarkerImageList &images, int i, const QString &path, QString *error)
{
    // The embedded PNG is written by Qt's general encoder; from a greyscale
    // image it has a third of the bytes to compress and decodes the same.
    thread_local QImage grey;
    const QImage image = images.isGreyscale(i) ? images.at(i, QImage::Format_Grayscale8, &grey)
                                               : images.at(i);
    return MarkerFiles::writeSvg(image, path, error);
}

SaveReport saveImages(const QString &dir, const MarkerImageList &images,
                      const QStringList &names, bool png, bool svg,
                      OutputPathReserver &reserver, const std::function<QDateTime()> &clock,
                      WorkProgress *progress, QThreadPool *pool)
{
    SaveReport out;
    if ((!png && !svg) || images.isEmpty())
        return out;
    if (!pool)
        pool = QThreadPool::globalInstance();

    QVector<MarkerJob> jobs(images.size());
    QVector<QFuture<void>> running;
    running.reserve(images.size());
    int started = 0;
    for (int i = 0; i < images.size(); ++i) {
        if (progress && progress->isCancelled())
            break;
        MarkerJob &job = jobs[i];
        const QString stem = OutputNames::stem(names.value(i), OutputNames::stamp(clock()));
        if (png)
            reserveFile(job.png, reserver, OutputNames::pngPattern, dir, stem);
        if (svg)
            reserveFile(job.svg, reserver, OutputNames::svgPattern, dir, stem);
        running.append(QtConcurrent::run(pool, [&images, &job, i, progress] {
            writeFile(job.png, images, i, writePng, progress);
            writeFile(job.svg, images, i, writeSvg, progress);
            if (progress)
                progress->step();
        }));
        ++started;
    }
    for (QFuture<void> &f : running)
        f.waitForFinished();

    const bool cancelled = progress && progress->isCancelled();
    out.cancelled = cancelled;
    for (int i = 0; i < started; ++i) {
        report(out, jobs.at(i).png, cancelled);
        report(out, jobs.at(i).svg, cancelled);
    }
    return out;
}

SaveReport savePdf(const QString &dir, const MarkerImageList &images, const QDateTime &when,
                   OutputPathReserver &reserver, WorkProgress *progress, QThreadPool *pool)
{
    SaveReport out;
    out.cancelled = progress && progress->isCancelled();
    if (images.isEmpty() || out.cancelled)
        return out;
    const OutputPathReserver::Reservation claim =
        reserver.reserve(OutputNames::pdfPattern, dir, OutputNames::stamp(when));
    if (!claim.ok()) {
        out.addFailure(claim.path, claim.error);
        return out;
    }
    // The pages' images in RGB32, which the PDF engine takes as it is; the
    // same pixels in RGB888 would first be converted and scanned for alpha.
    const MarkerPdf::PageSource source = [&images](int i) {
        thread_local QImage page;
        return images.entry(i).png.isEmpty() ? images.at(i)
                                             : images.at(i, QImage::Format_RGB32, &page);
    };
    QString error;
    if (MarkerPdf::writeDocument(source, images.size(), claim.path, &error, progress, pool)) {
        out.addWritten(claim.path);
        return out;
    }
    OutputPathReserver::discard(claim.path);
    out.cancelled = progress && progress->isCancelled();
    if (!out.cancelled)
        out.addFailure(claim.path, error);
    return out;
}

} // namespace ImageSetSave
