// SPDX-License-Identifier: Apache-2.0
// CSV memory benchmark (not part of the test suite): generates a large CSV
// file of short lines and reports, for each way of reading it, the wall time
// and the peak resident memory of a process that does only that (VmHWM; "n/a"
// where there is no /proc). Each phase runs in a child process of its own so
// that one phase's peak cannot hide another's.
//
//   csv_bench [--mb N] [--keep K] [--whole]
//
// --mb N     size of the generated file in MB (default 300)
// --keep K   values held by the read phase, as after an admitted run (default 500000)
// --whole    also read the whole file into a list, as a reader without streaming would

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include "core/values/csvcodes.h"

namespace {

QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("n/a");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).simplified());
    return QStringLiteral("n/a");
}

int runPhase(const QString &phase, const QString &path, qint64 keep)
{
    QElapsedTimer clock;
    clock.start();
    QString what;
    if (phase == QLatin1String("count")) {
        const CsvCodeReader::Result r = CsvCodeReader::count(path);
        what = QStringLiteral("%1 values counted").arg(r.values);
    } else if (phase == QLatin1String("read")) {
        QStringList codes;
        const CsvCodeReader::Result r = CsvCodeReader::read(path, codes, keep);
        what = QStringLiteral("%1 values held").arg(codes.size());
        (void)r;
    } else {
        // A whole read into a list, as before the reader streamed.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return 1;
        QTextStream stream(&file);
        QStringList codes;
        while (!stream.atEnd()) {
            QString line = stream.readLine();
            line.remove(QLatin1Char('"'));
            codes.append(line);
        }
        what = QStringLiteral("%1 values held").arg(codes.size());
    }
    std::printf("%-6s %-28s wall %6.2f s, peak resident %s\n", qPrintable(phase),
                qPrintable(what), clock.elapsed() / 1000.0, qPrintable(peakMemory()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 megabytes = 300;
    qint64 keep = 500000;
    bool whole = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--phase") && i + 2 < args.size())
            return runPhase(args.at(i + 1), args.at(i + 2),
                            i + 3 < args.size() ? args.at(i + 3).toLongLong() : keep);
        if (args.at(i) == QLatin1String("--mb") && i + 1 < args.size())
            megabytes = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--keep") && i + 1 < args.size())
            keep = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--whole"))
            whole = true;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block;
        qint64 n = 0;
        while (file.size() + block.size() < megabytes * 1000 * 1000) {
            block += QByteArray::number(n) + "AB" + QByteArray::number(n % 1000) + '\n';
            ++n;
            if (block.size() > (1 << 20)) {
                file.write(block);
                block.clear();
            }
        }
        file.write(block);
        std::printf("file: %.1f MB, %lld lines\n", file.size() / 1e6, n);
    }
    std::fflush(stdout);

    QStringList phases{QStringLiteral("count"), QStringLiteral("read")};
    if (whole)
        phases << QStringLiteral("whole");
    for (const QString &phase : phases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(),
                    {QStringLiteral("--phase"), phase, path, QString::number(keep)});
        child.waitForFinished(-1);
    }
    return 0;
}
