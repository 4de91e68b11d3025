// SPDX-License-Identifier: Apache-2.0
// The command-line tool on large sites: the 10,000-marker site (PNG + PDF)
// against the zint + img2pdf peer, the same values on one thread (PNG files,
// as zint writes them) against zint's CPU per symbol, and a million markers
// (PNG only, then with the map) with their peak resident memory followed
// through the run.
// The site's 60 mm PDF is also written with vector markers, bytes and time
// against the raster one.
// Not part of the test suite. Usage: qira_cli_bench [--million-only]
// [--vector-only] [--count N] [--work DIR]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

QTextStream out(stdout);

double childCpuSeconds()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return -1;
#endif
}

// The largest resident set of any child waited for so far, KiB; -1 unknown.
qint64 childMaxRssKb()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

// A /proc/<pid>/status field in KiB, -1 when there is none.
qint64 statusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct Run
{
    double wall = 0;
    double cpu = 0;
    bool ok = false;
    // (elapsed fraction, VmRSS KiB, VmHWM KiB) sampled through the run.
    QVector<std::tuple<double, qint64, qint64>> samples;
    qint64 peakKb = -1;
};

Run runChild(const QString &program, const QStringList &args, const QString &workDir,
             int sampleMs = 0)
{
    Run r;
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    const double cpu0 = childCpuSeconds();
    const qint64 maxRss0 = childMaxRssKb();
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForStarted(-1))
        return r;
    QVector<std::pair<qint64, std::pair<qint64, qint64>>> raw;
    if (sampleMs > 0) {
        while (!p.waitForFinished(sampleMs)) {
            const qint64 rss = statusKb(p.processId(), "VmRSS:");
            const qint64 hwm = statusKb(p.processId(), "VmHWM:");
            if (hwm > 0) {
                raw.append({clock.elapsed(), {rss, hwm}});
                r.peakKb = std::max(r.peakKb, hwm);
            }
        }
    } else {
        p.waitForFinished(-1);
    }
    r.wall = clock.elapsed() / 1000.0;
    r.cpu = childCpuSeconds() - cpu0;
    // Samples miss a peak in the last moments (the document read back at
    // the end); the kernel's figure has it, when this child set a new one.
    const qint64 maxRss = childMaxRssKb();
    if (sampleMs > 0 && maxRss > maxRss0)
        r.peakKb = std::max(r.peakKb, maxRss);
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    for (const auto &s : raw)
        r.samples.append({s.first / 1000.0 / r.wall, s.second.first, s.second.second});
    if (!r.ok)
        out << program << " failed (exit " << p.exitCode() << ")\n";
    return r;
}

qint64 fileBytes(const QString &dir, const char *pattern)
{
    qint64 total = 0;
    for (const QFileInfo &f : QDir(dir).entryInfoList({QLatin1String(pattern)}, QDir::Files))
        total += f.size();
    return total;
}

QString mib(qint64 kb)
{
    return QString::number(kb / 1024.0, 'f', 1);
}

