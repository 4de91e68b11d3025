// SPDX-License-Identifier: Apache-2.0
// The style dialog shows every text whole, in both languages and at larger
// text scales: labels as tall and wide as their text, the red finding with
// its "largest ... that fits" hint, combo boxes as wide as their longest
// entry, and nothing reaching past its group's frame or the dialog's edge.
// The scale is the font DPI, which only a fresh process can take on, so the
// 100 % and 125 % cases run this program again with QT_FONT_DPI set.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTranslator>

#include "core/style/codeparam.h"
#include "fontdpirun.h"
#include "core/label/labelgrid.h"
#include "core/render/markerfit.h"
#include "app/qiracodeparamdialog.h"
#include "testmain.h"

namespace {

QString describe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a reader would find a text cut: one line per fault.
QStringList cutTexts(QWidget *dialog)
{
    QStringList faults;
    for (QLabel *l : dialog->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(dialog) || l->text().isEmpty())
            continue;
        const QSize need = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
        if (l->width() < need.width() || l->height() < need.height())
            faults << QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
                          .arg(describe(l), l->text()).arg(l->width()).arg(l->height())
                          .arg(need.width()).arg(need.height());
    }
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        const QSize need = b->sizeHint();
        if (b->isVisibleTo(dialog) && (b->width() < need.width() || b->height() < need.height()))
            faults << QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
                          .arg(describe(b), b->text()).arg(b->width()).arg(b->height())
                          .arg(need.width()).arg(need.height());
    }
    // Value boxes may be lower than the style would like, as the form has
    // them, but their values show whole: the edit field as tall as the text.
    for (QAbstractSpinBox *s : dialog->findChildren<QAbstractSpinBox *>()) {
        const auto *edit = s->findChild<QLineEdit *>();
        if (s->width() < s->minimumSizeHint().width() || edit->height() < edit->fontMetrics().height())
            faults << QStringLiteral("%1: %2 wide, field %3 tall; needs %4 wide, %5 tall").arg(describe(s))
                          .arg(s->width()).arg(edit->height()).arg(s->minimumSizeHint().width())
                          .arg(edit->fontMetrics().height());
    }
    for (QComboBox *c : dialog->findChildren<QComboBox *>()) {
        // The entry is drawn into the style's edit field, one pixel in on each side.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                       QStyle::SC_ComboBoxEditField, c);
        const QFontMetrics fm = c->fontMetrics();
        for (int i = 0; i < c->count(); ++i) {
            const int need = fm.horizontalAdvance(c->itemText(i));
            if (field.width() - 2 < need)
                faults << QStringLiteral("%1 \"%2\": field %3 wide, needs %4")
                              .arg(describe(c), c->itemText(i)).arg(field.width() - 2).arg(need);
        }
        if (field.height() < fm.height())
            faults << QStringLiteral("%1: field %2 tall, needs %3").arg(describe(c))
                          .arg(field.height()).arg(fm.height());
    }
    return faults;
}

// What reaches past the inside of its group's frame (below the title), past
// the dialog's edge, or is laid out in less room than its rows need.
QStringList overlaps(QWidget *dialog)
{
    QStringList faults;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        QWidget *parent = w->parentWidget();
        if (!w->isVisibleTo(dialog) || w->isWindow())
            continue;
        QRect room;
        if (parent == dialog)
            room = dialog->rect();
        else if (qobject_cast<QGroupBox *>(parent))
            room = parent->contentsRect();
        if (!room.isNull() && !room.contains(w->geometry()))
            faults << QStringLiteral("%1 at %2 outside %3 (%4)")
                          .arg(describe(w), rectText(w->geometry()), describe(parent), rectText(room));
        if (w->layout()) {
            const QSize need = w->layout()->minimumSize();
            if (w->width() < need.width() || w->height() < need.height())
                faults << QStringLiteral("%1: %2x%3, its rows need %4x%5").arg(describe(w))
                              .arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height());
        }
    }
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    for (QWidget *other : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != box && other->isVisibleTo(dialog) && other->geometry().intersects(box->geometry()))
            faults << QStringLiteral("buttonBox at %1 covers %2 at %3")
                          .arg(rectText(box->geometry()), describe(other), rectText(other->geometry()));
    }
    return faults;
}

