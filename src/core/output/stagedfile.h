#ifndef STAGEDFILE_H
#define STAGEDFILE_H

#include <QString>
#include <QTemporaryFile>

class StagingArea;

// One output file, written under a temporary name of a staging area and
// given its final name only once it is complete: every byte written, flushed
// and closed without error. The move never replaces an existing file; until
// it succeeds no file carries the final name. A file never committed is
// removed with this object.
class StagedFile
{
public:
    enum Result { Placed, NameTaken, Failed };

    explicit StagedFile(const StagingArea &area);

    // False with the (translated) reason when no temporary file can be made.
    bool open(QString *error);
    // Open for reading and writing, so a writer can read back what it wrote.
    QIODevice *device() { return &file; }

    // `bytes` is what the writer wrote. NameTaken when `path` exists by now;
    // either way a file that was not placed is spent (write it anew).
    Result commit(const QString &path, qint64 bytes, QString *error);

    // Opens, writes `data` whole and commits it.
    Result writeAll(const QByteArray &data, const QString &path, QString *error);

private:
    QTemporaryFile file;
};

#endif // STAGEDFILE_H
