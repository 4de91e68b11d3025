// SPDX-License-Identifier: Apache-2.0
#include "core/output/documentsink.h"

#include "core/output/fileclaims.h"
#include "core/output/outputnames.h"
#include "core/output/stagedfile.h"
#include "core/output/writefailure.h"

#include <QFileDevice>

#include <QFileInfo>

DocumentSink::DocumentSink(FileClaims &claims, const QByteArray &pattern, const QString &stem)
    : claims(claims), pattern(pattern), stem(stem)
{
    QString error;
    if (!claims.isValid()) {
        fail(claims.error());
        return;
    }
    staged = std::make_unique<StagedFile>(claims.stagingArea());
    if (!staged->open(&error))
        fail(error);
}

DocumentSink::~DocumentSink() = default;

QString DocumentSink::intendedPath() const
{
    return OutputNames::fill(pattern.constData(), claims.directory(), stem);
}

QString DocumentSink::title() const
{
    return QFileInfo(intendedPath()).completeBaseName();
}

bool DocumentSink::write(const QByteArray &data, qint64 *written)
{
    QIODevice *out = device();
    if (!out)
        return false;
    QString error;
    if (!WriteFailure::writeAll(out, data, &error)) {
        fail(error);
        return false;
    }
    *written += data.size();
    return true;
}

QIODevice *DocumentSink::device()
{
    return failedOnce || !staged ? nullptr : staged->device();
}

void DocumentSink::fail(const QString &reason)
{
    if (failedOnce || ended)
        return;
    failedOnce = true;
    staged.reset();
    notWritten(intendedPath(), reason);
}

bool DocumentSink::flushed(QIODevice *device, QString *error)
{
    auto *file = qobject_cast<QFileDevice *>(device);
    if (!file || file->flush())
        return true;
    // A reason Qt lost is left to the checks that follow, which find it.
    const QString why = WriteFailure::reason(*file);
    if (why.isEmpty())
        return true;
    *error = WriteFailure::text(WriteFailure::WriteFailed, why);
    return false;
}

void DocumentSink::finish(const std::function<bool()> &stop)
{
    if (ended)
        return;
    if (failedOnce) {
        ended = true;
        return;
    }
    const auto stopped = [&stop] { return stop && stop(); };
    if (!hasContent() || stopped()) {
        abandon();
        return;
    }
    QString error;
    // Flushed before the check reads it back: a full disk is said as the
    // system says it, not as whatever the reading makes of it.
    if (!end(&error) || !flushed(staged->device(), &error) || !check(staged->device(), &error)) {
        if (stopped()) {
            abandon();
            return;
        }
        fail(error);
        ended = true;
        return;
    }
    if (stopped()) {
        abandon();
        return;
    }
    QString path;
    if (claims.place(*staged, bytesWritten(), pattern.constData(), stem, &path, &error))
        written(path);
    else
        fail(error);
    ended = true;
    staged.reset();
}

void DocumentSink::abandon()
{
    ended = true;
    staged.reset();   // the staged file goes with it
}
