// SPDX-License-Identifier: Apache-2.0
#include "cli/clirun.h"

#include "cli/clitext.h"
#include "core/values/coderunsource.h"
#include "core/values/csvcodes.h"
#include "core/values/csvrefusal.h"
#include "core/label/labelrenderer.h"
#include "core/render/markerrefusal.h"
#include "core/output/outputnames.h"
#include "cli/progressline.h"
#include "core/values/repeatedvalues.h"
#include "core/stream/runsize.h"
#include "core/output/saveoutputs.h"
#include "core/output/setidentity.h"
#include "core/output/writefailure.h"
#include "core/label/zpllabel.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Bytes a file or document takes beyond the marker's PNG data: names,
// headers and page objects, rounded up.
constexpr qint64 pageOverhead = 1024;
// An allowance for one marker's row of text in a map, not a measured size. fitsFreeSpace counts it
// several times for the outputs that write more per marker.
constexpr qint64 mapRowBytes = 512;

QString megabytes(qint64 bytes)
{
    // Counts 1024 x 1024 bytes to the MB with one decimal, so 1572864 bytes read "1.5". The
    // division is done in double to keep the fraction.
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

// The largest label of the first few values; unmeasured, the raw dots in
// Base64, which the compressed data never exceeds by much.
qint64 measureLabelBytes(const QStringList &codes, const CodeParam &param, const LabelGrid &grid)
{
    qint64 largest = 0;
    // Running out of memory while sampling does not end the run: what was measured so far is kept,
    // and with nothing measured the estimate below takes over.
    try {
        LabelRenderer renderer(std::make_shared<const LabelBackdrop>(param, grid));
        for (int i = 0; i < std::min(3, int(codes.size())); ++i)
            largest = std::max(largest, qint64(renderer.render(codes.at(i)).zpl.size()));
    } catch (const std::bad_alloc &) {
    }
    if (largest > 0)
        return largest;
    // Base64 writes 4 characters for 3 bytes, plus 128 for the commands around them: 480 rows of
    // 60 bytes give 28800 x 4 / 3 + 128 = 38528. The cast comes first so that the product is
    // formed in 64 bits. An empty list of codes ends here too.
    return qint64(Zpl::rowBytes(grid.markerDots())) * grid.markerDots() * 4 / 3 + 128;
}

} // namespace

CliRun::CliRun(const CliOptions &options) : options(options) {}

CliRun::~CliRun()
{
    // outputs works with a pointer to the writers pool, so it is taken down while that pool still
    // exists, whatever order the members are declared in.
    outputs.reset();   // waits for the files under way
    pool.waitForDone();
    writers.waitForDone();
}

void CliRun::message(const QString &text)
{
    // progress is null until exec has made it, so the messages of the checks before the first
    // marker go out without a progress line.
    CliText::message(text, progress.get());
}

QString CliRun::which(qint64 index) const
{
    // The index counts from the slice's start, the place shown counts from 1 over the whole run:
    // with --range 10:5, index 0 is shown as 11.
    const qint64 place = first + index + 1;
    return options.mode == CliOptions::Mode::Csv ? QStringLiteral("line %1").arg(place)
                                                 : QStringLiteral("value %1").arg(place);
}

// Has to run first: it sets outDir and stamp, which the free space check and the outputs use, and
// sizes both thread pools before anything is started on them.
bool CliRun::prepare()
{
    outDir = QDir(options.outDir).absolutePath();
    // mkpath makes missing parents as well and succeeds when the directory is already there, so
    // only a real failure is refused.
    if (!QDir().mkpath(outDir)) {
        message(QStringLiteral("--out: cannot make directory \"%1\"").arg(options.outDir));
        return false;
    }
    // Taken once and kept, so every name in the run carries the same stamp however long the run
    // lasts.
    stamp = options.stamp.isEmpty() ? OutputNames::stamp(QDateTime::currentDateTime())
                                    : options.stamp;
    // A count of 0 means --jobs was not given. The writers get a third of it, held to 1 to 4: 2
    // jobs give 1 writer, 8 give 2, and 12 or more give 4.
    const int jobs = options.jobs > 0 ? options.jobs : QThread::idealThreadCount();
    pool.setMaxThreadCount(jobs);
    // Creating files is mostly the kernel's work; a few threads keep it
    // from holding up the markers.
    writers.setMaxThreadCount(std::clamp(jobs / 3, 1, 4));
    return true;
}

