// SPDX-License-Identifier: Apache-2.0
#include "fuzzinput.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

// Hands each fuzz input over as a path to one reused in-memory file, and sets up the Qt
// application the readers need. The constructor fixes the path and every hold() replaces the
// contents, so a path returned earlier shows the newest bytes. A failed system call aborts the
// run.
FuzzInputFile::FuzzInputFile()
{
    fd = memfd_create("qira-fuzz-input", 0);
    if (fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    path = QStringLiteral("/proc/self/fd/%1").arg(fd);
}

QString FuzzInputFile::hold(const uint8_t *data, size_t size)
{
    // Emptied first, or a shorter input would keep the tail of a longer one.
    if (ftruncate(fd, 0) != 0) {
        std::perror("ftruncate");
        std::abort();
    }
    size_t done = 0;
    while (done < size) {
        // pwrite may write less than asked, so the loop goes on from what is done.
        const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) {
            std::perror("pwrite");
            std::abort();
        }
        done += size_t(n);
    }
    return path;
}

QString FuzzInputFile::hold(const QByteArray &bytes)
{
    return hold(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void fuzzQtSetup(int *argc, char ***argv, bool gui)
{
    qInstallMessageHandler(quiet);
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept for the whole run: libFuzzer never returns from its loop normally.
        new QGuiApplication(*argc, *argv);
    } else {
        new QCoreApplication(*argc, *argv);
    }
}
