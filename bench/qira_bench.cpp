// SPDX-License-Identifier: Apache-2.0
// The large-site scenario through the window, offscreen: a 100 x 100 grid of
// ground codes is generated and saved (PNG + PDF, then PNG + PDF + SVG) by
// pressing the window's own buttons, and the same 10,000 values are then run
// through the peer pipeline (zint, img2pdf) for comparison.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "peakmemory.h"
#include "core/values/codevalues.h"
#include "core/i18n/fontsetup.h"
#include "core/stream/renderstream.h"
#include "modaldialoghelper.h"
#include "operatorclicks.h"
#include "app/widget.h"
#include "widgettestaccess.h"

namespace {

QTextStream out(stdout);

// Seconds of CPU used by this process, or by its waited-for children.
double cpuSeconds(bool children)
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    Q_UNUSED(children);
    return -1;
#endif
}

// Watches the window as the run goes: the longest gap between its timer's
// ticks (the longest the event loop went without turning) and when each
// progress dialog reached its total. The dialogs are answered by the tests'
// modal-dialog helper.
struct Watcher : QObject
{
    int progressDialogs = 0;
    // When the progress dialog of the current phase first showed and when it
    // reached its total (for the PDF: all pages drawn, the file is completed after).
    QElapsedTimer phaseClock;
    QPointer<QProgressDialog> progress;
    QPointer<QProgressDialog> counted;
    QStringList progressLog;
    qint64 longestStallMs = 0;
    double longestStallAt = 0;   // seconds into the phase when it ended
    QElapsedTimer sinceTick;
    QTimer timer;

    Watcher()
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &Watcher::tick);
        timer.start();
        sinceTick.start();
    }

    void resetStall()
    {
        longestStallMs = 0;
        sinceTick.restart();
        phaseClock.start();
        progressLog.clear();
    }

    void tick()
    {
        const qint64 gap = sinceTick.restart();
        if (gap > longestStallMs) {
            longestStallMs = gap;
            longestStallAt = phaseClock.elapsed() / 1000.0;
        }
        if (progress && progress->value() == progress->maximum() && progress->isVisible()) {
            // The label up to its colon: which phase it is.
            const QString phase = progress->labelText().section(QChar(0xff1a), 0, 0).section(QLatin1Char(':'), 0, 0);
            progressLog << QStringLiteral("%1 done at %2 s").arg(phase)
                               .arg(phaseClock.elapsed() / 1000.0, 0, 'f', 2);
            progress = nullptr;
        }
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog != counted && dialog->isVisible()) {
            ++progressDialogs;
            counted = dialog;
            progress = dialog;
        }
    }
};

template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    if (!found) {
        std::fprintf(stderr, "no widget %s\n", name);
        std::exit(2);
    }
    return found;
}

QString lastMessage(const ModalDialogHelper &helper)
{
    for (int i = helper.seen.size() - 1; i >= 0; --i) {
        if (helper.seen.at(i).className == QLatin1String("QMessageBox"))
            return QString(helper.seen.at(i).text).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    }
    return QString();
}

struct Phase
{
    double wall = 0;
    double cpu = 0;
    qint64 stall = 0;
    double stallAt = 0;
};

// Until the window is idle, the event loop running as the application's
// does: QTest's wait sleeps 10 ms between turns, which would leave the
// window's run waiting for its deliveries.
bool settled(Widget &w, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!w.runInProgress())
            loop.exit(0);
    });
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(1); });
    check.start();
    return loop.exec() == 0;
}

// Presses the button and lets the event loop turn until the window is idle.
Phase timed(Watcher &op, Widget &w, QAbstractButton *button)
{
    op.resetStall();
    const double cpu0 = cpuSeconds(false);
    QElapsedTimer clock;
    clock.start();
    button->click();
    if (!settled(w, 3600 * 1000)) {
        std::fprintf(stderr, "the window did not finish\n");
        std::exit(1);
    }
    return {clock.elapsed() / 1000.0, cpuSeconds(false) - cpu0, op.longestStallMs, op.longestStallAt};
}

void print(const char *what, const Phase &p, const Watcher &op)
{
    out << QStringLiteral("%1 wall %2 s, CPU %3 s, longest event-loop stall %4 ms (ending at %5 s)\n")
               .arg(QLatin1String(what), -28)
               .arg(p.wall, 0, 'f', 2).arg(p.cpu, 0, 'f', 2).arg(p.stall).arg(p.stallAt, 0, 'f', 2);
    if (!op.progressLog.isEmpty())
        out << "  progress: " << op.progressLog.join(QStringLiteral("; ")) << "\n";
    out.flush();
}