// Returns the length of the whole run before --range cuts it, or -1 with the exit status in
// refusal. source is filled for the computed modes only; a CSV run leaves it untouched and reads
// its values from the file on each pass.
qint64 CliRun::runSize(CodeRunSource &source, Status *refusal)
{
    *refusal = BadUsage;
    const RunRequest request = options.request();
    switch (options.mode) {
    case CliOptions::Mode::Values:
    case CliOptions::Mode::Grid:
    case CliOptions::Mode::Rack:
    case CliOptions::Mode::Cross:
        source = runSource(request);
        return source.size();
    case CliOptions::Mode::Csv: {
        // Counted first, so a slice knows where it stands and a file that
        // cannot be used makes nothing, as in the window.
        const CsvCodeReader::Result counted = CsvCodeReader::count(options.csvPath);
        // The C locale keeps numbers in the message the same whatever the user's settings are.
        const QString reason = CsvRefusal::reason(counted, QLocale::c());
        if (!reason.isEmpty()) {
            // A file that could not be read stays BadUsage, like a wrong argument; one that was
            // read but turned down for what it holds counts as SomeNotWritten.
            if (!CsvRefusal::couldNotRead(counted))
                *refusal = SomeNotWritten;
            message(QStringLiteral("csv \"%1\": %2").arg(options.csvPath, reason)
                    + (counted.systemError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(counted.systemError)));
            return -1;
        }
        // An empty file gives no reason above, so it is caught here; otherwise the run would go on
        // with a size of 0 and make nothing without saying so.
        if (counted.values == 0) {
            *refusal = SomeNotWritten;
            message(QStringLiteral("csv \"%1\": the file holds no value; no marker made")
                        .arg(options.csvPath));
            return -1;
        }
        // Kept from the counting pass so that fitsFreeSpace can measure sample markers without
        // opening the file again.
        csvFirstValues = counted.firstValues;
        return counted.values;
    }
    case CliOptions::Mode::Oblique:
        // Made point by point: a long line costs what a grid of its size costs.
        source = runSource(request);
        return source.size();
    case CliOptions::Mode::Verify:   // a VerifyRun's
    case CliOptions::Mode::Calibrate:   // a CalibrateRun's
    case CliOptions::Mode::None:
        // Leaves through the -1 below with refusal still BadUsage and no message of its own.
        break;
    }
    return -1;
}

bool CliRun::fitsFreeSpace(const CodeRunSource &source)
{
    // What one marker of this style takes, from the run's first values.
    QStringList firstCodes = csvFirstValues;
    // Computed runs are sampled from the slice's own start, three values at most. A CSV run uses
    // the file's first values even when --range begins further on, which is enough for an
    // estimate.
    if (options.mode != CliOptions::Mode::Csv) {
        for (qint64 i = first; i < first + std::min<qint64>(total, 3); ++i)
            firstCodes << source.at(i).value;
    }
    const qint64 png = std::max<qint64>(1, measurePackedMarkerBytes(firstCodes, options.style,
                                                                    MarkerCanvas()));
    // Sums what each requested output adds for one marker. With a PNG of 3000 bytes, --png and
    // --svg together give 3000 + 1024 + 4000 + 1024 = 9048.
    qint64 perMarker = 0;
    if (options.png)
        perMarker += png + pageOverhead;
    // An SVG carries the image as Base64, 4 characters for 3 bytes, hence a third more than the
    // PNG.
    if (options.svg)
        perMarker += png * 4 / 3 + pageOverhead;
    if (!options.pdfFile.isEmpty())
        perMarker += png + pageOverhead;
    if (!options.sheetsFile.isEmpty())
        perMarker += png + pageOverhead;
    if (!options.mapFile.isEmpty())
        perMarker += mapRowBytes;
    if (!options.mapJsonFile.isEmpty())
        perMarker += mapRowBytes;
    if (!options.planFile.isEmpty())
        perMarker += 2 * mapRowBytes;
    // Edges between grid neighbours add entries beside the marker's node, so three rows are
    // allowed for instead of one.
    if (!options.lifFile.isEmpty())
        perMarker += (options.lifGridEdges ? 3 : 1) * mapRowBytes;
    if (!options.zplFile.isEmpty())
        perMarker += measureLabelBytes(firstCodes, options.style, options.label) + pageOverhead;
    const QStorageInfo volume(outDir);
    const qint64 free = volume.isValid() ? volume.bytesAvailable() : -1;
    // Compared by division because total * perMarker could overflow and turn negative, which would
    // then seem to fit. The inner max avoids dividing by zero when no output was asked for; needed
    // is then 0.
    const qint64 needed = total > std::numeric_limits<qint64>::max() / std::max<qint64>(1, perMarker)
        ? std::numeric_limits<qint64>::max()
        : total * perMarker;
    // -1 stands for unknown, and unknown lets the run go on: a notice is given, but it is no
    // reason to refuse.
    if (free < 0) {
        // A chroot or some network file systems do not say.
        message(QStringLiteral("--out: free space in \"%1\" unknown, not checked").arg(options.outDir));
        return true;
    }
    if (needed <= free)
        return true;
    // The directory goes in with the last arg call, which fills its places in one step, so a name
    // containing "%2" is not itself filled in.
    message(QStringLiteral("--out: the %1 markers need about %2 MB, only %3 MB are free in \"%4\"; "
                           "nothing written (--force writes anyway)")
                .arg(total).arg(megabytes(needed), megabytes(free), options.outDir));
    return false;
}

