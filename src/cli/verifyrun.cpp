// SPDX-License-Identifier: Apache-2.0
#include "cli/verifyrun.h"

#include "cli/clitext.h"
#include "core/verify/expectedset.h"
#include "core/output/fileclaims.h"
#include "core/verify/printcheckreport.h"
#include "core/verify/printjudgement.h"
#include "cli/progressline.h"
#include "core/verify/scanpages.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QThread>
#include <QtConcurrent>

#include <cmath>
#include <cstdio>

namespace {

const char *const annotatedPattern = "%1/%2.png";

QString percent(double scale, double tolerancePercent)
{
    if (!std::isfinite(scale))
        return QStringLiteral("-");
    return QString::number(scale * 100, 'f', PrintJudgement::figureDecimals(scale, tolerancePercent))
        + QStringLiteral(" %");
}

QString dpiText(double dpi)
{
    return QString::number(std::round(dpi * 10) / 10);
}

QString gradeText(char grade)
{
    return grade ? QString(QLatin1Char(grade)) : QStringLiteral("-");
}

QString markerLine(const MarkerFinding &m, double tolerance)
{
    if (!m.read) {
        QStringList parts{QStringLiteral("(unreadable)")};
        if (!m.expectedValue.isEmpty())
            parts << QStringLiteral("expected %1").arg(m.expectedValue);
        const QString cell = PrintJudgement::cellName(m.sheet, m.cell);
        if (!cell.isEmpty())
            parts << cell;
        parts << QStringLiteral("at %1, %2 px").arg(qRound(m.centerPx.x())).arg(qRound(m.centerPx.y()));
        parts << QStringLiteral("FAILED");
        return QStringLiteral("  ") + parts.join(QStringLiteral("  "));
    }
    QStringList parts{m.value};
    if (!m.expected)
        parts << QStringLiteral("not of the set");
    const QString cell = PrintJudgement::cellName(m.sheet, m.cell);
    if (!cell.isEmpty())
        parts << cell;
    parts << QStringLiteral("X %1  Y %2").arg(percent(m.scaleX, tolerance), percent(m.scaleY, tolerance));
    parts << QStringLiteral("growth %1")
                 .arg(std::isfinite(m.printGrowth) ? QString::asprintf("%+.3f", m.printGrowth)
                                                   : QStringLiteral("-"));
    parts << QStringLiteral("bit errors %1")
                 .arg(m.bitErrors >= 0 ? QString::number(m.bitErrors) : QStringLiteral("-"));
    parts << QStringLiteral("grade %1").arg(gradeText(m.grades.overall));
    parts << (m.passed ? QStringLiteral("passed") : QStringLiteral("FAILED"));
    return QStringLiteral("  ") + parts.join(QStringLiteral("  "));
}

QString imageLine(const ImageFindings &image, double tolerance)
{
    QString line = image.file;
    if (image.page > 0)
        line += QStringLiteral(" page %1").arg(image.page);
    QStringList parts;
    if (image.dpiX > 0 && image.dpiY > 0)
        parts << (image.dpiX == image.dpiY
                      ? QStringLiteral("%1 dpi").arg(dpiText(image.dpiX))
                      : QStringLiteral("%1 x %2 dpi").arg(dpiText(image.dpiX), dpiText(image.dpiY)));
    else
        parts << QStringLiteral("resolution unknown");
    if (std::isfinite(image.scaleX) || std::isfinite(image.scaleY))
        parts << QStringLiteral("scale X %1  Y %2").arg(percent(image.scaleX, tolerance),
                                                        percent(image.scaleY, tolerance));
    if (std::isfinite(image.rotationDeg))
        parts << QStringLiteral("rotated %1 deg").arg(image.rotationDeg, 0, 'f', 2);
    if (image.perspective)
        parts << QStringLiteral("seen at an angle");
    parts << (image.markers.size() == 1 ? QStringLiteral("1 marker")
                                        : QStringLiteral("%1 markers").arg(image.markers.size()));
    if (!image.setId.isEmpty())
        parts << QStringLiteral("sheet of set %1 page %2").arg(image.setId).arg(image.setPage);
    parts += image.problems;
    return line + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

void printLine(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

} // namespace

struct VerifyRun::Page
{
    int index = 0;           // in `pages`
    QString annotatedStem;
    QString annotatedPath;   // reserved in page order
};

struct VerifyRun::PageResult
{
    ImageFindings findings;
    QString notWritten;      // the annotated file's path when it failed
    QString error;
};

VerifyRun::VerifyRun(const CliOptions &options) : options(options) {}

VerifyRun::~VerifyRun()
{
    pool.waitForDone();
}

void VerifyRun::message(const QString &text)
{
    CliText::message(text, progress.get());
}

bool VerifyRun::loadExpected(ExpectedSet *set)
{
    const bool map = !options.expectMap.isEmpty();
    const QString option = map ? QStringLiteral("--map") : QStringLiteral("--expect");
    const QString path = map ? options.expectMap : options.expectValues;
    QString error;
    const bool read = map ? ExpectedSet::fromMapFile(path, set, &error)
                          : ExpectedSet::fromValueFile(path, options.style, set, &error);
    if (!read) {
        message(QStringLiteral("%1 \"%2\": %3").arg(option, path, error));
        return false;
    }
    if (set->isEmpty()) {
        message(QStringLiteral("%1 \"%2\": the file names no marker").arg(option, path));
        return false;
    }
    return true;
}

bool VerifyRun::countPages()
{
    QVector<ScanPages::Refusal> refusals;
    const bool ok = pages.open(options.images, &refusals, options.scanLimits);
    for (const ScanPages::Refusal &r : refusals)
        message(QStringLiteral("\"%1\": %2").arg(r.file, r.reason));
    return ok;
}

FileClaims *VerifyRun::claimsFor(const QString &dir)
{
    const QString key = QDir::cleanPath(QDir(dir).absolutePath());
    std::unique_ptr<FileClaims> &slot = claims[key];
    if (!slot)
        slot = std::make_unique<FileClaims>(key);
    return slot.get();
}

bool VerifyRun::prepareOutputs()
{
    // Before any page is read, so a run cannot end with its findings unwritten.
    const struct
    {
        QString dir;
        const char *what;
    } outputs[] = {{options.reportFile.isEmpty() ? QString()
                                                 : QFileInfo(options.reportFile).absolutePath(),
                    "--report"},
                   {options.annotateDir, "--annotate"}};
    for (const auto &o : outputs) {
        if (o.dir.isEmpty())
            continue;
        if (!QDir().mkpath(o.dir)) {
            message(QStringLiteral("%1: cannot make directory \"%2\"")
                        .arg(QLatin1String(o.what), CliText::path(o.dir)));
            return false;
        }
        const FileClaims *c = claimsFor(o.dir);
        if (!c->isValid()) {
            message(QStringLiteral("%1: cannot write in \"%2\": %3")
                        .arg(QLatin1String(o.what), CliText::path(o.dir), c->error()));
            return false;
        }
    }
    if (!options.annotateDir.isEmpty())
        annotateClaims = claimsFor(options.annotateDir);
    return true;
}

VerifyRun::PageResult VerifyRun::checkPage(const PrintCheck &check, const Page &page)
{
    PageResult r;
    QImage grey;
    r.findings = pages.check(check, page.index, annotateClaims ? &grey : nullptr);
    if (grey.isNull())   // not annotated, or not read
        return r;
    QByteArray png;
    {
        QImage marked = PrintCheckFiles::annotated(grey, r.findings);
        grey = QImage();   // the grey page is not needed any more
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (marked.isNull() || !marked.save(&buffer, "PNG")) {
            r.notWritten = page.annotatedPath;
            r.error = QStringLiteral("the annotated page could not be made");
            return r;
        }
    }
    QString path, error;
    if (!annotateClaims->write(png, page.annotatedPath, annotatedPattern, page.annotatedStem, &path,
                               &error)) {
        r.notWritten = path;
        r.error = error;
    }
    return r;
}

QVector<ImageFindings> VerifyRun::checkPages(const PrintCheck &check)
{
    std::vector<Page> queue;
    for (int i = 0; i < pages.size(); ++i) {
        Page page;
        page.index = i;
        if (annotateClaims) {
            ImageFindings named;
            named.file = pages.page(i).file;
            named.page = pages.page(i).number;
            page.annotatedStem = PrintCheckFiles::annotatedName(named);
            page.annotatedStem.chop(4);   // ".png", the pattern's
            // Names are handed out in page order, whichever page is done first.
            page.annotatedPath = annotateClaims->reserve(annotatedPattern, page.annotatedStem);
        }
        queue.push_back(std::move(page));
    }

    pool.setMaxThreadCount(options.jobs > 0 ? options.jobs : QThread::idealThreadCount());
    progress = std::make_unique<ProgressLine>(pages.size(),
                                              !options.quiet && ProgressLine::stderrIsTerminal());
    // Every page is queued at once: a page is read only when its task runs,
    // so the pages in memory are never more than the threads.
    QVector<QFuture<PageResult>> running;
    running.reserve(int(queue.size()));
    for (const Page &page : queue)
        running.append(QtConcurrent::run(&pool, [this, &check, page] { return checkPage(check, page); }));

    QVector<ImageFindings> findings;
    int done = 0;
    for (QFuture<PageResult> &future : running) {
        PageResult r = future.result();
        future = QFuture<PageResult>();
        if (!r.error.isEmpty()) {
            message(QStringLiteral("\"%1\" not written: %2")
                        .arg(CliText::path(r.notWritten), r.error));
            ++notWritten;
        }
        findings.append(std::move(r.findings));
        progress->advance(++done);
    }
    progress->finish(done);
    progress.reset();
    return findings;
}

void VerifyRun::printSummary(const PrintCheckReport &report) const
{
    QString partial;
    if (options.check.partial)
        partial = QStringLiteral(" (partial: %1 of the set not on the images)").arg(report.notSeen);
    printLine(QStringLiteral("%1: %2 of %3 expected markers found, %4 missing, %5 unreadable, "
                             "%6 unexpected, %7 duplicates%8")
                  .arg(report.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"))
                  .arg(report.found.size())
                  .arg(report.expected.size())
                  .arg(report.missing.size())
                  .arg(report.unreadable.size())
                  .arg(report.unexpected.size())
                  .arg(report.duplicates.size())
                  .arg(partial));
    if (options.quiet)
        return;
    const double tolerance = options.check.tolerancePercent;
    for (const ImageFindings &image : report.images) {
        printLine(imageLine(image, tolerance));
        for (const MarkerFinding &m : image.markers)
            printLine(markerLine(m, tolerance));
    }
    for (const QString &problem : report.problems)
        printLine(QStringLiteral("problem: ") + problem);
    for (const QString &note : report.notes)
        printLine(QStringLiteral("note: ") + note);
    // One page checked against a whole site's map.
    if (!options.check.partial && !report.found.isEmpty() && report.missing.size() >= report.found.size())
        printLine(QStringLiteral("note: most of the set is not on these scans; --partial checks only "
                                 "the markers and sheets on them against the map"));
    printLine(QStringLiteral("The grades are indicative: a scan is not a calibrated verifier."));
}

bool VerifyRun::writeReport(const PrintCheckReport &report)
{
    const QFileInfo asked(options.reportFile);
    // The suffix stays last when the name is taken: report-2.json.
    QString stem = asked.completeBaseName();
    QByteArray pattern = "%1/%2";
    if (!stem.isEmpty() && !asked.suffix().isEmpty() && !asked.suffix().contains(QLatin1Char('%')))
        pattern += '.' + asked.suffix().toUtf8();
    else
        stem = asked.fileName();
    QString path, error;
    if (!claimsFor(asked.absolutePath())->write(PrintCheckFiles::json(report), pattern.constData(),
                                                 stem, &path, &error)) {
        message(QStringLiteral("\"%1\" not written: %2").arg(CliText::path(path), error));
        return false;
    }
    if (QFileInfo(path).fileName() != asked.fileName())
        message(QStringLiteral("--report: \"%1\" exists; wrote \"%2\"")
                    .arg(options.reportFile, CliText::path(path)));
    return true;
}

VerifyRun::Status VerifyRun::exec()
{
    ExpectedSet expected;
    if (!loadExpected(&expected) || !countPages() || !prepareOutputs())
        return BadUsage;
    const PrintCheck check(expected, options.check);
    const PrintCheckReport report = check.report(checkPages(check));
    // A file of which no page could be read is an unreadable input, as one
    // refused when it was opened; the pages checked are reported all the same.
    const QVector<ScanPages::Refusal> unread = pages.unreadable();
    for (const ScanPages::Refusal &r : unread)
        message(QStringLiteral("\"%1\": %2").arg(r.file, r.reason));
    printSummary(report);
    std::fflush(stdout);
    if (!options.reportFile.isEmpty() && !writeReport(report))
        ++notWritten;
    if (!unread.isEmpty())
        return BadUsage;
    return report.passed && notWritten == 0 ? Passed : Failed;
}