// The finding asks for a smaller module (40 mm does not fit the ground
// style's big circle); with a large caption it also asks for a smaller text.
CodeParam findingStyle(bool twoFindings)
{
    CodeParam p = CodeParam::groundDefaults();
    p.moduleSize = 40;
    if (twoFindings)
        p.textFontSize = 200;
    return p;
}

} // namespace

class TestParamDialogLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The desktop's usual 9 pt, not the offscreen platform's 12 pt: the
        // scale comes from the font DPI, as a user's text scaling sets it.
        QFont font = QApplication::font();
        font.setPointSize(9);
        QApplication::setFont(font);
    }

    void showsItsTextWhole_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("twoFindings");
        QTest::addColumn<bool>("labelPrinter");
        for (const bool english : {false, true}) {
            const char *language = english ? "English" : "Chinese";
            QTest::addRow("%s, finding", language) << english << false << false;
            QTest::addRow("%s, two findings, label printer", language) << english << true << true;
        }
    }

    void showsItsTextWhole()
    {
        QFETCH(bool, english);
        QFETCH(bool, twoFindings);
        QFETCH(bool, labelPrinter);
        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QIRA_QM_FILE)));
            QCoreApplication::installTranslator(&translator);
        }
        const CodeParam style = findingStyle(twoFindings);
        QIRACodeParamDialog dialog;
        dialog.setCodeParam(style);
        if (labelPrinter)
            dialog.setLabelGrid(LabelGrid());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::removeTranslator(&translator);

        // The finding ends with the largest size that fits.
        const MarkerFit fit = checkMarkerFit(QString(), style, MarkerCanvas());
        const QString finding = dialog.findChild<QLabel *>(QStringLiteral("labelFitWarning"))->text();
        QVERIFY(fit.largestModuleSize > 0);
        const QString hint = twoFindings ? QString::number(fit.largestCaptionSize) + QStringLiteral(" px")
                                         : QString::number(fit.largestModuleSize) + QStringLiteral(" mm");
        QVERIFY2(finding.endsWith(hint), qPrintable(finding));

        // One line each, so a child's report shows them all.
        const QStringList faults = cutTexts(&dialog) + overlaps(&dialog);
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A font changed while the dialog is open (the desktop's settings) makes
    // room for the larger text at once.
    void followsAFontChange()
    {
        QIRACodeParamDialog dialog;
        dialog.setCodeParam(findingStyle(true));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize before = dialog.size();
        const QFont normal = QApplication::font();
        QFont large = normal;
        large.setPointSizeF(normal.pointSizeF() * 1.5);
        QApplication::setFont(large);
        QCoreApplication::processEvents();
        const QStringList faults = cutTexts(&dialog) + overlaps(&dialog);
        const QSize after = dialog.size();
        QApplication::setFont(normal);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(after.height() > before.height());
    }

    // The same at 100 % and 125 % text scaling, each in a fresh process.
    void showsItsTextWholeAtScale_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("100 %") << 96;
        QTest::newRow("125 %") << 120;
    }

    void showsItsTextWholeAtScale()
    {
        QFETCH(int, dpi);
        const FontDpiRun run = runAtFontDpi(dpi, QStringLiteral("showsItsTextWhole"));
        const QByteArray &said = run.said;
        if (!run.passed) {
            for (const QByteArray &line : said.split('\n'))
                qInfo("%s", line.constData());
        }
        QVERIFY2(run.passed, "the child failed; its report is above");
        QVERIFY2(said.contains("PASS   : TestParamDialogLayout::showsItsTextWhole(Chinese")
                     && said.contains("PASS   : TestParamDialogLayout::showsItsTextWhole(English"),
                 said.constData());
    }
};

QIRA_TEST_MAIN(TestParamDialogLayout)
#include "tst_paramdialoglayout.moc"