// Walks the slice in order and hands each value over with its place counted from the slice's
// start. A CSV file is read afresh on every call, so no list of values is held however long the
// run is.
void CliRun::forEachValue(const CodeRunSource &source,
                          const std::function<void(qint64, const QString &)> &take, bool *complete) const
{
    const qint64 end = first + total;
    if (options.mode != CliOptions::Mode::Csv) {
        for (qint64 i = first; i < end; ++i)
            take(i - first, source.at(i).value);
        *complete = true;
        return;
    }
    qint64 index = 0;
    const CsvCodeReader::Result read = CsvCodeReader::forEach(options.csvPath, [&](const QString &value) {
        // Values before the slice are read and skipped, since a file cannot be entered in the
        // middle. With --range 10:5, the file's values 10 to 14 arrive as places 0 to 4.
        if (index >= first && index < end)
            take(index - first, value);
        // Asks for more only while the slice has values left, so the rest of a long file is not
        // read: after value 14 index is 15, equal to end, and reading stops.
        return ++index < end;
    });
    *complete = read.status == CsvCodeReader::Status::Read;
}

QString CliRun::overviewFile() const
{
    // Beside the plan, under the plan's name.
    if (options.planFile.isEmpty())
        return QString();
    const QFileInfo plan(options.planFile);
    // completeBaseName drops only the last suffix, so "site.v2.svg" gives "site.v2.png".
    const QString name = plan.completeBaseName() + QStringLiteral(".png");
    // QFileInfo gives "." as the path of a bare name; it is left off so that the overview is named
    // just as the plan was. "maps/site.svg" gives "maps/site.png".
    return plan.path() == QLatin1String(".") ? name : QDir(plan.path()).filePath(name);
}

// Decides whether a pass over the values is worth making for the id. An output added later that
// prints the id has to be listed here, or it would get an empty one.
bool CliRun::needsSetId() const
{
    return !options.pdfFile.isEmpty() || !options.sheetsFile.isEmpty() || !options.mapFile.isEmpty()
        || !options.mapJsonFile.isEmpty()
        || !options.planFile.isEmpty() || !options.lifFile.isEmpty();
}

void CliRun::identifySet(const CodeRunSource &source)
{
    // Only when an output names it: one pass, nothing held.
    if (!needsSetId())
        return;
    SetIdentity identity;
    bool complete = false;
    // Whether the pass was complete is not asked here: render reads the same file again and
    // reports one that changed.
    forEachValue(source, [&](qint64, const QString &value) { identity.add(value, options.style); },
                 &complete);
    setId = identity.id();
}

