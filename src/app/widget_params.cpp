#include "widget.h"
#include "ui_widget.h"

// Not built yet.
void Widget::editCodeParam(CodeParam &, const QString &) {}
void Widget::on_pushButtonSetGCodeParam_clicked() {}
void Widget::on_pushButtonSetRCodeParam_clicked() {}
void Widget::on_pushButtonSetCrossGCodeParam_clicked() {}
void Widget::on_pushButtonSetGCodeParam_2_clicked() {}
