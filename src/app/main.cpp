#include <QApplication>

#include "fontsetup.h"
#include "widget.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerFontSubstitutes();
    Widget window;
    window.show();
    return app.exec();
}
