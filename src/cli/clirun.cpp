#include "clirun.h"

#include "coderunsource.h"
#include "csvcodes.h"
#include "markerfiles.h"
#include "markerpdf.h"
#include "progressline.h"
#include "sitemaptable.h"
#include "stagedfile.h"
#include "stagingarea.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <limits>

// A PDF or map file written as the run goes and named at its end.
struct CliRun::StreamedFile
{
    QString path;        // the reserved final path
    QString what;        // "--pdf", "--map"
    std::unique_ptr<StagingArea> area;
    std::unique_ptr<StagedFile> staged;
    QByteArray pattern;  // "%1/<base>-N.<suffix>" pattern of its name
    bool failed = false;
};

namespace {

// A taken name is tried again with the next suffix; a few rounds settle a race.
constexpr int placeAttempts = 4;

QString describeFit(const MarkerFit &fit)
{
    QStringList parts;
    if (fit.has(MarkerFit::SymbolOutsideCircle))
        parts << QStringLiteral("the symbol and its quiet zone leave the big circle");
    if (fit.has(MarkerFit::SmallCircleInQuietZone))
        parts << QStringLiteral("a small circle reaches the quiet zone");
    if (fit.has(MarkerFit::AssistLineInQuietZone))
        parts << QStringLiteral("an assist line reaches the quiet zone");
    if (fit.has(MarkerFit::CaptionInQuietZone))
        parts << QStringLiteral("the caption runs into the symbol's quiet zone");
    if (fit.has(MarkerFit::CaptionCut))
        parts << QStringLiteral("the caption does not fit its box whole");
    if (fit.has(MarkerFit::AxisLabelCut))
        parts << QStringLiteral("an axis label is cut");
    if (fit.largestModuleSize > 0)
        parts << QStringLiteral("moduleSize %1 or less fits").arg(fit.largestModuleSize);
    if (fit.largestCaptionSize > 0)
        parts << QStringLiteral("textFontSize %1 or less fits").arg(fit.largestCaptionSize);
    return parts.join(QStringLiteral("; "));
}

// The name pattern of a file the user named: "%1/%2.<suffix>" with the base
// name as stem, so a taken name becomes "<base>-2.<suffix>". A suffix that
// cannot be written in Latin-1 stays part of the stem.
QByteArray userPattern(const QFileInfo &info, QString *stem)
{
    const QString suffix = info.suffix();
    const bool plain = !suffix.isEmpty() && !suffix.contains(QLatin1Char('%'))
        && std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.unicode() < 0x80; });
    *stem = plain ? info.completeBaseName() : info.fileName();
    return plain ? "%1/%2." + suffix.toLatin1() : QByteArray("%1/%2");
}

} // namespace

CliRun::CliRun(const CliOptions &options) : options(options) {}

CliRun::~CliRun()
{
    pool.waitForDone();
}

QString CliRun::refusalReason(const MarkerResult &result)
{
    switch (result.status) {
    case MarkerStatus::Ok:
        return QString();
    case MarkerStatus::EmptyText:
        return QStringLiteral("the value is empty");
    case MarkerStatus::OverCapacity:
        return QStringLiteral("too long for the symbol size (%1 of at most %2)")
            .arg(result.estimate)
            .arg(result.capacityLimit);
    case MarkerStatus::SymbolTooLarge:
        return QStringLiteral("the module size makes the symbol far larger than the marker");
    case MarkerStatus::EncodingFailed:
        return QStringLiteral("the value does not fit the symbol size, or the module size is too small");
    case MarkerStatus::Unreadable: {
        const QString fit = describeFit(result.fit);
        return QStringLiteral("the marker does not read back as its value")
            + (fit.isEmpty() ? QString() : QStringLiteral(": ") + fit);
    }
    case MarkerStatus::CaptionNotWhole:
        return QStringLiteral("the caption or an axis label would not show whole: ")
            + describeFit(result.fit);
    case MarkerStatus::OutOfMemory:
        return QStringLiteral("out of memory");
    }
    return QString();
}

