// SPDX-License-Identifier: Apache-2.0
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "core/i18n/fontsetup.h"
#include "app/widget.h"

namespace {

const char helpText[] =
    "Usage: qira-dmcode [--help | --version] [QT OPTIONS]\n"
    "Opens the qira-dmcode window, which makes DataMatrix markers (60 mm, 1334 x 1334 px)\n"
    "for floors and racks and saves them as PNG, SVG and PDF files.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken as usual.\n"
    "The same markers without a window: qira-dmcode-cli --help.\n";

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the application object, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("qira-dmcode %s\n", QIRA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(helpText, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    // Wayland names the window by it: the menu entry's icon and name go with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.qira_dmcode.QiraDmcode"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QIRA_VERSION));
    registerFontSubstitutes();
    Widget window;
    window.show();
    return app.exec();
}
