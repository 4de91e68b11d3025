#include "widget.h"
#include "ui_widget.h"

// Not built yet.
void Widget::on_pushButtonBulkPrintRack_clicked() {}
void Widget::on_pButtonGenRCode_clicked() {}
void Widget::runRackStepRow() {}
