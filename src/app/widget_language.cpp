#include "widget.h"
#include "ui_widget.h"

#include <QCoreApplication>
#include <QLibraryInfo>

void Widget::on_pushButtonTransformLanuage_clicked()
{
    englishSelected = !englishSelected;
    const QString path = QCoreApplication::applicationDirPath()
                         + QStringLiteral("/translator/en_tr.qm");
    if (englishSelected) {
        // The file is read anew on every switch, so a replaced file takes effect.
        if (translator.load(path)) {
            QCoreApplication::removeTranslator(&qtTranslator);
            QCoreApplication::installTranslator(&translator);
            ui->retranslateUi(this);
            updateSetCount();
        }
    } else {
        QCoreApplication::removeTranslator(&translator);
        installQtChinese();
        ui->retranslateUi(this);
        updateSetCount();
    }
}

void Widget::installQtChinese()
{
    // Qt's own texts (OK, Cancel, Yes, No, the file dialog) in Chinese too.
    if (qtTranslator.isEmpty())
        qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    if (!qtTranslator.isEmpty())
        QCoreApplication::installTranslator(&qtTranslator);
}
