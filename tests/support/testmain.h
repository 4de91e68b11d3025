#ifndef TESTMAIN_H
#define TESTMAIN_H

#include <QApplication>
#include <QTest>

#include "fontsetup.h"

// Like QTEST_MAIN, but with the same font set-up as the program's main().
#define QIRA_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                 \
    {                                                                \
        QApplication app(argc, argv);                                \
        registerFontSubstitutes();                                   \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return QTest::qExec(&tc, argc, argv);                        \
    }

#endif // TESTMAIN_H
