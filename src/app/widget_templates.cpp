#include "widget.h"
#include "ui_widget.h"

// Not built yet.
void Widget::on_cLinkButDownTemplateCSV_clicked() {}
void Widget::on_cLinkButDownTemplateCSVRack_clicked() {}