// Returns false when the run must not go on, with the reason already given. It runs before
// openOutputs, because the request made there carries the set's id and because a refused run must
// leave no files.
bool CliRun::identifySetAndCheckRepeats(const CodeRunSource &source)
{
    if (options.allowDuplicates) {
        identifySet(source);
        return true;
    }
    RepeatedValues seen;
    try {
        // Reserved for the whole slice at once, so that a lack of memory shows now and not halfway
        // through the values.
        seen.reserve(total);
    } catch (const std::exception &) {   // bad_alloc, or more than a vector holds
        message(QStringLiteral("not enough memory to check the run's %1 values for repeats; nothing "
                               "written (--allow-duplicates writes them unchecked)")
                    .arg(total));
        return false;
    }
    // The id, when an output names it, comes from the same pass.
    SetIdentity identity;
    // One pass serves both checks, which for a CSV file saves reading it a second time.
    const bool named = needsSetId();
    bool complete = false;
    forEachValue(source, [&](qint64 place, const QString &value) {
        seen.add(place, value);
        if (named)
            identity.add(value, options.style);
    }, &complete);
    if (named)
        setId = identity.id();
    // A file that changes under the run is found and reported by the run itself.
    if (!complete)
        return true;
    // These are places that may repeat, not yet proven ones. Their values are fetched again and
    // confirmed, and only then does refuseRepeats judge, so a mere suspicion cannot stop a run.
    const QVector<qint64> candidates = seen.candidates();
    if (candidates.isEmpty())
        return true;
    confirmRepeats(source, candidates, seen);
    return !refuseRepeats(seen);
}

void CliRun::confirmRepeats(const CodeRunSource &source, const QVector<qint64> &candidates,
                            RepeatedValues &seen) const
{
    // Computed values can be fetched by number, so only the candidates are made again. Places
    // count from the slice's start, hence the added first.
    if (options.mode != CliOptions::Mode::Csv) {
        for (const qint64 place : candidates)
            seen.confirm(place, source.at(first + place).value);
        return;
    }
    // A file can only be read forward, so one cursor moves through the candidates alongside the
    // values. This needs them in ascending order: one out of order would never match, and the
    // cursor would stay on it.
    int next = 0;
    bool complete = false;
    forEachValue(source, [&](qint64 place, const QString &value) {
        if (next < candidates.size() && candidates.at(next) == place) {
            seen.confirm(place, value);
            ++next;
        }
    }, &complete);
}

bool CliRun::refuseRepeats(const RepeatedValues &seen)
{
    qint64 repeated = 0;
    // Asks for five repeated values at most, while repeated receives the number of all of them for
    // the closing line.
    const QVector<RepeatedValues::Repeat> repeats = seen.repeats(5, &repeated);
    if (repeats.isEmpty())
        return false;
    QStringList lines{QStringLiteral("%1 of the run's values repeat; nothing written "
                                     "(--allow-duplicates writes them anyway):")
                          .arg(repeated)};
    for (const RepeatedValues::Repeat &r : repeats) {
        QStringList places;
        for (const qint64 p : r.places)
            places << which(p);
        QString line = QStringLiteral("  \"%1\" at %2").arg(r.value, places.join(QStringLiteral(", ")));
        // count covers every occurrence, places only those kept for the message: 7 occurrences
        // with 3 places listed end in "and 4 more".
        if (r.count > r.places.size())
            line += QStringLiteral(" and %1 more").arg(r.count - r.places.size());
        lines << line;
    }
    if (repeated > repeats.size())
        lines << QStringLiteral("  and %1 more repeated values").arg(repeated - repeats.size());
    message(lines.join(QLatin1Char('\n')));
    return true;
}

std::shared_ptr<const LifGrid> CliRun::lifGrid() const
{
    auto grid = std::make_shared<LifGrid>();
    // The slice's offset goes along because nodeId below answers for the whole grid and not just
    // for the slice.
    grid->first = first;
    grid->xCount = qMax(0, options.grid.xCount);
    grid->yCount = qMax(0, options.grid.yCount);
    // The values the run gives its grid places.
    const CodeRunSource values = CodeRunSource::groundGrid(
        options.grid, options.letters.left(1), options.letters.mid(1, 1), options.rotation);
    // The source is captured by value, since the function outlives this call. It builds ids on
    // demand, so a large grid needs no list of them.
    grid->nodeId = [values](qint64 place) { return values.at(place).value; };
    return grid;
}