void CliRun::message(const QString &text)
{
    if (progress)
        progress->interrupt();
    std::fprintf(stderr, "qira-dmcode-cli: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString CliRun::which(const MarkerStream::Item &item) const
{
    const qint64 place = options.rangeFirst + item.index + 1;
    return options.mode == CliOptions::Mode::Csv ? QStringLiteral("line %1").arg(place)
                                                 : QStringLiteral("value %1").arg(place);
}

bool CliRun::openStreamed(StreamedFile &file, const QString &given, const char *what)
{
    file.what = QLatin1String(what);
    const QFileInfo info(QDir(outDir).filePath(given));
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir)) {
        message(QStringLiteral("%1: cannot make directory \"%2\"").arg(file.what, dir));
        return false;
    }
    QString stem;
    file.pattern = userPattern(info, &stem);
    const OutputPathReserver::Reservation claim =
        reserver.reserve(file.pattern.constData(), dir, stem);
    if (!claim.ok()) {
        message(QStringLiteral("%1: %2").arg(file.what, claim.error));
        return false;
    }
    file.path = claim.path;
    if (QFileInfo(file.path).fileName() != info.fileName())
        message(QStringLiteral("%1: \"%2\" exists; writing \"%3\"")
                    .arg(file.what, info.filePath(), file.path));
    file.area = std::make_unique<StagingArea>(dir);
    file.staged = std::make_unique<StagedFile>(*file.area);
    QString error;
    if (!file.area->isValid() || !file.staged->open(&error)) {
        message(QStringLiteral("%1: cannot write into \"%2\" %3").arg(file.what, dir, error));
        return false;
    }
    return true;
}