int fileCount(const QString &dir, const QString &pattern)
{
    return QDir(dir).entryList({pattern}, QDir::Files).size();
}

qint64 fileBytes(const QString &dir, const QString &pattern)
{
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(dir).entryInfoList({pattern}, QDir::Files))
        bytes += info.size();
    return bytes;
}

// Whether any PDF in `dir` holds a JPEG (DCTDecode) stream, read in blocks.
bool holdsJpeg(const QString &dir)
{
    for (const QFileInfo &info : QDir(dir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray tail;
        while (!file.atEnd()) {
            const QByteArray block = tail + file.read(1 << 20);
            if (block.contains("DCTDecode"))
                return true;
            tail = block.right(16);
        }
    }
    return false;
}

qint64 peakRssKb()
{
    return peakRss().section(QLatin1Char(' '), 0, 0).toLongLong();
}

// Runs one child and waits; false when it failed.
bool runChild(const QString &program, const QStringList &args, const QString &workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        out << program << " failed\n";
        return false;
    }
    return true;
}

// The generation alone, as the window runs it (thread pool, packed markers),
// with or without reading each marker back; the window itself always reads back.
Phase generateOnly(const QStringList &codes, ReadBackMode readBack, int *kept)
{
    const double cpu0 = cpuSeconds(false);
    QElapsedTimer clock;
    clock.start();
    RenderStream stream(CodeParam::groundDefaults(), MarkerCanvas(), {0, nullptr, readBack, std::nullopt, true});
    *kept = 0;
    for (const QString &code : codes) {
        MarkerPlacement value;
        value.value = code;
        stream.pushConsuming(value, [kept](RenderStream::Item &item) { *kept += item.result.ok(); });
    }
    stream.drain([kept](RenderStream::Item &item) { *kept += item.result.ok(); });
    return {clock.elapsed() / 1000.0, cpuSeconds(false) - cpu0, 0, 0};
}

