// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "app/labelchoice.h"
#include "app/printerchoice.h"
#include "core/i18n/translationfile.h"
#include "core/i18n/translationlocation.h"

void Widget::on_pushButtonTransformLanuage_clicked()
{
    englishSelected = !englishSelected;
    const QString path = TranslationLocation::find(QCoreApplication::applicationDirPath());
    if (englishSelected) {
        // The file is read anew on every switch, so a replaced file takes effect.
        // It is checked in memory of our own: a damaged file is treated as
        // absent, and one cut or replaced later cannot reach the translator.
        const QByteArray data = TranslationFile::read(path);
        if (!data.isEmpty()
            && translator.load(reinterpret_cast<const uchar *>(data.constData()), data.size())) {
            translationData = data;   // the translator reads from these bytes
            QCoreApplication::removeTranslator(&qtTranslator);
            QCoreApplication::installTranslator(&translator);
            retranslate();
        }
    } else {
        QCoreApplication::removeTranslator(&translator);
        installQtChinese();
        retranslate();
    }
}

void Widget::retranslate()
{
    // The form's texts, then the texts the window sets itself.
    ui->retranslateUi(this);
    if (printerChoice)
        printerChoice->retranslate();
    if (labelChoice)
        labelChoice->retranslate();
    updateSetCount();
    fitTopStrip();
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
