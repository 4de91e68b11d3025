#include "markerfiles.h"

#include "outputnames.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>

void SaveReport::addWritten(const QString &path)
{
    ++written;
    writtenPaths.append(path);
}

void SaveReport::addFailure(const QString &path, const QString &reason)
{
    if (failed == 0)
        firstFailure = QStringLiteral("%1: %2").arg(path, reason);
    ++failed;
}

void SaveReport::add(const SaveReport &other)
{
    if (failed == 0)
        firstFailure = other.firstFailure;
    failed += other.failed;
    written += other.written;
    writtenPaths += other.writtenPaths;
}

namespace MarkerFiles {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool nonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

// The device's width() and height() are rounded to whole device pixels and
// can fall short of the page by up to half a pixel (236 for 236.1 at 100 dpi),
// which leaves a white strip along the right and bottom edges.
QRectF fullPageInDeviceUnits(const QPrinter &printer)
{
    const QSizeF points = printer.pageLayout().fullRect(QPageLayout::Point).size();
    return QRectF(QPointF(0, 0), points * (printer.resolution() / 72.0));
}

using Writer = bool (*)(const QImage &, const QString &, QString *);

void writeOne(SaveReport &report, OutputPathReserver &reserver, const char *pattern,
              const QString &dir, const QString &stem, const QImage &image, Writer writer)
{
    const OutputPathReserver::Reservation claim = reserver.reserve(pattern, dir, stem);
    if (!claim.ok()) {
        report.addFailure(claim.path, claim.error);
        return;
    }
    QString error;
    if (writer(image, claim.path, &error)) {
        report.addWritten(claim.path);
    } else {
        OutputPathReserver::discard(claim.path);
        report.addFailure(claim.path, error);
    }
}

} // namespace

bool writePng(const QImage &image, const QString &path, QString *error)
{
    // Format from the suffix, default quality.
    if (!image.save(path, nullptr, -1))
        return fail(error, QStringLiteral("PNG could not be written"));
    if (!nonEmptyFile(path))
        return fail(error, QStringLiteral("PNG file is missing or empty"));
    return true;
}

bool writeSvg(const QImage &image, const QString &path, QString *error)
{
    // The generator reports no write errors; owning the file makes them visible.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, file.errorString());

    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(image.size());
    generator.setViewBox(QRect(0, 0, image.width(), image.height()));
    generator.setTitle(QStringLiteral("SVG"));
    generator.setDescription(QStringLiteral("SVG File"));

    QPainter painter;
    if (!painter.begin(&generator))
        return fail(error, QStringLiteral("SVG could not be started"));
    painter.drawImage(QPoint(0, 0), image);
    if (!painter.end())
        return fail(error, QStringLiteral("SVG could not be completed"));
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    file.close();
    if (!nonEmptyFile(path))
        return fail(error, QStringLiteral("SVG file is missing or empty"));
    return true;
}

bool writePdf(const QList<QImage> &images, const QString &path, QString *error)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // setPageSizeMM() without the deprecated call: the same millimetre page.
    printer.setPageSize(QPageSize(QSizeF(pdfPageMm, pdfPageMm), QPageSize::Millimeter));
    printer.setFullPage(true);
    printer.setOutputFileName(path);

    QPainter painter;
    if (!painter.begin(&printer) || !painter.isActive())
        return fail(error, QStringLiteral("PDF could not be opened for writing"));
    for (int i = 0; i < images.size(); ++i) {
        const QImage &image = images.at(i);
        painter.drawImage(fullPageInDeviceUnits(printer), image,
                          QRect(0, 0, image.width(), image.height()));
        if (i + 1 < images.size() && !printer.newPage()) {
            painter.end();
            return fail(error, QStringLiteral("PDF page %1 could not be started").arg(i + 2));
        }
    }
    if (!painter.end())
        return fail(error, QStringLiteral("PDF could not be completed"));
    if (!nonEmptyFile(path))
        return fail(error, QStringLiteral("PDF file is missing or empty"));
    return true;
}

SaveReport saveImages(const QString &dir, const QList<QImage> &images,
                      const QStringList &names, bool png, bool svg,
                      OutputPathReserver &reserver,
                      const std::function<QDateTime()> &clock)
{
    SaveReport report;
    if (!png && !svg)
        return report;
    for (int i = 0; i < images.size(); ++i) {
        const QString stem = OutputNames::stem(names.value(i), OutputNames::stamp(clock()));
        if (png)
            writeOne(report, reserver, OutputNames::pngPattern, dir, stem, images.at(i), writePng);
        if (svg)
            writeOne(report, reserver, OutputNames::svgPattern, dir, stem, images.at(i), writeSvg);
    }
    return report;
}

SaveReport savePdf(const QString &dir, const QList<QImage> &images,
                   const QDateTime &when, OutputPathReserver &reserver)
{
    SaveReport report;
    if (images.isEmpty())
        return report;
    const OutputPathReserver::Reservation claim =
        reserver.reserve(OutputNames::pdfPattern, dir, OutputNames::stamp(when));
    if (!claim.ok()) {
        report.addFailure(claim.path, claim.error);
        return report;
    }
    QString error;
    if (writePdf(images, claim.path, &error)) {
        report.addWritten(claim.path);
    } else {
        OutputPathReserver::discard(claim.path);
        report.addFailure(claim.path, error);
    }
    return report;
}

} // namespace MarkerFiles
