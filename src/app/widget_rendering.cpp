#include "widget.h"
#include "ui_widget.h"

// Not built yet.
bool Widget::createDMCodeImage(const QString &, QImage &, QString &) { return false; }
