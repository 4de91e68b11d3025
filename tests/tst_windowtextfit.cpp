// SPDX-License-Identifier: Apache-2.0
// The main window shows every text whole, in both languages and at a larger
// text scale (the test runs itself again with QT_FONT_DPI=120): each button,
// box and label at least as large as its text needs, the top strip's buttons
// apart and clear of the tabs.
#include "fontdpirun.h"
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowtestcase.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTranslator>


#include "app/textroom.h"
#include "ui_widget.h"

namespace {

// Every text widget of the window whose text does not fit its rectangle
// (a line may lose a pixel or two of its leading, as the form's boxes do).
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_"))
            || !child->isVisibleTo(window))
            continue;
        QString text;
        bool wraps = false;
        if (auto *label = qobject_cast<QLabel *>(child)) {
            if (!label->pixmap(Qt::ReturnByValue).isNull() || label->textFormat() == Qt::RichText)
                continue;
            text = label->text();
            wraps = label->wordWrap();
        } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            text = button->text();
        }
        // The preview shows images; its text stands in until one is there.
        if (text.isEmpty() || child->objectName() == QLatin1String("label"))
            continue;
        const QSize room = TextRoom::needed(child, text);
        const int height = wraps ? static_cast<QLabel *>(child)->heightForWidth(child->width()) : room.height();
        if ((!wraps && child->width() < room.width()) || child->height() < height)
            cut << QStringLiteral("%1 \"%2\" %3x%4 needs %5x%6")
                       .arg(child->objectName(), text)
                       .arg(child->width()).arg(child->height())
                       .arg(wraps ? child->width() : room.width()).arg(height);
    }
    return cut;
}

} // namespace

class TestWindowTextFit : public WindowTestCase
{
    Q_OBJECT

private slots:
    void showsItsTextsWhole_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }

    void showsItsTextsWhole()
    {
        QFETCH(bool, english);
        if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
            QSKIP("run at a stated text scale by showsItsTextsWholeAtScale");
        // The window's texts in English, as its language button puts them
        // (its translation lies beside the program, not beside this test).
        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QIRA_QM_FILE)));
            QCoreApplication::installTranslator(&translator);
        }
        WidgetTestAccess(*w).retranslate();
        QCOMPARE(field<QPushButton>(w, "pushButtonCommandLine")->text(),
                 english ? QStringLiteral("Command line") : QStringLiteral("命令行"));
        QStringList cut;
        for (int tab = 0; tab < field<QTabWidget>(w, "tabWidget")->count(); ++tab) {
            field<QTabWidget>(w, "tabWidget")->setCurrentIndex(tab);
            cut << cutTexts(w);
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

        // The top strip: apart, in order, clear of the tabs.
        const QWidget *strip[] = {field<QLabel>(w, "labelSetCount"), field<QPushButton>(w, "pushButtonSiteView"), field<QPushButton>(w, "pushButtonCheckPrint"),
                                  field<QPushButton>(w, "pushButtonCommandLine")};
        for (int i = 1; i < 4; ++i)
            QVERIFY(strip[i - 1]->geometry().right() < strip[i]->geometry().left());
        QVERIFY(field<QPushButton>(w, "pushButtonCommandLine")->geometry().right() < field<QTabWidget>(w, "tabWidget")->geometry().left());
        QCoreApplication::removeTranslator(&translator);
    }

    void showsItsTextsWholeAtScale_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("100 %") << 96;
        QTest::newRow("125 %") << 120;
    }

    void showsItsTextsWholeAtScale()
    {
        QFETCH(int, dpi);
        const FontDpiRun run = runAtFontDpi(dpi, QStringLiteral("showsItsTextsWhole"));
        const QByteArray &said = run.said;
        QVERIFY2(run.passed, said.constData());
        QVERIFY2(!said.contains("SKIP") && said.contains("PASS   : TestWindowTextFit::showsItsTextsWhole(Chinese)")
                     && said.contains("PASS   : TestWindowTextFit::showsItsTextsWhole(English)"),
                 said.constData());
    }
};

QIRA_TEST_MAIN(TestWindowTextFit)
#include "tst_windowtextfit.moc"
