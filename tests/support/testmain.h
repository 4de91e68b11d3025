// SPDX-License-Identifier: Apache-2.0
#ifndef TESTMAIN_H
#define TESTMAIN_H

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "core/i18n/fontsetup.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using QiraTestApplication = QApplication;
#else
// Tests of the GUI-free units run without Qt Widgets.
#include <QGuiApplication>
using QiraTestApplication = QGuiApplication;
#endif

// A logged-in user's runtime directory where the machine has none (CI runs
// as root without a session): Qt warns of its absence, and the tools pass
// Qt's warnings on, so a test's children would report it on every run.
inline void ensureRuntimeDirectory(QTemporaryDir &dir)
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && dir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
}

// The user's settings (the window's remembered folders, Qt's file dialog
// state) in a directory of the test's own, so no run reads or changes the
// real ones, nor sees what another run left. Files, not the Windows
// registry; on Unix the native format is a file as well, and Qt's file
// dialog asks for it by name.
inline void isolateSettings(QTemporaryDir &dir)
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    if (!dir.isValid())
        return;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
}

// Like QTEST_MAIN, but with the same font set-up as the program's main().
#define QIRA_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                 \
    {                                                                \
        QTemporaryDir runtimeDir;                                    \
        ensureRuntimeDirectory(runtimeDir);                          \
        QTemporaryDir settingsDir;                                   \
        isolateSettings(settingsDir);                                \
        QiraTestApplication app(argc, argv);                         \
        registerFontSubstitutes();                                   \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return QTest::qExec(&tc, argc, argv);                        \
    }

#endif // TESTMAIN_H
