// SPDX-License-Identifier: Apache-2.0
// The window as a program of an install tree would open it, for the install
// test: copied into <prefix>/bin, it builds the real window and prints its
// title, which is English only when the translation was found and loaded.

#include <QApplication>

#include <cstdio>

#include "core/i18n/fontsetup.h"
#include "app/widget.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerFontSubstitutes();
    Widget window;
    std::fputs(window.windowTitle().toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
