// SPDX-License-Identifier: Apache-2.0
#include "cli/progressline.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

QString duration(qint64 seconds)
{
    if (seconds >= 3600)
        return QStringLiteral("%1h%2m").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
    if (seconds >= 60)
        return QStringLiteral("%1m%2s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1s").arg(seconds);
}

} // namespace

ProgressLine::ProgressLine(qint64 total, bool enabled) : total(total), enabled(enabled)
{
    clock.start();
}

bool ProgressLine::stderrIsTerminal()
{
    // Qt has no terminal test; this is the one place the C runtime is asked.
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

QString ProgressLine::lineText(qint64 done, qint64 total, qint64 elapsedMs)
{
    const double seconds = elapsedMs / 1000.0;
    const double rate = seconds > 0 ? done / seconds : 0.0;
    QString line = QStringLiteral("%1 / %2 markers").arg(done).arg(total);
    if (total > 0)
        line += QStringLiteral(" (%1%)").arg(100.0 * double(done) / double(total), 0, 'f', 1);
    line += QStringLiteral(", %1 markers/s").arg(rate, 0, 'f', rate < 10 ? 1 : 0);
    if (rate > 0 && done < total)
        line += QStringLiteral(", %1 left").arg(duration(qint64((total - done) / rate + 0.5)));
    else
        line += QStringLiteral(", %1").arg(duration(qint64(seconds + 0.5)));
    return line;
}

void ProgressLine::advance(qint64 done)
{
    if (!enabled)
        return;
    constexpr qint64 intervalMs = 200;
    const qint64 now = clock.elapsed();
    if (lastDrawMs >= 0 && now - lastDrawMs < intervalMs)
        return;
    lastDrawMs = now;
    draw(done);
}

void ProgressLine::finish(qint64 done)
{
    if (!enabled)
        return;
    draw(done);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ProgressLine::draw(qint64 done)
{
    const QString line = lineText(done, total, clock.elapsed());
    // Spaces wipe what a longer earlier line left.
    const QString padded = line.leftJustified(lastWidth);
    lastWidth = line.size();
    std::fprintf(stderr, "\r%s", padded.toLocal8Bit().constData());
    std::fflush(stderr);
}

void ProgressLine::interrupt()
{
    if (!enabled || lastWidth == 0)
        return;
    std::fprintf(stderr, "\r%s\r", QString(lastWidth, QLatin1Char(' ')).toLatin1().constData());
    lastWidth = 0;
    lastDrawMs = -1;
}
