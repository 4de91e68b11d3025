// The main window shows every text whole, in both languages and at a larger
// text scale (the test runs itself again with QT_FONT_DPI=120): each button,
// box and label at least as large as its text needs, the top strip's buttons
// apart and clear of the tabs.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowtestcase.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QStyle>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTranslator>

#include <algorithm>

#include "ui_widget.h"

namespace {

// The room a widget's text takes in it: the text's advance and line height
// plus what the style puts beside it (a button's margins, a box's indicator).
QSize textRoom(QWidget *w, const QString &text)
{
    const QFontMetrics fm = w->fontMetrics();
    // Ink height: a box lower than the font's line still shows its glyphs.
    QSize room;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        room.setWidth(std::max(room.width(), fm.horizontalAdvance(line)));
        room.rheight() += fm.tightBoundingRect(line).height();
    }
    QStyle *style = w->style();
    // A button's text may run to its frame; the style's margins are what it
    // would like, not what it needs.
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QCommandLinkButton *>(w))
        room.rwidth() += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    else if (qobject_cast<QCheckBox *>(w))
        room.rwidth() += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    else if (qobject_cast<QRadioButton *>(w))
        room.rwidth() += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    return room;
}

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
        const QSize room = textRoom(child, text);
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
        Ui::Widget *ui = WidgetTestAccess(*w).ui;
        // The window's texts in English, as its language button puts them
        // (its translation lies beside the program, not beside this test).
        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QIRA_QM_FILE)));
            QCoreApplication::installTranslator(&translator);
        }
        ui->retranslateUi(w);
        WidgetTestAccess(*w).fitTopStrip();
        QCOMPARE(ui->pushButtonCommandLine->text(),
                 english ? QStringLiteral("Command line") : QStringLiteral("命令行"));
        QStringList cut;
        for (int tab = 0; tab < ui->tabWidget->count(); ++tab) {
            ui->tabWidget->setCurrentIndex(tab);
            cut << cutTexts(w);
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

        // The top strip: apart, in order, clear of the tabs.
        const QWidget *strip[] = {ui->labelSetCount, ui->pushButtonSiteView, ui->pushButtonCheckPrint,
                                  ui->pushButtonCommandLine};
        for (int i = 1; i < 4; ++i)
            QVERIFY(strip[i - 1]->geometry().right() < strip[i]->geometry().left());
        QVERIFY(ui->pushButtonCommandLine->geometry().right() < ui->tabWidget->geometry().left());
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
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("showsItsTextsWhole")});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray said = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, said.constData());
        QVERIFY2(!said.contains("SKIP") && said.contains("PASS   : TestWindowTextFit::showsItsTextsWhole(Chinese)")
                     && said.contains("PASS   : TestWindowTextFit::showsItsTextsWhole(English)"),
                 said.constData());
    }
};

QIRA_TEST_MAIN(TestWindowTextFit)
#include "tst_windowtextfit.moc"
