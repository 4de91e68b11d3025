#include "widget.h"
#include "ui_widget.h"

// Not built yet.
bool Widget::readCsvCodes(const QString &, QStringList &) { return false; }
void Widget::renderCodeList() {}
void Widget::generateSingleCode(const QString &) {}
void Widget::generateFromCsv(const QString &, QLineEdit *) {}
void Widget::chooseCsvFile(QString &, QLineEdit *) {}
void Widget::showCsvOpenWarning(QLineEdit *) {}
void Widget::saveTemplateCsv(const QStringList &) {}
