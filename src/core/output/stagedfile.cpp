#include "stagedfile.h"

#include "stagingarea.h"
#include "writefailure.h"

#include <QFileInfo>

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

StagedFile::StagedFile(const StagingArea &area)
    : file(area.fileTemplate())
{
}

bool StagedFile::open(QString *error)
{
    if (!file.open())
        return fail(error, WriteFailure::text(WriteFailure::CannotCreate, file.errorString()));
    // Temporary files are private; the saved file is readable like any other.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

StagedFile::Result StagedFile::commit(const QString &path, qint64 bytes, QString *error)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        fail(error, WriteFailure::text(WriteFailure::WriteFailed, file.errorString()));
        return Failed;
    }
    const qint64 size = file.size();
    if (size != bytes) {
        fail(error, WriteFailure::text(WriteFailure::SizeMismatch, QString::number(bytes),
                                       QString::number(size)));
        return Failed;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        fail(error, WriteFailure::text(WriteFailure::CloseFailed, file.errorString()));
        return Failed;
    }
    // QTemporaryFile's own rename: a plain rename that refuses an existing
    // target, without QFile::rename's fallback of copying over it.
    if (file.rename(path)) {
        file.setAutoRemove(false);
        return Placed;
    }
    if (QFileInfo::exists(path))
        return NameTaken;
    fail(error, WriteFailure::text(WriteFailure::CannotPlace, file.errorString()));
    return Failed;
}

StagedFile::Result StagedFile::writeAll(const QByteArray &data, const QString &path,
                                        QString *error)
{
    if (!open(error))
        return Failed;
    if (file.write(data) != data.size()) {
        fail(error, WriteFailure::text(WriteFailure::WriteFailed, file.errorString()));
        return Failed;
    }
    return commit(path, data.size(), error);
}
