#include "markerfiles.h"
#include "filechecks.h"

#include "markerpdf.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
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
    cancelled = cancelled || other.cancelled;
    written += other.written;
    writtenPaths += other.writtenPaths;
}

namespace MarkerFiles {

bool writePng(const QImage &image, const QString &path, QString *error)
{
    // Format from the suffix, default quality.
    if (!image.save(path, nullptr, -1))
        return FileChecks::fail(error, QStringLiteral("PNG could not be written"));
    if (!FileChecks::nonEmptyFile(path))
        return FileChecks::fail(error, QStringLiteral("PNG file is missing or empty"));
    return true;
}

bool writeSvg(const QImage &image, const QString &path, QString *error)
{
    // The generator reports no write errors; owning the file makes them visible.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return FileChecks::fail(error, file.errorString());

    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(image.size());
    generator.setViewBox(QRect(0, 0, image.width(), image.height()));
    generator.setTitle(QStringLiteral("SVG"));
    generator.setDescription(QStringLiteral("SVG File"));

    QPainter painter;
    if (!painter.begin(&generator))
        return FileChecks::fail(error, QStringLiteral("SVG could not be started"));
    painter.drawImage(QPoint(0, 0), image);
    if (!painter.end())
        return FileChecks::fail(error, QStringLiteral("SVG could not be completed"));
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return FileChecks::fail(error, file.errorString());
    file.close();
    if (!FileChecks::nonEmptyFile(path))
        return FileChecks::fail(error, QStringLiteral("SVG file is missing or empty"));
    return true;
}

bool writePdf(const QList<QImage> &images, const QString &path, QString *error)
{
    return MarkerPdf::writePages([&images](int i) { return images.at(i); }, 0, images.size(),
                                 path, error);
}

} // namespace MarkerFiles
