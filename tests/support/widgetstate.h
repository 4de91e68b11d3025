#ifndef WIDGETSTATE_H
#define WIDGETSTATE_H

// Window tests check the window's state members directly. The Qt headers are
// read first so that only the window's own class is opened up.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <QLineEdit>
#include "codeparam.h"

#define private public
#define protected public
#include "widget.h"
#undef protected
#undef private

#include "ui_widget.h"

#endif // WIDGETSTATE_H