// Turns the options into one request, resolves each document's path and then opens the outputs. It
// needs outDir and stamp from prepare and the id from the pass over the values.
bool CliRun::openOutputs()
{
    OutputRequest request;
    request.dir = outDir;
    request.stamp = stamp;
    request.png = options.png;
    request.svg = options.svg;
    request.vector = options.vector;
    request.bleedMm = options.bleedMm;
    request.sheetInfo = OutputRequest::sheetLabels();
    request.printer = options.printer;
    request.label = options.label;
    request.setId = setId;
    request.style = options.style;
    request.lifOptions.mapId = options.lifMapId;
    request.lifOptions.vehicleType = options.lifVehicleType;
    if (options.lifGridEdges)
        request.lifOptions.grid = lifGrid();
    // Kept in a local because the table below holds references to its strings; a temporary would
    // be gone by the time the loop reads it.
    const QString overview = overviewFile();
    const struct
    {
        const QString &given;
        OutputName *name;
        const char *what;
    } documents[] = {{options.pdfFile, &request.pdf, "--pdf"},
                     {options.sheetsFile, &request.sheets, "--sheets"},
                     {options.zplFile, &request.zpl, "--zpl"},
                     {options.mapFile, &request.mapCsv, "--map"},
                     {options.mapJsonFile, &request.mapJson, "--map"},
                     {options.planFile, &request.plan, "--plan"},
                     {overview, &request.overview, "--plan"},
                     {options.lifFile, &request.lif, "--lif"}};
    for (const auto &d : documents) {
        if (d.given.isEmpty())
            continue;
        // filePath leaves an absolute name as it is and puts a relative one inside outDir. A name
        // such as "maps/site.csv" may need a directory of its own, which is made next.
        const QFileInfo info(QDir(outDir).filePath(d.given));
        if (!QDir().mkpath(info.absolutePath())) {
            message(QStringLiteral("%1: cannot make directory \"%2\"")
                        .arg(QLatin1String(d.what), info.absolutePath()));
            return false;
        }
        *d.name = OutputName::file(info.absoluteFilePath());
    }
    outputs = std::make_unique<SaveOutputs>(request, &writers);
    QString error;
    if (!outputs->isValid(&error)) {
        message(QStringLiteral("--out: cannot write: %1").arg(error));
        return false;
    }
    outputs->setListsMarkerFiles(false);
    // Both notices are set before render adds the first marker, so that none is missed. Markers
    // after the tenth are only counted here, and finalStatus tells how many there were.
    outputs->setUnplacedNotice([this](const MarkerPlacement &p) {
        // The first few by value, the rest counted.
        if (++unplaced <= 10)
            message(QStringLiteral("--lif: \"%1\" has no floor position; it has no node").arg(p.value));
    });
    // The count matters as much as the message: failedFiles is what makes finalStatus return
    // SomeNotWritten for files that could not be written.
    outputs->setFailureNotice([this](const QString &path, const QString &reason) {
        message(QStringLiteral("\"%1\" not written: %2").arg(CliText::path(path), reason));
        ++failedFiles;
    });
    return true;
}

CliRun::Status CliRun::exec()
{
    // The order of the steps matters: each check may end the run before any output is opened, and
    // the later ones build on what the earlier ones set, takeSlice's first and total above all.
    if (!prepare())
        return BadUsage;

    CodeRunSource source;
    Status refusal = BadUsage;
    const qint64 size = runSize(source, &refusal);
    if (size < 0)
        return refusal;
    if (!takeSlice(size))
        return BadUsage;
    if (!options.force && !fitsFreeSpace(source))
        return SomeNotWritten;
    if (!identifySetAndCheckRepeats(source))
        return SomeNotWritten;
    if (!openOutputs())
        return BadUsage;

    // Made only once every check has passed, so a refused run never shows a progress line. It
    // appears only on a terminal and without --quiet.
    progress = std::make_unique<ProgressLine>(total, !options.quiet && ProgressLine::stderrIsTerminal());
    render(source);
    // Once the marker files are finished, every marker still queued is settled, so the
    // feedDocuments that follows can empty the queue. Only then may finishAll close the documents,
    // and only after that are their final names known.
    outputs->finish(SaveOutputs::Stage::Files);
    feedDocuments();
    progress->finish(done);
    outputs->finishAll();
    reportRenamedDocuments();
    return finalStatus();
}

bool CliRun::takeSlice(qint64 size)
{
    first = options.rangeGiven ? options.rangeFirst : 0;
    // Compared by subtraction, since first + count could overflow. The test of first goes ahead of
    // it and keeps size - first above 0: with 100 values and first 90, a count of 10 passes and 11
    // is refused.
    if (options.rangeGiven && (first >= size || options.rangeCount > size - first)) {
        message(QStringLiteral("--range: %1:%2 runs past the run's end (the run has %3 values, "
                               "numbered from 0)")
                    .arg(first).arg(options.rangeCount).arg(size));
        return false;
    }
    total = options.rangeGiven ? options.rangeCount : size;
    return true;
}

