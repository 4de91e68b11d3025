/*
 * Saves a whole set as single PNG and SVG files or as one PDF, and returns a report of what was
 * placed and what failed. A job first gets its path from the reserver on the calling thread; its
 * content then goes into a staged file, and the commit moves that to the path. Image jobs run on a
 * pool and the caller waits for them all before it builds the report, while both PDF kinds share
 * one routine that runs on the calling thread. The staging area and the reserver are shared by all
 * jobs of a save, and each pool task changes just its own job.
 */
#include "imagesetsave.h"

#include "markerfiles.h"
#include "markerpdf.h"
#include "outputnames.h"
#include "sheetpdf.h"
#include "stagedfile.h"
#include "stagingarea.h"
#include "workprogress.h"
#include "writefailure.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QVector>
#include <QtConcurrent>

namespace ImageSetSave {

namespace {

// A file whose name appears between its reservation and its move is written
// anew under the next free name; a few rounds settle any real race.
constexpr int placeAttempts = 4;

// One file of the save: where it goes and what became of it.
struct FileJob
{
    const char *pattern = nullptr;
    QString stem;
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

// Fills the whole job, also when the claim fails: the path and error are then what the report
// shows, and reserved stays false, which keeps writeBytes from touching the job.
void reserveFile(FileJob &file, OutputPathReserver &reserver, const char *pattern,
                 const QString &dir, const QString &stem)
{
    const OutputPathReserver::Reservation claim = reserver.reserve(pattern, dir, stem);
    file.pattern = pattern;
    file.stem = stem;
    file.path = claim.path;
    file.error = claim.error;
    file.reserved = claim.ok();
}

// Writes what `fill` puts into a staged file and gives it the job's name.
void writeFile(FileJob &file, const QString &dir, const StagingArea &area,
               OutputPathReserver &reserver,
               const std::function<bool(StagedFile &, qint64 *, QString *)> &fill)
{
    if (!area.isValid()) {
        file.error = WriteFailure::text(WriteFailure::CannotPrepare);
        return;
    }
    // Each round stages the content anew, so fill may run up to four times and must give a full
    // file each time. An error in opening, filling or claiming ends the job at once; a taken name
    // is the one result that leads to another round.
    for (int attempt = 0; attempt < placeAttempts; ++attempt) {
        StagedFile staged(area);
        qint64 bytes = 0;
        if (!staged.open(&file.error) || !fill(staged, &bytes, &file.error))
            return;
        const StagedFile::Result result = staged.commit(file.path, bytes, &file.error);
        if (result != StagedFile::NameTaken) {
            file.written = result == StagedFile::Placed;
            return;
        }
        const OutputPathReserver::Reservation claim = reserver.reserve(file.pattern, dir, file.stem);
        if (!claim.ok()) {
            file.error = claim.error;
            return;
        }
        // Set before the next round, so a fill that reads the job's path, as the PDF one does for
        // its title, sees the new name.
        file.path = claim.path;
    }
    file.error = WriteFailure::text(WriteFailure::NoFreeName);
}

// Returns quietly for a job without a reservation: either that kind was not asked for, or the
// claim failed and its error is already in the job. Empty data stands for a failed encoding and
// becomes an error, not an empty file.
void writeBytes(FileJob &file, const QString &dir, const StagingArea &area,
                OutputPathReserver &reserver, const QByteArray &data)
{
    if (!file.reserved)
        return;
    if (data.isEmpty()) {
        file.error = WriteFailure::text(WriteFailure::EncodeFailed);
        return;
    }
    writeFile(file, dir, area, reserver, [&data](StagedFile &staged, qint64 *bytes, QString *error) {
        *bytes = data.size();
        // A short write counts as a failure too, since the count returned must equal the whole
        // size.
        if (staged.device()->write(data) == data.size())
            return true;
        *error = WriteFailure::text(WriteFailure::WriteFailed, staged.device()->errorString());
        return false;
    });
}

// Tests written first, so text left in error by an earlier round cannot turn a placed file into a
// failure. A reserved file with neither result was skipped: that is expected after a cancel and
// stays out of the report, but is a failure otherwise.
void report(SaveReport &out, const FileJob &file, bool cancelled)
{
    if (file.written)
        out.addWritten(file.path);
    else if (!file.error.isEmpty())
        out.addFailure(file.path, file.error);
    else if (file.reserved && !cancelled)
        out.addFailure(file.path, WriteFailure::text(WriteFailure::NotWritten));
}

} // namespace

QByteArray pngFile(const MarkerImageList &images, int i)
{
    const QByteArray png = images.pngData(i);
    return png.isEmpty() ? MarkerFiles::pngFile(images.at(i)) : png;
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
    const StagingArea area(dir);

    // Sized once and not resized later: the tasks work on elements of this vector while the loop
    // is still starting others.
    QVector<MarkerJob> jobs(images.size());
    QVector<QFuture<void>> running;
    running.reserve(images.size());
    int started = 0;
    for (int i = 0; i < images.size(); ++i) {
        if (progress && progress->isCancelled())
            break;
        MarkerJob &job = jobs[i];
        // The list of names may be shorter than the set; value(i) then gives an empty name instead
        // of failing.
        const QString stem = OutputNames::stem(names.value(i), OutputNames::stamp(clock()));
        if (png)
            reserveFile(job.png, reserver, OutputNames::pngPattern, dir, stem);
        if (svg)
            reserveFile(job.svg, reserver, OutputNames::svgPattern, dir, stem);
        // The task holds references to locals of this function and to its arguments, with just i
        // copied. The reserver is among them and is called here again when a name was taken, at
        // the same time as the loop above reserves for later markers.
        running.append(QtConcurrent::run(pool, [&, i] {
            MarkerJob &job = jobs[i];
            // A cancelled save starts no further file.
            if (progress && progress->isCancelled())
                return;
            // Fetched once for both files. When neither path could be reserved, the encoding is
            // spared and the two writes have nothing to do.
            const QByteArray bytes = (job.png.reserved || job.svg.reserved) ? pngFile(images, i)
                                                                            : QByteArray();
            writeBytes(job.png, dir, area, reserver, bytes);
            // Checked again between the two files, so a cancel during the PNG leaves that PNG
            // complete and the SVG unwritten.
            if (job.svg.reserved && !(progress && progress->isCancelled()))
                writeBytes(job.svg, dir, area, reserver, MarkerFiles::svgDocument(bytes));
            if (progress)
                progress->step();
        }));
        ++started;
    }
    // Needed on every way out of the loop, a cancel included: the tasks still use the jobs, the
    // area and the other locals.
    for (QFuture<void> &f : running)
        f.waitForFinished();

    const bool cancelled = progress && progress->isCancelled();
    out.cancelled = cancelled;
    // A cancel seen before marker 4 of 10 leaves started at 4, so markers 0 to 3 are reported, PNG
    // before SVG. The later jobs were given no path and have nothing to tell.
    for (int i = 0; i < started; ++i) {
        report(out, jobs.at(i).png, cancelled);
        report(out, jobs.at(i).svg, cancelled);
    }
    return out;
}

namespace {

// A PDF of the set written by `write` under `pattern`, counted only once it
// reads back with `pages` pages.
SaveReport savePdfFile(const char *pattern, const QString &dir, int pages, const QDateTime &when,
                       OutputPathReserver &reserver, WorkProgress *progress,
                       const std::function<bool(QIODevice *, const QString &title, QString *error,
                                                qint64 *bytes)> &write)
{
    SaveReport out;
    out.cancelled = progress && progress->isCancelled();
    if (pages == 0 || out.cancelled)
        return out;
    FileJob file;
    reserveFile(file, reserver, pattern, dir, OutputNames::stamp(when));
    if (!file.reserved) {
        out.addFailure(file.path, file.error);
        return out;
    }
    const StagingArea area(dir);
    writeFile(file, dir, area, reserver, [&](StagedFile &staged, qint64 *bytes, QString *error) {
        // The title is taken from the path at the time of this round, so after a lost name the
        // document is written again with a title that matches its new file name.
        if (!write(staged.device(), QFileInfo(file.path).completeBaseName(), error, bytes))
            return false;
        // It counts only once it reads back whole.
        const int pagesRead = MarkerPdf::pageCount(staged.device(), error);
        // The reader has already put its reason into error; the mismatch below has to set its own.
        if (pagesRead < 0)
            return false;
        if (pagesRead != pages) {
            *error = WriteFailure::text(WriteFailure::PdfPageCount, QString::number(pagesRead),
                                        QString::number(pages));
            return false;
        }
        return true;
    });
    // Read again because a cancel makes the writer fail; that failure is then shown as a cancel,
    // not as a failed file. A cancel that comes after the file was placed still lists it as
    // written.
    out.cancelled = progress && progress->isCancelled();
    if (file.written)
        out.addWritten(file.path);
    else if (!out.cancelled)
        out.addFailure(file.path, file.error);
    return out;
}

} // namespace

SaveReport savePdf(const QString &dir, const MarkerImageList &images, const QDateTime &when,
                   OutputPathReserver &reserver, WorkProgress *progress, QThreadPool *)
{
    const MarkerPdf::PageSource pages = [&images](int i) { return pngFile(images, i); };
    // Images are fetched page by page through the source, so those encoded on demand need not all
    // be held at once.
    return savePdfFile(OutputNames::pdfPattern, dir, images.size(), when, reserver, progress,
                       [&](QIODevice *device, const QString &title, QString *error, qint64 *bytes) {
                           return MarkerPdf::write(device, pages, images.size(), {title, when},
                                                   error, progress, bytes);
                       });
}

SaveReport saveSheets(const QString &dir, const MarkerImageList &images, const QStringList &values,
                      const QDateTime &when, const SheetPdf::SheetInfo &info,
                      OutputPathReserver &reserver, WorkProgress *progress)
{
    const SheetPdf::PngSource pngs = [&images](int i) { return pngFile(images, i); };
    const SheetPdf::ValueSource text = [&values](int i) { return values.value(i); };
    // The read-back is checked against the number of sheets, while the writer below is given the
    // number of markers.
    return savePdfFile(OutputNames::sheetsPattern, dir, SheetPdf::sheetCount(images.size()), when,
                       reserver, progress,
                       [&](QIODevice *device, const QString &title, QString *error, qint64 *bytes) {
                           // A copy, since info is the caller's and the title may differ from one
                           // round to the next.
                           SheetPdf::SheetInfo sheetInfo = info;
                           sheetInfo.title = title;
                           sheetInfo.created = when;
                           return SheetPdf::write(device, pngs, text, images.size(), sheetInfo,
                                                  error, progress, bytes);
                       });
}

} // namespace ImageSetSave
