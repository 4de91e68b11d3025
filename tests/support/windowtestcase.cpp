// SPDX-License-Identifier: Apache-2.0
#include "windowtestcase.h"

#include <QTest>

#include "app/widget.h"

void WindowTestCase::openWindow()
{
    w = new Widget;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void WindowTestCase::closeWindow()
{
    delete w;
    w = nullptr;
}
