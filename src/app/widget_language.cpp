#include "widget.h"
#include "ui_widget.h"

#include <QCoreApplication>

#include "translationfile.h"

void Widget::on_pushButtonTransformLanuage_clicked()
{
    englishSelected = !englishSelected;
    const QString path = QCoreApplication::applicationDirPath()
                         + QStringLiteral("/translator/en_tr.qm");
    if (englishSelected) {
        // The file is read anew on every switch, so a replaced file takes effect.
        // It is checked in memory of our own: a damaged file is treated as
        // absent, and one cut or replaced later cannot reach the translator.
        const QByteArray data = TranslationFile::read(path);
        if (!data.isEmpty()
            && translator.load(reinterpret_cast<const uchar *>(data.constData()), data.size())) {
            translationData = data;   // the translator reads from these bytes
            QCoreApplication::installTranslator(&translator);
            ui->retranslateUi(this);
        }
    } else {
        QCoreApplication::removeTranslator(&translator);
        ui->retranslateUi(this);
    }
}