void CliRun::render(const CodeRunSource &source)
{
    // Enough markers ahead (about 21 KB each) that the drawing threads go
    // on while the main thread waits for a file or writes a page; gone,
    // with the threads' canvases, before the documents are read back.
    std::optional<LabelGrid> labels;
    if (!options.zplFile.isEmpty())
        labels = options.label;
    // Labels alone: the marker's pixels go nowhere, so neither are they
    // packed nor read back; the label is read back instead.
    // Vector outputs draw the marker from its style and value: its
    // PNG is packed only for a PNG file or a raster output.
    const bool documents = options.svg || !options.pdfFile.isEmpty() || !options.sheetsFile.isEmpty();
    const bool pixels = options.png || (documents && !options.vector);
    // With --svg --vector the marker counts as drawn although no PNG is packed, so it is read
    // back. With --zpl alone it is not drawn, and reading back is off. With --map alone there is
    // no label to read either, so it stays on.
    const bool drawn = pixels || documents;
    // Vector pages' values drawn on the workers too.
    const bool vectorForms =
        options.vector && (!options.pdfFile.isEmpty() || !options.sheetsFile.isEmpty());
    // Sixteen markers ahead per thread: 8 threads allow 128, which at about 21 KB each is under 3
    // MB.
    RenderStream stream(options.style, MarkerCanvas(),
                        {16 * pool.maxThreadCount(), &pool,
                         drawn || !labels ? ReadBackMode::On : ReadBackMode::Off, labels, pixels,
                         vectorForms});
    const auto consumer = [this](RenderStream::Item &item) { consume(item); };
    const qint64 end = first + total;
    if (options.mode == CliOptions::Mode::Csv) {
        const PlacementMode mode = options.placementMode();
        qint64 index = 0;
        const CsvCodeReader::Result read =
            CsvCodeReader::forEach(options.csvPath, [&](const QString &value) {
                if (index >= end)
                    return false;
                // The index is compared before it steps, so with first 2 the values 0 and 1 are
                // passed over and value 2 is the first one pushed.
                if (index++ >= first)
                    stream.pushConsuming(Placement::fromValue(value, mode), consumer);
                return index < end;
            });
        // Markers already pushed are consumed before the message, so their own reports come first.
        // The changed file then counts as a failed one, which keeps the run from ending as
        // AllWritten.
        if (read.status != CsvCodeReader::Status::Read) {
            stream.drain(consumer);
            message(QStringLiteral("csv: \"%1\" changed while it was read").arg(options.csvPath));
            ++failedFiles;
        }
    } else {
        for (qint64 i = first; i < end; ++i)
            stream.pushConsuming(source.at(i), consumer);
    }
    stream.drain(consumer);
}

void CliRun::reportRenamedDocuments()
{
    // A name taken by the time the document was complete gets the next free one.
    const struct
    {
        const QString &given;
        SaveOutputs::Stage stage;
        const char *what;
    } documents[] = {{options.pdfFile, SaveOutputs::Stage::Pdf, "--pdf"},
                     {options.sheetsFile, SaveOutputs::Stage::Sheets, "--sheets"},
                     {options.zplFile, SaveOutputs::Stage::Labels, "--zpl"},
                     {options.mapFile, SaveOutputs::Stage::Map, "--map"},
                     {options.mapJsonFile, SaveOutputs::Stage::Map, "--map"},
                     {options.planFile, SaveOutputs::Stage::Map, "--plan"},
                     {overviewFile(), SaveOutputs::Stage::Map, "--plan"},
                     {options.lifFile, SaveOutputs::Stage::Map, "--lif"}};
    for (const auto &d : documents) {
        if (d.given.isEmpty())
            continue;
        // The stage's file of this name: the name itself, or it with "-N".
        const QFileInfo asked(QDir(outDir).filePath(d.given));
        // The suffix is kept with its dot and cut off the name, because the number goes between
        // the two: "set.pdf" splits into "set" and ".pdf".
        const QString suffix = asked.suffix().isEmpty() ? QString() : QLatin1Char('.') + asked.suffix();
        const QString base = asked.fileName().left(asked.fileName().size() - suffix.size());
        // A stage may have written several files, as Map does for maps, plan, overview and layout,
        // so each path has to match this document's directory, suffix and base before it is
        // reported.
        for (const QString &path : outputs->report(d.stage).writtenPaths) {
            const QFileInfo written(path);
            const QString name = written.fileName();
            if (written.absolutePath() != asked.absolutePath() || !name.endsWith(suffix, Qt::CaseInsensitive)
                || name == asked.fileName())
                continue;
            // What stands between base and suffix: "set-2.pdf" leaves "-2", which the pattern
            // accepts as a number added to a taken name, while "set-old.pdf" leaves "-old" and is
            // passed over.
            const QString middle = name.mid(base.size(), name.size() - base.size() - suffix.size());
            static const QRegularExpression taken(QStringLiteral("\\A-\\d+\\z"));
            if (name.startsWith(base) && taken.match(middle).hasMatch())
                message(QStringLiteral("%1: \"%2\" exists; wrote \"%3\"")
                            .arg(QLatin1String(d.what), d.given, CliText::path(path)));
        }
    }
}

