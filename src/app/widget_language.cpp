#include "widget.h"
#include "ui_widget.h"

#include <QCoreApplication>

void Widget::on_pushButtonTransformLanuage_clicked()
{
    englishSelected = !englishSelected;
    const QString path = QCoreApplication::applicationDirPath()
                         + QStringLiteral("/translator/en_tr.qm");
    if (englishSelected) {
        // The file is read anew on every switch, so a replaced file takes effect.
        if (translator.load(path)) {
            QCoreApplication::installTranslator(&translator);
            ui->retranslateUi(this);
        }
    } else {
        QCoreApplication::removeTranslator(&translator);
        ui->retranslateUi(this);
    }
}
