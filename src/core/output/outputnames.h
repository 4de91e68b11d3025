#ifndef OUTPUTNAMES_H
#define OUTPUTNAMES_H

#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <QString>

// Names of the files a save writes into the chosen directory.
namespace OutputNames {

// Path patterns; %1 is the directory, %2 the stem (or the PDF name). The
// double slash is part of the established file naming.
inline const char *const pngPattern = "%1//%2.png";
inline const char *const svgPattern = "%1//%2.svg";
inline const char *const pdfPattern = "%1//m_%2.pdf";
inline const char *const sheetsPattern = "%1//sheets_%2.pdf";

// "yyyy-MM-dd-hhmmss" of the given local time.
QString stamp(const QDateTime &when);

// Marker name with every character that would leave the directory or that
// file systems refuse (/ \ : * ? " < > | and control characters) made "_".
QString safeFileName(const QString &name);

// "%1-%2": the (sanitised) marker name and the stamp.
QString stem(const QString &markerName, const QString &stamp);

// The pattern filled with the directory and the stem in one pass, so that a
// '%' followed by digits in either cannot be taken for a placeholder.
QString fill(const char *pattern, const QString &dir, const QString &stem);

inline QString pngPath(const QString &dir, const QString &stem) { return fill(pngPattern, dir, stem); }
inline QString svgPath(const QString &dir, const QString &stem) { return fill(svgPattern, dir, stem); }
// The PDF's name is the stamp alone.
inline QString pdfPath(const QString &dir, const QString &stamp) { return fill(pdfPattern, dir, stamp); }

} // namespace OutputNames

// Hands out output paths that replace nothing: neither a file already on disk
// nor a path handed out earlier by the same reserver. Nothing is created: the
// writers stage their files and move them into place without replacing, so
// a name is only ever seen on disk with its complete file. Thread-safe;
// callers that want numbering in set order reserve in that order and may
// write the files afterwards on any thread.
class OutputPathReserver
{
public:
    struct Reservation
    {
        QString path;   // the claimed path, or the first candidate on failure
        QString error;  // empty on success, else translated
        int suffix = 1; // 1 for the stem itself, n for "-n"
        bool ok() const { return error.isEmpty(); }
    };

    // Tries pattern(dir, stem), then pattern(dir, stem + "-2"), "-3", ...;
    // a caller that knows the names below "-firstSuffix" taken starts there.
    Reservation reserve(const char *pattern, const QString &dir, const QString &stem,
                        int firstSuffix = 1);

    // Forgets a path handed out earlier, once its file is on disk (or never
    // will be), so a writer that streams millions of files holds only those
    // still being written; the file on disk keeps the name taken.
    void release(const QString &path);

private:
    QMutex mutex;
    QSet<QString> handedOut;
};

#endif // OUTPUTNAMES_H
