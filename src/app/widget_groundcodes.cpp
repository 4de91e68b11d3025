#include "widget.h"
#include "ui_widget.h"

// Not built yet.
void Widget::on_pushButtonBulkPrint_clicked() {}
void Widget::on_pButtonGenGCode_clicked() {}
