// SPDX-License-Identifier: Apache-2.0
#ifndef STAGEDFILE_H
#define STAGEDFILE_H

#include <QString>
#include <QByteArray>
#include <QTemporaryFile>

#include <memory>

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

    // With `content`, the bytes the caller will write and keeps until the
    // file is placed: a file that must try another name is written again
    // from them rather than copied.
    explicit StagedFile(const StagingArea &area, const QByteArray *content = nullptr);
    ~StagedFile();

    // False with the (translated) reason when no temporary file can be made.
    bool open(QString *error);
    // Open for reading and writing, so a writer can read back what it wrote.
    QIODevice *device() { return file.get(); }

    // `bytes` is what the writer wrote: every byte flushed and the file
    // closed without error, else false with the reason.
    bool complete(qint64 bytes, QString *error);
    // Gives the complete file its name; NameTaken when something is there
    // already (a dangling symbolic link too): the file stays staged, ready
    // for another name.
    Result place(const QString &path, QString *error);

    // Whether a name is taken: any directory entry, a dangling symbolic link included.
    static bool isTaken(const QString &path);

private:
    static bool openFile(QTemporaryFile &f, bool unnamed, QString *error);
    bool restage(QString *error);

    const QString pattern;
    std::unique_ptr<QTemporaryFile> file;
    const QByteArray *content;
    bool triedOnce = false;   // a move was tried, and its name was taken
};

#endif // STAGEDFILE_H
