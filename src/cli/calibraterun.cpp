// SPDX-License-Identifier: Apache-2.0
#include "cli/calibraterun.h"

#include "cli/clitext.h"
#include "core/verify/expectedset.h"
#include "core/verify/printcalibration.h"
#include "core/verify/printcheck.h"
#include "core/output/printerprofilefile.h"
#include "core/verify/scanimage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void printLine(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

// Six decimals: a scan measures a sheet to a few micrometres in 65 mm.
double rounded(double scale)
{
    return std::round(scale * 1e6) / 1e6;
}

QString counted(int n, const char *one, const char *many)
{
    return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                  : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

QString percent(double scale)
{
    return QString::number(scale * 100, 'f', 3) + QStringLiteral(" %");
}

} // namespace

CalibrateRun::CalibrateRun(const CliOptions &options) : options(options) {}

void CalibrateRun::message(const QString &text) const
{
    CliText::message(text);
}

bool CalibrateRun::measure(QVector<ImageFindings> *pages)
{
    // No set: every marker is measured as one not of it, which is all the
    // lattice needs.
    const PrintCheck check(ExpectedSet(), options.check);
    for (const QString &path : options.images) {
        ScanSource source(path, options.scanLimits);
        QString error;
        if (!source.open(&error)) {
            message(QStringLiteral("\"%1\": %2").arg(path, error));
            return false;
        }
        if (source.pageCount() < 1) {
            message(QStringLiteral("\"%1\": the file holds no page to measure").arg(path));
            return false;
        }
        for (int i = 0; i < source.pageCount(); ++i) {
            const ScanImage scan = source.page(i, &error);
            if (scan.image.isNull()) {
                message(QStringLiteral("\"%1\": %2").arg(path, error));
                return false;
            }
            // A damaged scan measures nothing one could trust.
            if (!scan.damage.isEmpty()) {
                message(QStringLiteral("\"%1\"%2: %3")
                            .arg(path,
                                 scan.page > 0 ? QStringLiteral(" page %1").arg(scan.page) : QString(),
                                 scan.damage));
                return false;
            }
            const ImageFindings page = check.checkImage(scan);
            // Only markers that were read measure the lattice.
            const int read = int(std::count_if(page.markers.cbegin(), page.markers.cend(),
                                               [](const MarkerFinding &m) { return m.read; }));
            if (!options.quiet)
                printLine(QStringLiteral("%1%2: %3")
                              .arg(path,
                                   scan.page > 0 ? QStringLiteral(" page %1").arg(scan.page) : QString(),
                                   counted(read, "marker", "markers")));
            pages->append(page);
        }
    }
    return true;
}

CalibrateRun::Status CalibrateRun::exec()
{
    QVector<ImageFindings> pages;
    if (!measure(&pages))
        return BadUsage;
    const PrintCalibration calibration = PrintCalibrator::calibrate(pages);
    if (!calibration.valid) {
        message(QStringLiteral("no calibration: %1").arg(calibration.error));
        return Refused;
    }

    PrinterProfile profile;
    profile.name = options.profileName.isEmpty() ? QFileInfo(options.profileFile).completeBaseName()
                                                 : options.profileName;
    if (profile.name.trimmed().isEmpty())
        profile.name = QFileInfo(options.profileFile).fileName();
    profile.scaleX = rounded(calibration.scaleX);
    profile.scaleY = rounded(calibration.scaleY);
    const QDateTime now = QDateTime::currentDateTime();
    profile.measured = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
    QStringList sources;
    for (const QString &path : options.images)
        sources << QFileInfo(path).fileName();
    profile.source = sources.join(QStringLiteral("; "));

    printLine(QStringLiteral("printer \"%1\": scale X %2  Y %3 (%4 on %5, rms %6 mm off the lattice)")
                  .arg(profile.name, percent(profile.scaleX), percent(profile.scaleY),
                       counted(calibration.markers, "marker", "markers"),
                       counted(calibration.pages, "page", "pages"))
                  .arg(calibration.rmsMm, 0, 'f', 3));
    std::fflush(stdout);
    QString error;
    if (!PrinterProfileFile::write(options.profileFile, profile, &error)) {
        message(error);
        return Refused;
    }
    if (!options.quiet)
        printLine(QStringLiteral("profile written to \"%1\"")
                      .arg(CliText::path(options.profileFile)));
    return Written;
}