CliRun::Status CliRun::finalStatus()
{
    // The first ten were named as they came up, so 14 in all are reported here as 4 more. Missing
    // floor positions alone do not change the exit status.
    if (unplaced > 10)
        message(QStringLiteral("--lif: %1 more markers have no floor position and no node")
                    .arg(unplaced - 10));
    // Either kind of loss gives SomeNotWritten: a value refused as a marker or a file that failed.
    // The number made leaves out refused values only, so 2 refused of 100 give 98 made.
    if (refused > 0 || failedFiles > 0) {
        message(QStringLiteral("%1 of %2 made, %3 refused, %4 not written")
                    .arg(total - refused)
                    .arg(CliText::count(total, "marker", "markers"),
                         CliText::count(refused, "value", "values"),
                         CliText::count(failedFiles, "file", "files")));
        return SomeNotWritten;
    }
    return AllWritten;
}

void CliRun::consume(RenderStream::Item &item)
{
    // Refused values count as well, or the progress could not reach the total.
    ++done;
    const MarkerResult &result = item.result;
    // A refused value ends here and never enters awaitingFiles, so the indexes in the queue may
    // have gaps and feedDocuments must not expect them to be consecutive.
    if (!result.ok()) {
        ++refused;
        message(QStringLiteral("%1 \"%2\" refused: %3")
                    .arg(which(item.index), item.code(), MarkerRefusal::reason(result)));
        progress->advance(done);
        return;
    }
    OutputMarker marker;
    marker.index = item.index;
    marker.name = result.name;
    marker.png = std::move(item.marker.png);
    marker.label = std::move(item.label);
    marker.vectorForm = std::move(item.vectorForm);
    marker.placement = std::move(item.placement);
    // Has to follow the move of the placement: the style, the read-back result and the printer are
    // written into the marker's own copy, and an assignment after them would wipe them out.
    Placement::setStyle(marker.placement, options.style);
    marker.style = item.marker.style;
    marker.placement.readBack = item.marker.readBack ? ReadBack::Yes : ReadBack::No;
    marker.placement.printer = options.printer.name;
    // Handed to the file stage before it is queued, because the queue waits for these files to
    // settle; the move into the queue then leaves the local marker empty.
    outputs->add(SaveOutputs::Stage::Files, marker);
    awaitingFiles.push_back(std::move(marker));
    feedDocuments();
    progress->advance(done);
}

void CliRun::feedDocuments()
{
    // Looks at the front only, so the documents get their markers in the order of the run even
    // when the files of a later one are settled first. It does not wait: what is unsettled stays
    // queued for the next call.
    while (!awaitingFiles.empty() && outputs->filesSettled(awaitingFiles.front().index)) {
        OutputMarker &marker = awaitingFiles.front();
        // Done before the stages below take the marker, so that the site map lists the names the
        // files really got.
        outputs->correctFileNames(marker);
        for (const SaveOutputs::Stage stage :
             {SaveOutputs::Stage::Pdf, SaveOutputs::Stage::Sheets, SaveOutputs::Stage::Labels,
              SaveOutputs::Stage::Map})
            outputs->add(stage, marker);
        // Removed last, as marker refers to the queue's front element and is not valid after this.
        awaitingFiles.pop_front();
    }
}
