// SPDX-License-Identifier: Apache-2.0
#include "core/output/stagedfile.h"

#include "core/output/stagingarea.h"
#include "core/output/writefailure.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

StagedFile::StagedFile(const StagingArea &area, const QByteArray *content)
    : pattern(area.fileTemplate()), file(std::make_unique<QTemporaryFile>(pattern)),
      content(content)
{
}

StagedFile::~StagedFile() = default;

bool StagedFile::openFile(QTemporaryFile &f, bool unnamed, QString *error)
{
    if (!f.open())
        return fail(error, WriteFailure::text(WriteFailure::CannotCreate, f.errorString()));
    // A file whose bytes are kept elsewhere stays unnamed where the system
    // allows (Linux): the move then gives it its only name, one step instead
    // of two. Any other file is named at once: an unnamed file is gone once
    // a move under its first name fails, so it could not be tried under a
    // second.
    if (!unnamed)
        f.fileName();
    // Temporary files are private; the saved file is readable like any other.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther);
    return true;
}

bool StagedFile::open(QString *error)
{
    return openFile(*file, content != nullptr, error);
}

bool StagedFile::isTaken(const QString &path)
{
#ifdef Q_OS_UNIX
    // One look at the entry itself: a dangling symbolic link is there too.
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
#else
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
#endif
}

bool StagedFile::complete(qint64 bytes, QString *error)
{
    if (!file->isOpen())
        return true;   // completed before, and only the name was taken
    if (!file->flush() || file->error() != QFileDevice::NoError) {
        // A flush that stopped short sets no reason; the next attempt fails with one.
        const QString first = file->errorString();
        file->unsetError();
        const QString reason = !file->flush() && file->error() != QFileDevice::NoError
            ? file->errorString()
            : first;
        return fail(error, WriteFailure::text(WriteFailure::WriteFailed, reason));
    }
    const qint64 size = file->size();
    if (size != bytes) {
        return fail(error, WriteFailure::text(WriteFailure::SizeMismatch, QString::number(bytes),
                                              QString::number(size)));
    }
    file->close();
    if (file->error() != QFileDevice::NoError)
        return fail(error, WriteFailure::text(WriteFailure::CloseFailed, file->errorString()));
    return true;
}

bool StagedFile::restage(QString *error)
{
    // QTemporaryFile moves without replacing only once; a second try would
    // go through QFile::rename, which copies over a file that appeared in
    // the meantime. So a file whose name was taken is copied into a fresh
    // temporary file first: rare, and only ever a race lost.
    auto fresh = std::make_unique<QTemporaryFile>(pattern);
    if (!openFile(*fresh, content != nullptr, error))
        return false;
    if (content) {
        file = std::move(fresh);
        if (!WriteFailure::writeAll(file.get(), *content, error))
            return false;
        return complete(content->size(), error);
    }
    QFile old(file->fileName());
    if (!old.open(QIODevice::ReadOnly))
        return fail(error, WriteFailure::text(WriteFailure::CannotPlace, old.errorString()));
    while (!old.atEnd()) {
        const QByteArray chunk = old.read(1 << 20);
        if (chunk.isEmpty() && old.error() != QFileDevice::NoError)
            return fail(error, WriteFailure::text(WriteFailure::CannotPlace, old.errorString()));
        if (!WriteFailure::writeAll(fresh.get(), chunk, error))
            return false;
    }
    const qint64 bytes = old.size();
    old.close();
    file = std::move(fresh);   // the old temporary file goes with its object
    return complete(bytes, error);
}

StagedFile::Result StagedFile::place(const QString &path, QString *error)
{
    // A file with its bytes at hand is moved at once the first time (the move
    // itself fails on a taken name; the bytes are then written again for the
    // next one); after that, names are looked at first, which costs less.
    if ((!content || triedOnce) && isTaken(path))
        return NameTaken;
    if (triedOnce && !restage(error))
        return Failed;
    triedOnce = true;
    if (file->rename(path)) {
        file->setAutoRemove(false);
        return Placed;
    }
    if (isTaken(path))
        return NameTaken;
    fail(error, WriteFailure::text(WriteFailure::CannotPlace, file->errorString()));
    return Failed;
}
