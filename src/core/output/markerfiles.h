#ifndef MARKERFILES_H
#define MARKERFILES_H

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// What one save achieved. A failure never stops the files after it.
struct SaveReport
{
    int written = 0;
    int failed = 0;
    QStringList writtenPaths;  // in set order
    QString firstFailure;      // "path: reason" of the first failed file
    bool cancelled = false;    // the operator stopped the save; what is listed stays

    bool ok() const { return failed == 0; }
    void addWritten(const QString &path);
    void addFailure(const QString &path, const QString &reason);
    void add(const SaveReport &other);
};

namespace MarkerFiles {

// Page edge of the PDF, in millimetres.
constexpr int pdfPageMm = 60;

// Writers for one target path each; false (with a reason) when the file was
// not completely written. Whole sets are saved by ImageSetSave.
bool writePng(const QImage &image, const QString &path, QString *error = nullptr);
bool writeSvg(const QImage &image, const QString &path, QString *error = nullptr);
bool writePdf(const QList<QImage> &images, const QString &path, QString *error = nullptr);

} // namespace MarkerFiles

#endif // MARKERFILES_H
