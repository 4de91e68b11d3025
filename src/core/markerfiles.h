#ifndef MARKERFILES_H
#define MARKERFILES_H

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class OutputPathReserver;

// What one save achieved. A failure never stops the files after it.
struct SaveReport
{
    int written = 0;
    int failed = 0;
    QStringList writtenPaths;  // in the order written
    QString firstFailure;      // "path: reason" of the first failed file

    bool ok() const { return failed == 0; }
    void addWritten(const QString &path);
    void addFailure(const QString &path, const QString &reason);
    void add(const SaveReport &other);
};

namespace MarkerFiles {

// Page edge of the PDF, in millimetres.
constexpr int pdfPageMm = 60;

// Writers for one target path each; false (with a reason) when the file was
// not completely written.
bool writePng(const QImage &image, const QString &path, QString *error = nullptr);
bool writeSvg(const QImage &image, const QString &path, QString *error = nullptr);
bool writePdf(const QList<QImage> &images, const QString &path, QString *error = nullptr);

// One PNG and/or SVG per marker, marker by marker in set order, each
// marker's PNG before its SVG. The clock is read anew for every marker.
SaveReport saveImages(const QString &dir, const QList<QImage> &images,
                      const QStringList &names, bool png, bool svg,
                      OutputPathReserver &reserver,
                      const std::function<QDateTime()> &clock);

// One PDF of all markers, named after the given time; nothing for an empty set.
SaveReport savePdf(const QString &dir, const QList<QImage> &images,
                   const QDateTime &when, OutputPathReserver &reserver);

} // namespace MarkerFiles

#endif // MARKERFILES_H