void printMemory(const Run &r, qint64 markers, int cores)
{
    out << QStringLiteral("  wall %1 s, CPU %2 s, %3 markers/s, %4 markers/s per core (%5 cores), "
                          "%6 markers per CPU second\n")
               .arg(r.wall, 0, 'f', 1).arg(r.cpu, 0, 'f', 1)
               .arg(markers / r.wall, 0, 'f', 0)
               .arg(markers / r.wall / cores, 0, 'f', 1)
               .arg(cores)
               .arg(markers / r.cpu, 0, 'f', 1);
    // The rate is steady, so the elapsed fraction stands for the markers done.
    out << "  resident memory through the run (elapsed share ~ markers done: VmRSS / peak so far, MiB):\n   ";
    int shown = 0;
    double next = 0.0;
    for (const auto &s : r.samples) {
        if (std::get<0>(s) + 1e-9 < next)
            continue;
        out << QStringLiteral(" %1%: %2/%3")
                   .arg(std::get<0>(s) * 100, 0, 'f', 0).arg(mib(std::get<1>(s))).arg(mib(std::get<2>(s)));
        next = std::get<0>(s) + 0.1;
        if (++shown % 5 == 0)
            out << "\n   ";
    }
    out << "\n";
    if (!r.samples.isEmpty()) {
        // The first sample after about 1,000 markers against the peak of the whole run.
        const double firstThousand = 1000.0 / double(markers);
        qint64 early = -1;
        for (const auto &s : r.samples) {
            if (std::get<0>(s) >= firstThousand) {
                early = std::get<2>(s);
                break;
            }
        }
        out << QStringLiteral("  peak resident memory after ~1,000 markers %1 MiB, at the end %2 MiB "
                              "(target at most 256, flat)\n")
                   .arg(mib(early)).arg(mib(r.peakKb));
    }
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/qira-dmcode-cli");
    const QString program = QFileInfo::exists(cli)
        ? QFileInfo(cli).canonicalFilePath()
        : QStandardPaths::findExecutable(QStringLiteral("qira-dmcode-cli"));
    if (program.isEmpty()) {
        std::fprintf(stderr, "qira-dmcode-cli not found\n");
        return 1;
    }
    const int cores = QThread::idealThreadCount();
    const int countAt = args.indexOf(QStringLiteral("--count"));
    const qint64 million = countAt > 0 ? args.value(countAt + 1).toLongLong() : 1000000;
    const int workAt = args.indexOf(QStringLiteral("--work"));
    QTemporaryDir tmp(workAt > 0 ? args.value(workAt + 1) + QStringLiteral("/cli-bench-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/cli-bench-XXXXXX"));
    const QString work = tmp.path();
    out << "qira-dmcode-cli benchmark, " << cores << " cores, work in " << work << "\n";

    const bool labelsOnly = args.contains(QStringLiteral("--labels-only"));
    const bool vectorOnly = args.contains(QStringLiteral("--vector-only"));
    if (!args.contains(QStringLiteral("--million-only")) && !labelsOnly) {
        // The 10,000-marker site's 60 mm PDF with its markers as images and as
        // vectors, in turns, so both see the same host.
        const QStringList site{"grid", "--x", "0:100:1000", "--y", "0:100:1000", "--letters", "AB", "--quiet"};
        QVector<double> ratios;
        for (int round = 1; round <= 3; ++round) {
            const QString dir = work + QStringLiteral("/pdf-kinds-%1").arg(round);
            QDir().mkpath(dir);
            const Run raster = runChild(program, site + QStringList{"--pdf", "raster.pdf", "--out", dir}, work, 200);
            const Run vector = runChild(program, site + QStringList{"--pdf", "vector.pdf", "--vector", "--out", dir},
                                        work, 200);
            if (!raster.ok || !vector.ok)
                return 1;
            const qint64 rasterBytes = QFileInfo(dir + QStringLiteral("/raster.pdf")).size();
            const qint64 vectorBytes = QFileInfo(dir + QStringLiteral("/vector.pdf")).size();
            ratios << vector.wall / raster.wall;
            out << QStringLiteral("60 mm PDF round %1 (10,000 markers): raster %2 bytes (%3 a page), wall %4 s, "
                                  "CPU %5 s; vector %6 bytes (%7 a page), wall %8 s, CPU %9 s; bytes %10, wall %11\n")
                       .arg(round).arg(rasterBytes).arg(rasterBytes / 10000).arg(raster.wall, 0, 'f', 2)
                       .arg(raster.cpu, 0, 'f', 2).arg(vectorBytes).arg(vectorBytes / 10000)
                       .arg(vector.wall, 0, 'f', 2).arg(vector.cpu, 0, 'f', 2)
                       .arg(double(vectorBytes) / rasterBytes, 0, 'f', 3).arg(vector.wall / raster.wall, 0, 'f', 3);
            out.flush();
            QDir(dir).removeRecursively();
        }
        std::sort(ratios.begin(), ratios.end());
        out << QStringLiteral("vector / raster 60 mm PDF: bytes at most 0.2 is the target; wall, median of 3: %1 "
                              "(target at most 1.0)\n")
                   .arg(ratios.at(1), 0, 'f', 3);
        out.flush();
        if (vectorOnly)
            return 0;
    }
    if (!args.contains(QStringLiteral("--million-only")) && !labelsOnly && !vectorOnly) {
        // The 10,000-marker site: 100 x 100 ground codes one metre apart.
        const QString ours = work + QStringLiteral("/site");
        QDir().mkpath(ours);
        const Run site = runChild(program,
                                  {"grid", "--x", "0:100:1000", "--y", "0:100:1000", "--letters", "AB",
                                   "--png", "--pdf", "site.pdf", "--out", ours, "--quiet"},
                                  work, 200);
        if (!site.ok)
            return 1;
        out << QStringLiteral("ours (10,000 markers, PNG + PDF, %4 jobs): wall %1 s, CPU %2 s, peak RSS %3 MiB "
                              "(target at most 120)\n")
                   .arg(site.wall, 0, 'f', 2).arg(site.cpu, 0, 'f', 2).arg(mib(site.peakKb)).arg(cores);
        out << QStringLiteral("  PNG files %1 bytes, PDF %2 bytes\n")
                   .arg(fileBytes(ours, "*.png")).arg(QFileInfo(ours + QStringLiteral("/site.pdf")).size());
        out.flush();

        const QString zint = QStandardPaths::findExecutable(QStringLiteral("zint"));
        const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
        if (zint.isEmpty() || img2pdf.isEmpty()) {
            out << "peer pipeline skipped: zint or img2pdf not installed "
                   "(bash scripts/install-deps.sh --bench)\n";
        } else {
            const QString peer = work + QStringLiteral("/peer");
            QDir().mkpath(peer + QStringLiteral("/out"));
            QFile list(peer + QStringLiteral("/codes.txt"));
            if (!list.open(QIODevice::WriteOnly))
                return 1;
            for (int x = 0; x < 100; ++x)
                for (int y = 0; y < 100; ++y)
                    list.write(QStringLiteral("%1AB%2\n").arg(x * 1000).arg(y * 1000).toUtf8());
            list.close();
            const Run z = runChild(zint, {"-b", "71", "--vers=3", "--scale=47.5", "--notext", "--batch",
                                          "-i", "codes.txt", "-o", "out/~~~~~.png"},
                                   peer);
            QStringList pages = QDir(peer + QStringLiteral("/out")).entryList({"*.png"}, QDir::Files, QDir::Name);
            for (QString &page : pages)
                page.prepend(QStringLiteral("out/"));
            const Run i = runChild(img2pdf, pages + QStringList{"-o", "all.pdf"}, peer);
            if (!z.ok || !i.ok)
                return 1;
            const double wall = z.wall + i.wall;
            const double cpu = z.cpu + i.cpu;
            out << QStringLiteral("peer: zint wall %1 s, CPU %2 s; img2pdf wall %3 s, CPU %4 s; total wall %5 s, CPU %6 s\n")
                       .arg(z.wall, 0, 'f', 2).arg(z.cpu, 0, 'f', 2).arg(i.wall, 0, 'f', 2)
                       .arg(i.cpu, 0, 'f', 2).arg(wall, 0, 'f', 2).arg(cpu, 0, 'f', 2);
            out << QStringLiteral("ours / peer: wall %1 (target at most 0.04), CPU %2 (target at most 0.45)\n")
                       .arg(site.wall / wall, 0, 'f', 3).arg(site.cpu / cpu, 0, 'f', 3);
            out.flush();

            // One thread, the files zint writes: CPU per marker against zint's per symbol.
            const QString single = work + QStringLiteral("/single");
            QDir().mkpath(single);
            const Run one = runChild(program,
                                     {"grid", "--x", "0:100:1000", "--y", "0:100:1000", "--letters", "AB",
                                      "--png", "--jobs", "1", "--out", single, "--quiet"},
                                     work, 200);
            if (!one.ok)
                return 1;
            const double oursPer = one.cpu / 10000 * 1000;
            const double zintPer = z.cpu / 10000 * 1000;
            out << QStringLiteral("one thread (--jobs 1, PNG files): ours %1 ms CPU per marker (wall %2 s, "
                                  "peak RSS %3 MiB), zint %4 ms per symbol: ratio %5 (target at most 0.5)\n")
                       .arg(oursPer, 0, 'f', 3).arg(one.wall, 0, 'f', 2).arg(mib(one.peakKb))
                       .arg(zintPer, 0, 'f', 3).arg(oursPer / zintPer, 0, 'f', 3);
            out.flush();
            QDir(single).removeRecursively();
        }
        QDir(ours).removeRecursively();
    }

    if (!args.contains(QStringLiteral("--million-only"))) {
        // Labels for a 203 dpi printer against PNG files of the same 10,000
        // markers, in turns, so both see the same host.
        const QStringList site{"grid", "--x", "0:100:1000", "--y", "0:100:1000", "--letters", "AB",
                               "--quiet"};
        QVector<double> ratios;
        for (int round = 1; round <= 3; ++round) {
            const QString pngDir = work + QStringLiteral("/png-%1").arg(round);
            const QString zplDir = work + QStringLiteral("/zpl-%1").arg(round);
            QDir().mkpath(pngDir);
            QDir().mkpath(zplDir);
            const Run png = runChild(program, site + QStringList{"--png", "--out", pngDir}, work, 200);
            const Run zpl = runChild(program, site + QStringList{"--zpl", "labels.zpl", "--printer-dpi", "203",
                                                                 "--out", zplDir},
                                     work, 200);
            if (!png.ok || !zpl.ok)
                return 1;
            ratios << zpl.wall / png.wall;
            out << QStringLiteral("labels round %1 (10,000 markers): PNG files wall %2 s, CPU %3 s; "
                                  "ZPL 203 dpi wall %4 s, CPU %5 s, peak RSS %6 MiB, %7 bytes; "
                                  "ratio %8\n")
                       .arg(round).arg(png.wall, 0, 'f', 2).arg(png.cpu, 0, 'f', 2).arg(zpl.wall, 0, 'f', 2)
                       .arg(zpl.cpu, 0, 'f', 2).arg(mib(zpl.peakKb))
                       .arg(QFileInfo(zplDir + QStringLiteral("/labels.zpl")).size())
                       .arg(zpl.wall / png.wall, 0, 'f', 2);
            out.flush();
            QDir(pngDir).removeRecursively();
            QDir(zplDir).removeRecursively();
        }
        std::sort(ratios.begin(), ratios.end());
        out << QStringLiteral("labels / PNG files wall, median of 3: %1 (target at most 1.0)\n")
                   .arg(ratios.at(1), 0, 'f', 2);
        out.flush();
    }
    if (labelsOnly)
        return 0;

    // A million markers: a 1,000 x 1,000 grid one metre apart.
    const int side = int(std::ceil(std::sqrt(double(million))));
    const QStringList grid{"grid", "--x", QStringLiteral("0:%1:1000").arg(side), "--y",
                           QStringLiteral("0:%1:1000").arg(side), "--letters", "AB",
                           "--range", QStringLiteral("0:%1").arg(million), "--quiet"};
    for (const bool withMap : {false, true}) {
        const QString dir = work + (withMap ? QStringLiteral("/million-map") : QStringLiteral("/million"));
        QDir().mkpath(dir);
        out << QStringLiteral("%1 markers, PNG only%2:\n")
                   .arg(million).arg(withMap ? QStringLiteral(", with the map") : QString());
        out.flush();
        QStringList runArgs = grid + QStringList{"--png", "--out", dir};
        if (withMap)
            runArgs << "--map" << "map.csv";
        const Run r = runChild(program, runArgs, work, 1000);
        if (!r.ok)
            return 1;
        printMemory(r, million, cores);
        if (withMap)
            out << QStringLiteral("  map %1 bytes\n").arg(QFileInfo(dir + QStringLiteral("/map.csv")).size());
        out.flush();
        QDir(dir).removeRecursively();
    }
    return 0;
}
