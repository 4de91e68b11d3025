// SPDX-License-Identifier: Apache-2.0
#ifndef WINDOWTESTCASE_H
#define WINDOWTESTCASE_H

#include <QObject>

class Widget;

// A test class whose every test function gets a fresh main window, shown
// and exposed, deleted afterwards (with any run it still has at work).
class WindowTestCase : public QObject
{
    Q_OBJECT

protected:
    void openWindow();
    void closeWindow();

    Widget *w = nullptr;

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
};

#endif // WINDOWTESTCASE_H