bool CliRun::closeStreamed(StreamedFile &file)
{
    QString error;
    const bool ok = !file.failed
        && file.staged->commit(file.path, file.staged->device()->size(), &error) == StagedFile::Placed;
    if (!ok) {
        message(QStringLiteral("%1: \"%2\" not written%3")
                    .arg(file.what, file.path, error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        ++failedFiles;
    }
    reserver.release(file.path);
    file.staged.reset();
    return ok;
}

bool CliRun::prepare()
{
    outDir = QDir(options.outDir).absolutePath();
    if (!QDir().mkpath(outDir)) {
        message(QStringLiteral("--out: cannot make directory \"%1\"").arg(options.outDir));
        return false;
    }
    if (options.png || options.svg) {
        area = std::make_unique<StagingArea>(outDir);
        if (!area->isValid()) {
            message(QStringLiteral("--out: \"%1\" takes no files").arg(options.outDir));
            return false;
        }
    }
    stamp = options.stamp.isEmpty() ? OutputNames::stamp(QDateTime::currentDateTime())
                                    : options.stamp;
    pool.setMaxThreadCount(options.jobs > 0 ? options.jobs : QThread::idealThreadCount());
    return true;
}

CliRun::Status CliRun::exec()
{
    if (!prepare())
        return BadUsage;

    // The run's values: counted first, so a slice knows where it stands and
    // a CSV file that cannot be used makes nothing, as in the window.
    CodeRunSource source;
    qint64 runSize = 0;
    const PlacementMode mode = options.placementMode();
    switch (options.mode) {
    case CliOptions::Mode::Values: {
        CodeRun run;
        run.codes = options.values;
        for (const QString &v : options.values)
            run.placements.append(Placement::fromValue(v, mode));
        source = CodeRunSource::fromRun(run);
        break;
    }
    case CliOptions::Mode::Csv: {
        const CsvCodeReader::Result counted = CsvCodeReader::count(options.csvPath);
        switch (counted.status) {
        case CsvCodeReader::Status::Read:
        case CsvCodeReader::Status::Cancelled:
            break;
        case CsvCodeReader::Status::CannotOpen:
        case CsvCodeReader::Status::ReadFailed:
            message(QStringLiteral("csv: cannot read \"%1\"").arg(options.csvPath));
            return BadUsage;
        case CsvCodeReader::Status::ControlCharacter:
            message(QStringLiteral("csv \"%1\": line %2 holds a control character; no marker made")
                        .arg(options.csvPath).arg(counted.line));
            return SomeNotWritten;
        case CsvCodeReader::Status::LineTooLong:
            message(QStringLiteral("csv \"%1\": line %2 is longer than %3 characters, more than any "
                                   "symbol holds; no marker made")
                        .arg(options.csvPath).arg(counted.line).arg(CsvCodeReader::maxValueLength));
            return SomeNotWritten;
        }
        runSize = counted.values;
        break;
    }
    case CliOptions::Mode::Grid:
        source = CodeRunSource::groundGrid(options.grid, options.letters.left(1),
                                           options.letters.mid(1, 1), options.rotation);
        break;
    case CliOptions::Mode::Rack:
        source = CodeRunSource::rackRow(options.rackStart, options.rackCount, options.rackStep);
        break;
    case CliOptions::Mode::Cross:
        source = CodeRunSource::fromRun(crossRun(options.centreX, options.centreY, options.distance,
                                                 options.angle, options.letters.left(1),
                                                 options.letters.mid(1, 1)));
        break;
    case CliOptions::Mode::Oblique: {
        if (obliquePointCount(options.line) > std::numeric_limits<int>::max()) {
            message(QStringLiteral("oblique: the line has more than %1 points; use a larger --distance")
                        .arg(std::numeric_limits<int>::max()));
            return BadUsage;
        }
        source = CodeRunSource::fromRun(obliqueRun(options.line, options.letters.left(1),
                                                   options.letters.mid(1, 1)));
        break;
    }
    case CliOptions::Mode::None:
        return BadUsage;
    }
    if (options.mode != CliOptions::Mode::Csv)
        runSize = source.size();

    const qint64 first = options.rangeGiven ? options.rangeFirst : 0;
    if (first >= runSize && runSize > 0) {
        message(QStringLiteral("--range: FIRST %1 is past the run's last value (the run has %2)")
                    .arg(first).arg(runSize));
        return BadUsage;
    }
    const qint64 end = options.rangeGiven ? std::min(runSize, first + options.rangeCount) : runSize;
    total = std::max<qint64>(0, end - first);

    if (!options.pdfFile.isEmpty()) {
        pdf = std::make_unique<StreamedFile>();
        if (!openStreamed(*pdf, options.pdfFile, "--pdf"))
            return BadUsage;
        pdfWriter = std::make_unique<MarkerPdf::Writer>(pdf->staged->device());
        QString error;
        const MarkerPdf::DocumentInfo info{QFileInfo(pdf->path).completeBaseName(),
                                           QDateTime::currentDateTime()};
        if (!pdfWriter->begin(info, &error)) {
            message(QStringLiteral("--pdf: %1").arg(error));
            pdf->failed = true;
        }
    }
    if (!options.mapFile.isEmpty()) {
        map = std::make_unique<StreamedFile>();
        if (!openStreamed(*map, options.mapFile, "--map"))
            return BadUsage;
        mapJson = options.mapFile.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
        const QByteArray head = mapJson ? QByteArray("[") : SiteMapTable::csvHeader();
        if (map->staged->device()->write(head) != head.size())
            map->failed = true;
    }

    progress = std::make_unique<ProgressLine>(total, !options.quiet && ProgressLine::stderrIsTerminal());
    // Enough values ahead to keep every thread busy while the oldest is written.
    const int lookAhead = 4 * pool.maxThreadCount() + 8;
    MarkerStream stream(options.style, MarkerCanvas(), lookAhead,
                        [this](MarkerStream::Item &item) { consume(item); }, &pool);

    if (options.mode == CliOptions::Mode::Csv) {
        qint64 index = 0;
        const CsvCodeReader::Result read =
            CsvCodeReader::forEach(options.csvPath, [&](const QString &value) {
                if (index >= end)
                    return false;
                if (index++ >= first)
                    stream.push(value, Placement::fromValue(value, mode));
                return index < end;
            });
        if (read.status != CsvCodeReader::Status::Read) {
            stream.finish();
            message(QStringLiteral("csv: \"%1\" changed while it was read").arg(options.csvPath));
            ++failedFiles;
        }
    } else {
        for (qint64 i = first; i < end; ++i) {
            const MarkerPlacement p = source.at(i);
            stream.push(p.value, p);
        }
    }
    stream.finish();
    progress->finish(done);

    if (pdf) {
        QString error;
        if (!pdf->failed && !pdfWriter->finish(&error)) {
            message(QStringLiteral("--pdf: %1").arg(error));
            pdf->failed = true;
        }
        // It counts only once it reads back whole.
        if (!pdf->failed) {
            const int pages = MarkerPdf::pageCount(pdf->staged->device(), &error);
            if (pages != pdfWriter->pages()) {
                message(QStringLiteral("--pdf: the written file does not read back: %1").arg(error));
                pdf->failed = true;
            }
        }
        closeStreamed(*pdf);
    }
    if (map) {
        const QByteArray tail = mapJson ? QByteArray(mapRows ? "\n]\n" : "]\n") : QByteArray();
        if (!tail.isEmpty() && map->staged->device()->write(tail) != tail.size())
            map->failed = true;
        closeStreamed(*map);
    }
    if (refused > 0 || failedFiles > 0) {
        message(QStringLiteral("%1 of %2 markers made, %3 values refused, %4 files not written")
                    .arg(total - refused).arg(total).arg(refused).arg(failedFiles));
        return SomeNotWritten;
    }
    return AllWritten;
}

QString CliRun::writeMarkerFile(const char *pattern, const QString &stem, const QByteArray &data)
{
    QString error;
    if (data.isEmpty()) {
        error = QStringLiteral("the file could not be made");
    } else {
        const QString key = QLatin1String(pattern) + stem;
        constexpr int rememberedStems = 4096;
        if (nextSuffix.size() > rememberedStems)
            nextSuffix.clear();
        for (int attempt = 0; attempt < placeAttempts; ++attempt) {
            const OutputPathReserver::Reservation claim =
                reserver.reserve(pattern, outDir, stem, nextSuffix.value(key, 1));
            if (!claim.ok()) {
                error = claim.error;
                break;
            }
            StagedFile staged(*area);
            const StagedFile::Result result = staged.writeAll(data, claim.path, &error);
            // Once on disk (or given up) the name needs no claim of ours.
            reserver.release(claim.path);
            if (result != StagedFile::Failed)
                nextSuffix.insert(key, claim.suffix + 1);
            if (result == StagedFile::Placed) {
                ++written;
                return claim.path;
            }
            if (result == StagedFile::Failed)
                break;
        }
    }
    message(QStringLiteral("\"%1\" not written: %2")
                .arg(OutputNames::fill(pattern, outDir, stem), error));
    ++failedFiles;
    return QString();
}

void CliRun::consume(MarkerStream::Item &item)
{
    ++done;
    const MarkerResult &result = item.outcome.result;
    if (!result.ok()) {
        ++refused;
        message(QStringLiteral("%1 \"%2\" refused: %3").arg(which(item), item.code,
                                                           refusalReason(result)));
        progress->update(done);
        return;
    }
    const QByteArray &png = item.outcome.marker.png;
    const QString stem = OutputNames::stem(result.name, stamp);
    MarkerPlacement &placement = item.placement;
    if (options.png)
        placement.pngFile = QFileInfo(writeMarkerFile(OutputNames::pngPattern, stem, png)).fileName();
    if (options.svg)
        placement.svgFile = QFileInfo(writeMarkerFile(OutputNames::svgPattern, stem,
                                                      MarkerFiles::svgDocument(png)))
                                .fileName();
    if (pdf && !pdf->failed) {
        QString error;
        if (pdfWriter->addPage(png, &error)) {
            placement.pdfPage = pdfWriter->pages();
        } else {
            message(QStringLiteral("--pdf: %1").arg(error));
            pdf->failed = true;
        }
    }
    if (map && !map->failed) {
        Placement::setStyle(placement, options.style);
        placement.readBack = item.outcome.marker.readBack ? ReadBack::Yes : ReadBack::No;
        QByteArray row;
        if (mapJson) {
            row = (mapRows ? ",\n" : "\n")
                + QJsonDocument(SiteMapTable::jsonObject(placement)).toJson(QJsonDocument::Compact);
        } else {
            row = SiteMapTable::csvRow(placement);
        }
        ++mapRows;
        if (map->staged->device()->write(row) != row.size())
            map->failed = true;
    }
    progress->update(done);
}
