// SPDX-License-Identifier: Apache-2.0
#include "core/output/stagingarea.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "core/output/writefailure.h"

namespace {

const QString prefix = QStringLiteral("qira-save-");

QString lockName(const QString &session)
{
    return prefix + session + QStringLiteral(".lock");
}

} // namespace

namespace {

// QLockFile says only that it failed; a file made the same way tells why.
QString whyNoFiles(const QString &dir)
{
    // A full disk still makes empty files; writing one byte tells.
    QTemporaryFile probe(QDir(dir).filePath(prefix + QStringLiteral("probe-XXXXXX.tmp")));
    const bool ok = probe.open() && probe.write("x", 1) == 1 && probe.flush();
    const QString reason = ok ? QString() : probe.errorString();
    return reason.isEmpty() ? WriteFailure::text(WriteFailure::CannotPrepare)
                            : WriteFailure::text(WriteFailure::CannotCreate, reason);
}

} // namespace

StagingArea::StagingArea(const QString &dir) : dir(dir)
{
    removeLeftovers(dir);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString id = QString::number(QRandomGenerator::global()->generate(), 16)
                               .rightJustified(8, QLatin1Char('0'));
        auto candidate = std::make_unique<QLockFile>(QDir(dir).filePath(lockName(id)));
        // A session never goes stale by age, only when its process is gone.
        candidate->setStaleLockTime(0);
        if (candidate->tryLock(0)) {
            lock = std::move(candidate);
            session = id;
            pattern = QDir(dir).filePath(prefix + id + QStringLiteral("-XXXXXX.tmp"));
            return;
        }
        if (candidate->error() != QLockFile::LockFailedError)
            break;
    }
    failure = whyNoFiles(dir);
}

StagingArea::~StagingArea() = default;   // the lock file goes with the lock

int StagingArea::removeLeftovers(const QString &dir, const QString &ownSession)
{
    static const QRegularExpression ours(
        QStringLiteral("^qira-save-([0-9a-f]{8})(?:-[A-Za-z0-9]{6}\\.tmp|\\.lock)$"));
    const QDir d(dir);
    QMap<QString, QStringList> bySession;
    for (const QString &name : d.entryList({QStringLiteral("qira-save-*")},
                                           QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = ours.match(name);
        if (m.hasMatch() && m.captured(1) != ownSession && !name.endsWith(QLatin1String(".lock")))
            bySession[m.captured(1)].append(name);
        else if (m.hasMatch() && m.captured(1) != ownSession)
            bySession[m.captured(1)];
    }
    int removed = 0;
    for (auto it = bySession.cbegin(); it != bySession.cend(); ++it) {
        // Taking the session's lock succeeds only when nobody holds it: a
        // missing lock, or a stale one left by a process that is gone.
        QLockFile probe(d.filePath(lockName(it.key())));
        probe.setStaleLockTime(0);
        if (!probe.tryLock(0))
            continue;
        for (const QString &name : it.value())
            removed += QFile::remove(d.filePath(name)) ? 1 : 0;
        probe.unlock();
    }
    return removed;
}
