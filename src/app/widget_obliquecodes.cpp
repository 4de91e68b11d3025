#include "widget.h"
#include "ui_widget.h"

// Not built yet.
void Widget::on_pButtonGenObliqueGCode_clicked() {}
void Widget::on_pushButtonCopyObliqueCodeInfo_clicked() {}
void Widget::on_pushButtonClearObliqueCodeInfo_clicked() {}