void compareReadBack()
{
    const StepGrid grid{0, 100, 1000, 0, 100, 1000};
    const QStringList codes = gridCodes(stepGridPoints(grid), QStringLiteral("A"), QStringLiteral("B"));
    int kept = 0;
    generateOnly(codes.mid(0, 200), ReadBackMode::On, &kept);   // fonts and pool warmed up
    // Alternating rounds, the best of each kept: the machine may be busy.
    Phase off{1e9, 1e9, 0, 0};
    Phase on{1e9, 1e9, 0, 0};
    int keptOff = 0;
    for (int round = 0; round < 2; ++round) {
        const Phase a = generateOnly(codes, ReadBackMode::Off, &keptOff);
        const Phase b = generateOnly(codes, ReadBackMode::On, &kept);
        out << QStringLiteral("  round %1: without read-back wall %2 s, CPU %3 s; with wall %4 s, CPU %5 s\n")
                   .arg(round + 1).arg(a.wall, 0, 'f', 2).arg(a.cpu, 0, 'f', 2)
                   .arg(b.wall, 0, 'f', 2).arg(b.cpu, 0, 'f', 2);
        off = {std::min(off.wall, a.wall), std::min(off.cpu, a.cpu), 0, 0};
        on = {std::min(on.wall, b.wall), std::min(on.cpu, b.cpu), 0, 0};
    }
    out << QStringLiteral("generation of %1 markers without read-back: wall %2 s, CPU %3 s (%4 kept)\n")
               .arg(codes.size()).arg(off.wall, 0, 'f', 2).arg(off.cpu, 0, 'f', 2).arg(keptOff);
    out << QStringLiteral("generation of %1 markers with read-back:    wall %2 s, CPU %3 s (%4 kept)\n")
               .arg(codes.size()).arg(on.wall, 0, 'f', 2).arg(on.cpu, 0, 'f', 2).arg(kept);
    out << QStringLiteral("read-back cost: wall x%1, CPU x%2 (target at most 1.25 each)\n")
               .arg(on.wall / off.wall, 0, 'f', 3).arg(on.cpu / off.cpu, 0, 'f', 3);
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutes();
    // The window's trace is formatted as always but not printed: 10,000
    // markers give 170,000 lines that nobody reads.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    QTemporaryDir work;
    const QString saveA = work.filePath(QStringLiteral("png-pdf"));
    const QString saveB = work.filePath(QStringLiteral("png-pdf-svg"));
    QDir().mkpath(saveA);
    QDir().mkpath(saveB);

    // --threads N: as on a machine with N cores (the window uses the global pool).
    const int threadsAt = app.arguments().indexOf(QStringLiteral("--threads"));
    if (threadsAt > 0 && threadsAt + 1 < app.arguments().size())
        QThreadPool::globalInstance()->setMaxThreadCount(app.arguments().at(threadsAt + 1).toInt());
    out << "cores: " << QThread::idealThreadCount() << ", worker threads: "
        << QThreadPool::globalInstance()->maxThreadCount() << "\n";
    compareReadBack();
    if (app.arguments().contains(QStringLiteral("--generation-only")))
        return 0;

    Widget w;
    w.show();
    Watcher op;
    ModalDialogHelper helper;
    helper.leaveProgressDialogsAlone();

    child<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
    clickGroupBoxTitle(child<QGroupBox>(w, "gBoxStepWayBatchGCode"));
    child<QSpinBox>(w, "spinBox_Down_X_Start")->setValue(0);
    child<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(100);
    child<QSpinBox>(w, "spinBox_Down_X_Step")->setValue(1000);
    child<QSpinBox>(w, "spinBox_Down_Y_Start")->setValue(0);
    child<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(100);
    child<QSpinBox>(w, "spinBox_Down_Y_Step")->setValue(1000);
    child<QComboBox>(w, "comboBoxLChar")->setCurrentText(QStringLiteral("A"));
    child<QComboBox>(w, "comboBoxRChar")->setCurrentText(QStringLiteral("B"));
    auto *generate = child<QPushButton>(w, "pButtonGenGCode");
    auto *save = child<QPushButton>(w, "pushButtonSaveDMCodeImages");
    auto *png = child<QAbstractButton>(w, "checkBoxSavePNGImg");
    auto *pdf = child<QAbstractButton>(w, "checkBoxSavePDFImg");
    auto *svg = child<QAbstractButton>(w, "checkBoxSaveSVGImg");

    helper.pressMessageBoxButton(QMessageBox::Yes);   // the large-run question
    const Phase gen = timed(op, w, generate);
    print("generate 10,000 markers:", gen, op);
    const QString afterGen = peakRss();

    png->setChecked(true);
    pdf->setChecked(true);
    svg->setChecked(false);
    helper.chooseDirectory(saveA);
    helper.acceptMessageBox();
    const Phase first = timed(op, w, save);
    print("save PNG + PDF:", first, op);
    out << "  " << fileCount(saveA, "*.png") << " PNG files, " << fileCount(saveA, "*.pdf")
        << " PDF; message: " << lastMessage(helper) << "\n";
    const QString afterFirst = peakRss();
    const qint64 afterFirstKb = peakRssKb();

    svg->setChecked(true);
    helper.chooseDirectory(saveB);
    helper.acceptMessageBox();
    const Phase second = timed(op, w, save);
    print("save PNG + PDF + SVG:", second, op);
    out << "  " << fileCount(saveB, "*.png") << " PNG files, " << fileCount(saveB, "*.svg")
        << " SVG files, " << fileCount(saveB, "*.pdf") << " PDF; message: "
        << lastMessage(helper) << "\n";
    out << "progress dialogs shown: " << op.progressDialogs << "\n";
    const int markers = fileCount(saveA, "*.png");
    const qint64 pngBytes = fileBytes(saveA, "*.png");
    const qint64 pdfBytes = fileBytes(saveA, "*.pdf");
    const qint64 svgBytes = fileBytes(saveB, "*.svg");
    const auto perMarker = [markers](qint64 bytes) { return markers ? bytes / markers : 0; };
    out << QStringLiteral("bytes: PNG files %1 (%2 per marker), PDF %3 (%4 per page), SVG files %5 (%6 per marker)\n")
               .arg(pngBytes).arg(perMarker(pngBytes)).arg(pdfBytes).arg(perMarker(pdfBytes))
               .arg(svgBytes).arg(perMarker(svgBytes));
    out << QStringLiteral("PDF / PNG bytes: %1 (target at most 1.2); JPEG in the PDF: %2\n")
               .arg(pngBytes ? double(pdfBytes) / pngBytes : 0, 0, 'f', 3)
               .arg(holdsJpeg(saveA) || holdsJpeg(saveB) ? QStringLiteral("yes") : QStringLiteral("none"));
    out << QStringLiteral("save PNG + PDF + SVG / save PNG + PDF: wall %1 (target at most 1.5)\n")
               .arg(second.wall / first.wall, 0, 'f', 2);
    out << "peak resident memory (VmHWM): after generation " << afterGen << ", after PNG + PDF "
        << afterFirst << ", after the SVG save " << peakRss() << "\n";
    out << QStringLiteral("peak resident memory, generate + save PNG + PDF: %1 MiB (target at most 400); "
                          "after the SVG save too: %2 MiB\n")
               .arg(afterFirstKb / 1024.0, 0, 'f', 1).arg(peakRssKb() / 1024.0, 0, 'f', 1);
    const double oursWall = gen.wall + first.wall;
    const double oursCpu = gen.cpu + first.cpu;
    out << QStringLiteral("ours (generate + save PNG + PDF): wall %1 s, CPU %2 s\n")
               .arg(oursWall, 0, 'f', 2).arg(oursCpu, 0, 'f', 2);
    out.flush();

    // The peer pipeline on the same values.
    if (app.arguments().contains(QStringLiteral("--ours-only")))
        return 0;
    const QString zint = QStandardPaths::findExecutable(QStringLiteral("zint"));
    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (zint.isEmpty() || img2pdf.isEmpty()) {
        out << "peer pipeline skipped: zint or img2pdf not installed "
               "(bash scripts/install-deps.sh --bench)\n";
        return 0;
    }
    const StepGrid grid{0, 100, 1000, 0, 100, 1000};
    const QStringList codes = gridCodes(stepGridPoints(grid), QStringLiteral("A"), QStringLiteral("B"));
    const QString peerDir = work.filePath(QStringLiteral("peer"));
    QDir().mkpath(peerDir + QStringLiteral("/out"));
    QFile list(peerDir + QStringLiteral("/codes.txt"));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    list.write(codes.join(QLatin1Char('\n')).toUtf8() + '\n');
    list.close();

    const double childCpu0 = cpuSeconds(true);
    QElapsedTimer clock;
    clock.start();
    if (!runChild(zint, {"-b", "71", "--vers=3", "--scale=47.5", "--notext", "--batch", "-i",
                         "codes.txt", "-o", "out/~~~~~.png"},
                  peerDir))
        return 1;
    const double zintWall = clock.elapsed() / 1000.0;
    const double zintCpu = cpuSeconds(true) - childCpu0;
    QStringList pages = QDir(peerDir + QStringLiteral("/out")).entryList({"*.png"}, QDir::Files, QDir::Name);
    for (QString &page : pages)
        page.prepend(QStringLiteral("out/"));
    clock.restart();
    if (!runChild(img2pdf, pages + QStringList{"-o", "all.pdf"}, peerDir))
        return 1;
    const double imgWall = clock.elapsed() / 1000.0;
    const double peerCpu = cpuSeconds(true) - childCpu0;
    const double peerWall = zintWall + imgWall;
    out << QStringLiteral("peer: zint wall %1 s, CPU %2 s; img2pdf wall %3 s, CPU %4 s (%5 PNG files)\n")
               .arg(zintWall, 0, 'f', 2).arg(zintCpu, 0, 'f', 2)
               .arg(imgWall, 0, 'f', 2).arg(peerCpu - zintCpu, 0, 'f', 2).arg(pages.size());
    out << QStringLiteral("peer total: wall %1 s, CPU %2 s\n").arg(peerWall, 0, 'f', 2).arg(peerCpu, 0, 'f', 2);
    const qint64 peerPng = fileBytes(peerDir + QStringLiteral("/out"), "*.png");
    const qint64 peerPdf = QFileInfo(peerDir + QStringLiteral("/all.pdf")).size();
    out << QStringLiteral("peer bytes: PNG files %1 (%2 per marker), PDF %3 (%4 per page)\n")
               .arg(peerPng).arg(peerPng / std::max(1, pages.size()))
               .arg(peerPdf).arg(peerPdf / std::max(1, pages.size()));
    out << QStringLiteral("ours / peer: wall %1 (target at most 0.06), CPU %2 (target at most 0.5)\n")
               .arg(oursWall / peerWall, 0, 'f', 3).arg(oursCpu / peerCpu, 0, 'f', 3);
    return 0;
}
