#include "widget.h"
#include "ui_widget.h"

#include "templatecsv.h"

void Widget::on_cLinkButDownTemplateCSV_clicked()
{
    saveTemplateCsv(groundTemplateCodes());
}

void Widget::on_cLinkButDownTemplateCSVRack_clicked()
{
    saveTemplateCsv(rackTemplateCodes());
}
