#ifndef TESTMAIN_H
#define TESTMAIN_H

#include <QTest>

#include "fontsetup.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using QiraTestApplication = QApplication;
#else
// Tests of the GUI-free units run without Qt Widgets.
#include <QGuiApplication>
using QiraTestApplication = QGuiApplication;
#endif

// Like QTEST_MAIN, but with the same font set-up as the program's main().
#define QIRA_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                 \
    {                                                                \
        QiraTestApplication app(argc, argv);                         \
        registerFontSubstitutes();                                   \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return QTest::qExec(&tc, argc, argv);                        \
    }

#endif // TESTMAIN_H
