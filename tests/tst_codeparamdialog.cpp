// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "core/label/labelsymboltext.h"
#include "modaldialoghelper.h"
#include "app/qiracodeparamdialog.h"

// Lets CodeParam be a column type in the data functions below; the macro only works at global
// scope.
Q_DECLARE_METATYPE(CodeParam)

namespace QTest {
// QCOMPARE looks for this specialization in namespace QTest to print both records when they
// differ. Without it a failure would not say which field is off.
template <>
char *toString(const CodeParam &p)
{
    const QString s = QStringLiteral(
        "{type %1, format %2, big %3, text %4, small %5/%6/%7, inner %8/%9, module %10, "
        "background %11, assist %12, axis %13}")
        .arg(p.codeType).arg(p.encodeFormat).arg(p.bigCircleDia).arg(p.textFontSize)
        .arg(p.useSmallCircle).arg(p.smallCircleDia).arg(p.smallCircleLocation)
        .arg(p.useInnerCircle).arg(p.innerCircleDia).arg(p.moduleSize)
        .arg(p.backgroundColor).arg(p.assistLineLength).arg(p.printAxis);
    // QtTest releases the text with delete[], which is what qstrdup() allocates for. A pointer
    // into the temporary byte array would dangle.
    return qstrdup(s.toUtf8().constData());
}
} // namespace QTest

namespace {

// The form's own title is "Dialog", as constructorBuildsForm() checks; a dialog opened from the
// window must carry one of these two instead. All three ground buttons share the first.
const QString groundTitle = QStringLiteral("地码参数设置");
const QString rackTitle = QStringLiteral("货码参数设置");

// The arguments follow the order of the fields in CodeParam. Most are plain ints, so two swapped
// ones compile without a word; compare a call against this list when changing it.
CodeParam makeRecord(int codeType, int encodeFormat, int bigCircleDia, int textFontSize,
                     bool useSmallCircle, int smallCircleDia, int smallCircleLocation,
                     bool useInnerCircle, int innerCircleDia, int moduleSize,
                     int backgroundColor, int assistLineLength, bool printAxis)
{
    CodeParam p;
    p.codeType = codeType;
    p.encodeFormat = encodeFormat;
    p.bigCircleDia = bigCircleDia;
    p.textFontSize = textFontSize;
    p.useSmallCircle = useSmallCircle;
    p.smallCircleDia = smallCircleDia;
    p.smallCircleLocation = smallCircleLocation;
    p.useInnerCircle = useInnerCircle;
    p.innerCircleDia = innerCircleDia;
    p.moduleSize = moduleSize;
    p.backgroundColor = backgroundColor;
    p.assistLineLength = assistLineLength;
    p.printAxis = printAxis;
    return p;
}

// Written out rather than taken from CodeParam::groundDefaults(), so a changed default shows up as
// a difference in the dialog tests.
const CodeParam groundStart = makeRecord(0, 2, 42, 46, true, 11, 21, false, 4, 23, 0, 6, true);
// Differs from the ground record in three fields: codeType 1, encodeFormat 0 and smallCircleDia
// 12.
const CodeParam rackStart = makeRecord(1, 0, 42, 46, true, 12, 21, false, 4, 23, 0, 6, true);

// The dialog's controls by the names its form gives them, each found once.
template <class T>
T *child(QWidget *parent, const char *name)
{
    return field<T>(parent, name);
}

QSpinBox *spin(QWidget *d, const char *name) { return child<QSpinBox>(d, name); }
QComboBox *combo(QWidget *d, const char *name) { return child<QComboBox>(d, name); }
QCheckBox *check(QWidget *d, const char *name) { return child<QCheckBox>(d, name); }

// The record as the controls show it; codeType has no control and is taken
// from the dialog's working record.
CodeParam readControls(QIRACodeParamDialog *d)
{
    CodeParam p;
    p.codeType = d->codeParam().codeType;
    // The size number is the item's data, not its index: index 27 carries 28. With nothing
    // selected the data is invalid and reads as 0, so a caller expecting an unlisted number has to
    // check the index instead.
    p.encodeFormat = combo(d, "comboBoxEncodeFormat")->currentData().toInt();
    p.bigCircleDia = spin(d, "spinBoxBigCircleDia")->value();
    p.textFontSize = spin(d, "spinBoxTextFontSize")->value();
    p.useSmallCircle = check(d, "checkBoxUseSmallCircle")->isChecked();
    p.smallCircleDia = spin(d, "spinBoxSmallCircleDia")->value();
    p.smallCircleLocation = spin(d, "spinBoxSmallCircleLocation")->value();
    p.useInnerCircle = check(d, "checkBoxUseInnerCircle")->isChecked();
    p.innerCircleDia = spin(d, "spinBoxInnerCircleDia")->value();
    p.moduleSize = spin(d, "spinBox_moduleSize")->value();
    // Here the index itself is the stored value: 0 is black on white, 1 is white on black.
    p.backgroundColor = combo(d, "comboBoxBackgroundColor")->currentIndex();
    p.assistLineLength = spin(d, "spinBoxAssistLineLength")->value();
    p.printAxis = check(d, "checkBoxPrintAxis")->isChecked();
    return p;
}

// The controls that only work together with the inner circles.
QList<QWidget *> innerCircleControls(QWidget *d)
{
    // label_10 is left out on purpose, since it stays enabled whatever the check box says; the
    // tests look at it separately.
    return {check(d, "checkBoxInnerCircle1"), check(d, "checkBoxInnerCircle2"),
            check(d, "checkBoxInnerCircle3"), check(d, "checkBoxInnerCircle4"),
            spin(d, "spinBoxInnerCircleDia")};
}

// The tests expect 0 or 5 of the inner circle controls. Any number between would mean that some of
// them missed the switch.
int enabledCount(const QList<QWidget *> &widgets)
{
    int n = 0;
    for (QWidget *w : widgets)
        n += w->isEnabled() ? 1 : 0;
    return n;
}

// The data tables pass these as int, which needs no metatype declaration, and the test casts them
// back.
enum Ending { PressOk, PressCancel, PressEscape, CloseWindow };

void endDialog(QIRACodeParamDialog *d, Ending ending)
{
    auto *box = child<QDialogButtonBox>(d, "buttonBox");
    switch (ending) {
    case PressOk:
        box->button(QDialogButtonBox::Ok)->click();
        break;
    case PressCancel:
        box->button(QDialogButtonBox::Cancel)->click();
        break;
    case PressEscape: {
        // Sent where the operator's keyboard is: the focused control, which
        // passes the key on to the dialog.
        QWidget *target = d->focusWidget() ? d->focusWidget() : d;
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    }
    case CloseWindow:
        // Closing a visible QDialog counts as rejecting it, so this ending must give the same
        // result as Cancel and Escape.
        d->close();
        break;
    }
}

struct Outcome
{
    // Stays false when nothing opened or when another kind of dialog came up; the members below
    // then keep their starting values.
    bool shown = false;
    QString title;
    // Meant for comparing addresses only.
    QWidget *parent = nullptr;
    // -1 is neither Rejected (0) nor Accepted (1), so a dialog that was never properly ended
    // cannot look like either.
    int result = -1;
    // Whether the dialog object was already destroyed when the button's click returned, which
    // tells if the window leaves dialogs behind.
    bool deleted = false;
};

// Presses a window button, lets `use` look at and edit the dialog that opens,
// then ends it. The dialog is ended even when a check inside `use` failed, so
// the window's exec() always returns.
Outcome runDialog(ModalDialogHelper &helper, Widget &w, const QString &buttonName,
                  const std::function<void(QIRACodeParamDialog *)> &use, Ending ending)
{
    Outcome out;
    // Turns null by itself when the dialog is destroyed, so it can be tested after the click
    // without touching freed memory.
    QPointer<QIRACodeParamDialog> opened;
    // Has to be queued before the click, because the click does not return until the modal dialog
    // has ended. Capturing the locals by reference works for the same reason: the handler runs
    // while this function is still waiting.
    helper.enqueue([&](QWidget *modal) {
        auto *d = qobject_cast<QIRACodeParamDialog *>(modal);
        if (!d) {
            // An unexpected dialog is rejected so the window does not stay blocked; the caller
            // learns of it through shown being false.
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        opened = d;
        out.shown = true;
        out.title = d->windowTitle();
        out.parent = d->parentWidget();
        if (use)
            use(d);
        // Comes after `use`, so its edits are in place when the dialog closes. A failing QCOMPARE
        // inside `use` returns from that function only and still leads here.
        endDialog(d, ending);
        if (d->isVisible()) {
            // The ending did not close it: report that and close it anyway.
            out.result = -1;
            d->reject();
        } else {
            // Read now, while the dialog still exists; by the time the click returns the window
            // may have deleted it.
            out.result = d->result();
        }
    });
    auto *button = w.findChild<QPushButton *>(buttonName);
    if (!button)
        qFatal("no button %s", qPrintable(buttonName));
    // Blocks in the window's exec() until the queued handler has ended the dialog, so everything
    // in `out` but the deletion is known on return.
    button->click();
    // The pointer is also null when no dialog ever opened, hence the test of shown first.
    out.deleted = out.shown && opened.isNull();
    return out;
}

// Opens the dialog and checks that it shows `expected` and holds exactly that.
bool showsRecord(ModalDialogHelper &helper, Widget &w, const QString &buttonName,
                 const CodeParam &expected)
{
    // Two views of the same dialog: what the controls show and what its working record holds. They
    // can drift apart when a control clamps a value, so both are compared.
    CodeParam shown, held;
    const Outcome out = runDialog(helper, w, buttonName, [&](QIRACodeParamDialog *d) {
        shown = readControls(d);
        held = d->codeParam();
    }, PressCancel);
    if (!out.shown)
        return false;
    bool ok = true;
    // QCOMPARE would return without a value, which a bool function cannot do, so qCompare() is
    // called directly. After a first mismatch the second comparison is skipped.
    ok = ok && QTest::qCompare(shown, expected, "shown", "expected", __FILE__, __LINE__);
    ok = ok && QTest::qCompare(held, expected, "held", "expected", __FILE__, __LINE__);
    return ok;
}

// Symbol width and height from a marker name "D<code>-W<width>-L<height>".
QSize symbolSizeInName(const QString &name)
{
    // The pattern is anchored at the end, so the code in front may hold anything: "D12-W63-L21"
    // gives 63 by 21. A name without that ending gives an invalid QSize, which the caller has to
    // test for.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("-W(\\d+)-L(\\d+)$")).match(name);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

} // namespace

class TestCodeParamDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The desktop's usual 9 pt, not the offscreen platform's 12 pt: the
        // form's places are those of 100 % text, and the dialog grows with
        // larger text (tst_paramdialoglayout).
        QFont font = QApplication::font();
        font.setPointSize(9);
        // QtTest runs initTestCase() before every other test function, so each window and dialog
        // below is built with this font.
        QApplication::setFont(font);
    }

    void constructorBuildsForm()
    {
        // Built without a window and without a record, so this shows what the form and the
        // constructor give by themselves.
        QIRACodeParamDialog d(nullptr);
        QCOMPARE(d.size(), QSize(403, 477));
        QCOMPARE(d.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(d.codeParam(), CodeParam());

        QComboBox *formats = combo(&d, "comboBoxEncodeFormat");
        QCOMPARE(formats->count(), 29);
        // Index 2 is 14x14, matching the encodeFormat of 2 in a fresh record.
        QCOMPARE(formats->currentIndex(), 2);
        QCOMPARE(formats->currentText(), QStringLiteral("DmtxSymbol14x14"));
        QCOMPARE(formats->itemText(0), QStringLiteral("DmtxSymbol10x10"));
        QCOMPARE(formats->itemData(0).toInt(), 0);
        QCOMPARE(formats->itemText(27), QStringLiteral("DmtxSymbol16x36"));
        // The first item behind the gap: its index is 27 but its data 28. Code that stored the
        // index would save the number of a size the list does not offer.
        QCOMPARE(formats->itemData(27).toInt(), 28);
        QCOMPARE(formats->itemText(28), QStringLiteral("DmtxSymbol16x48"));
        QCOMPARE(formats->itemData(28).toInt(), 29);
        for (int i = 0; i < formats->count(); ++i)
            QCOMPARE(formats->itemText(i), symbolSizeList().at(i).text);
        // No item may carry 27, the number of 12x36.
        QCOMPARE(formats->findData(27), -1);

        QComboBox *colours = combo(&d, "comboBoxBackgroundColor");
        QCOMPARE(colours->count(), 2);
        QCOMPARE(colours->itemText(0), QStringLiteral("白底黑字"));
        QCOMPARE(colours->itemText(1), QStringLiteral("黑底白字"));
        QCOMPARE(colours->currentIndex(), 0);

        // The same limits as in the style check's messages, so a value the dialog can hold is also
        // one the check accepts.
        for (QSpinBox *s : d.findChildren<QSpinBox *>()) {
            QCOMPARE(s->minimum(), 1);
            QCOMPARE(s->maximum(), 1000);
        }
        // The loop above would pass with no spin boxes at all; this count rules that out.
        QCOMPARE(d.findChildren<QSpinBox *>().size(), 7);
        // Nothing is disabled before a record is shown.
        for (QWidget *w : d.findChildren<QWidget *>())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // A fresh record has useSmallCircle and printAxis on, yet no box is checked: the check
        // boxes follow the record only once setCodeParam() has been called.
        for (QCheckBox *c : d.findChildren<QCheckBox *>())
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    }

    void showsRecordAtStart_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("formatText");
        QTest::addColumn<CodeParam>("expected");

        // The three ground tabs each have a button of their own but must open the same record
        // under the same title.
        QTest::newRow("ground tab") << "pushButtonSetGCodeParam" << groundTitle
                                    << "DmtxSymbol14x14" << groundStart;
        QTest::newRow("cross tab") << "pushButtonSetCrossGCodeParam" << groundTitle
                                   << "DmtxSymbol14x14" << groundStart;
        QTest::newRow("oblique tab") << "pushButtonSetGCodeParam_2" << groundTitle
                                     << "DmtxSymbol14x14" << groundStart;
        QTest::newRow("rack tab") << "pushButtonSetRCodeParam" << rackTitle
                                  << "DmtxSymbol10x10" << rackStart;
    }

    void showsRecordAtStart()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, formatText);
        QFETCH(CodeParam, expected);

        Widget w;
        ModalDialogHelper helper;
        CodeParam shown, held;
        QString shownFormat;
        // -1 can never be a count, so a dialog that did not open fails the comparison with 0
        // below.
        int enabledInner = -1;
        bool label10Enabled = false;
        // The handler only copies values out. The dialog is gone when runDialog() returns, and a
        // QCOMPARE in here would leave the handler but not the test.
        const Outcome out = runDialog(helper, w, button, [&](QIRACodeParamDialog *d) {
            shown = readControls(d);
            held = d->codeParam();
            shownFormat = combo(d, "comboBoxEncodeFormat")->currentText();
            enabledInner = enabledCount(innerCircleControls(d));
            label10Enabled = child<QLabel>(d, "label_10")->isEnabled();
        }, PressCancel);

        QVERIFY(out.shown);
        QCOMPARE(out.title, title);
        // QCOMPARE needs both sides of the same type, hence the cast to the base pointer.
        QCOMPARE(out.parent, static_cast<QWidget *>(&w));
        QVERIFY(out.deleted);
        QCOMPARE(shown, expected);
        QCOMPARE(held, expected);
        QCOMPARE(shownFormat, formatText);
        // Both start records have useInnerCircle off, so all five controls must be disabled on
        // opening.
        QCOMPARE(enabledInner, 0);
        QVERIFY(label10Enabled);
    }

    void rejectingDropsEdits_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("rack");

        QTest::newRow("Cancel, ground") << "pushButtonSetGCodeParam" << int(PressCancel) << false;
        QTest::newRow("Escape, ground") << "pushButtonSetGCodeParam_2" << int(PressEscape) << false;
        QTest::newRow("close button, ground")
            << "pushButtonSetCrossGCodeParam" << int(CloseWindow) << false;
        QTest::newRow("Cancel, rack") << "pushButtonSetRCodeParam" << int(PressCancel) << true;
        QTest::newRow("Escape, rack") << "pushButtonSetRCodeParam" << int(PressEscape) << true;
    }

    void rejectingDropsEdits()
    {
        QFETCH(QString, button);
        QFETCH(int, ending);
        QFETCH(bool, rack);

        Widget w;
        ModalDialogHelper helper;
        const CodeParam before = rack ? rackStart : groundStart;
        CodeParam edited;
        const Outcome out = runDialog(helper, w, button, [&](QIRACodeParamDialog *d) {
            // The edits cover spin boxes, combo boxes and check boxes, since each kind may reach
            // the working record by its own route.
            spin(d, "spinBox_moduleSize")->setValue(30);
            // Index 28 is 16x48, which the working record must hold as number 29.
            combo(d, "comboBoxEncodeFormat")->setCurrentIndex(28);
            spin(d, "spinBoxBigCircleDia")->setValue(60);
            combo(d, "comboBoxBackgroundColor")->setCurrentIndex(1);
            check(d, "checkBoxPrintAxis")->click();
            check(d, "checkBoxUseInnerCircle")->click();
            // Taken before the dialog ends. Without it the test would also pass if the edits had
            // never reached the record.
            edited = d->codeParam();
        }, Ending(ending));

        QVERIFY(out.shown);
        QCOMPARE(out.result, int(QDialog::Rejected));
        QVERIFY(out.deleted);
        // The working record did follow the edits before they were dropped.
        QCOMPARE(edited.moduleSize, 30);
        QCOMPARE(edited.encodeFormat, 29);
        QCOMPARE(edited.bigCircleDia, 60);
        QCOMPARE(edited.backgroundColor, 1);
        QCOMPARE(edited.printAxis, false);
        QCOMPARE(edited.useInnerCircle, true);

        // All three of the window's records are checked, so a rejected edit cannot slip into the
        // active one or into the other kind either.
        QCOMPARE(access(w).groundParam, groundStart);
        QCOMPARE(access(w).rackParam, rackStart);
        QCOMPARE(access(w).activeParam, groundStart);
        // Opened again through the same button: the dropped edits must not reappear in the
        // controls.
        QVERIFY(showsRecord(helper, w, button, before));
    }

    void okWithoutChangesKeepsRecord_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("rack");
        QTest::addColumn<CodeParam>("record");
        QTest::addColumn<CodeParam>("expected");

        QTest::newRow("ground start") << "pushButtonSetGCodeParam" << false << groundStart
                                      << groundStart;
        QTest::newRow("rack start keeps codeType 1")
            << "pushButtonSetRCodeParam" << true << rackStart << rackStart;
        // Values equal to the form's own (50, 6) change no control on showing.
        const CodeParam formLike = makeRecord(5, 29, 50, 50, false, 50, 50, true, 50, 50, 1, 6, false);
        // codeType 5 has no control and 29 lies behind the gap in the size list; both must come
        // back unchanged. With useInnerCircle on, the inner circle diameter is enabled and must
        // survive too.
        QTest::newRow("form values, inner circles on")
            << "pushButtonSetCrossGCodeParam" << false << formLike << formLike;
        // Puts four fields outside the spin boxes' 1 to 1000, two below and two above.
        CodeParam outOfRange = groundStart;
        outOfRange.bigCircleDia = 0;
        outOfRange.textFontSize = 1001;
        outOfRange.assistLineLength = -3;
        outOfRange.innerCircleDia = 5000;
        // What the controls make of it: 0 and -3 become 1, 1001 and 5000 become 1000. OK then
        // stores these values although nobody edited anything.
        CodeParam clamped = outOfRange;
        clamped.bigCircleDia = 1;
        clamped.textFontSize = 1000;
        clamped.assistLineLength = 1;
        clamped.innerCircleDia = 1000;
        QTest::newRow("out of range comes back as shown")
            << "pushButtonSetGCodeParam_2" << false << outOfRange << clamped;
    }

    void okWithoutChangesKeepsRecord()
    {
        QFETCH(QString, button);
        QFETCH(bool, rack);
        QFETCH(CodeParam, record);
        QFETCH(CodeParam, expected);

        Widget w;
        ModalDialogHelper helper;
        (rack ? access(w).rackParam : access(w).groundParam) = record;
        // Remembered before the dialog opens; accepting one kind of record must leave the other
        // alone.
        const CodeParam other = rack ? access(w).groundParam : access(w).rackParam;
        CodeParam shown;
        const Outcome out = runDialog(helper, w, button, [&](QIRACodeParamDialog *d) {
            shown = readControls(d);
        }, PressOk);

        QVERIFY(out.shown);
        QCOMPARE(out.result, int(QDialog::Accepted));
        // The controls are compared as well as the stored record, so what OK stores is what the
        // operator saw.
        QCOMPARE(shown, expected);
        QCOMPARE(rack ? access(w).rackParam : access(w).groundParam, expected);
        QCOMPARE(rack ? access(w).groundParam : access(w).rackParam, other);
    }

    void okStoresSymbolSize_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("rack");
        QTest::addColumn<QString>("formatText");
        QTest::addColumn<int>("sizeNumber");

        // The first two rows lie behind the missing 27, where index and number differ by one; the
        // last two lie before it, where they agree. Together they catch a mix-up of the two in
        // either direction.
        QTest::newRow("16x48 on ground") << "pushButtonSetGCodeParam" << false
                                         << "DmtxSymbol16x48" << 29;
        QTest::newRow("16x36 on cross") << "pushButtonSetCrossGCodeParam" << false
                                        << "DmtxSymbol16x36" << 28;
        QTest::newRow("8x18 on oblique") << "pushButtonSetGCodeParam_2" << false
                                         << "DmtxSymbol8x18" << 24;
        QTest::newRow("144x144 on rack") << "pushButtonSetRCodeParam" << true
                                         << "DmtxSymbol144x144" << 23;
    }

    void okStoresSymbolSize()
    {
        QFETCH(QString, button);
        QFETCH(bool, rack);
        QFETCH(QString, formatText);
        QFETCH(int, sizeNumber);

        Widget w;
        ModalDialogHelper helper;
        runDialog(helper, w, button, [&](QIRACodeParamDialog *d) {
            QComboBox *formats = combo(d, "comboBoxEncodeFormat");
            // Chosen by its text as an operator would, so the test does not depend on the item's
            // position.
            formats->setCurrentIndex(formats->findText(formatText));
        }, PressOk);

        CodeParam expected = rack ? rackStart : groundStart;
        // Nothing but the size may change; comparing the whole record shows any other field that
        // moved along.
        expected.encodeFormat = sizeNumber;
        QCOMPARE(rack ? access(w).rackParam : access(w).groundParam, expected);
        QCOMPARE(rack ? access(w).groundParam : access(w).rackParam, rack ? groundStart : rackStart);

        QString reopened;
        // The way back: the stored number has to be turned into the right list item again, 29 into
        // the item at index 28.
        runDialog(helper, w, button, [&](QIRACodeParamDialog *d) {
            reopened = combo(d, "comboBoxEncodeFormat")->currentText();
        }, PressCancel);
        QCOMPARE(reopened, formatText);
    }

    void okStoresEditedControls()
    {
        Widget w;
        ModalDialogHelper helper;
        const Outcome out = runDialog(helper, w, "pushButtonSetGCodeParam",
                                      [&](QIRACodeParamDialog *d) {
            // Typed and stepped from the keyboard like an operator would.
            QSpinBox *module = spin(d, "spinBox_moduleSize");
            // Selects the whole content first, so the typed digits replace the 23 instead of being
            // added to it.
            QTest::keyClick(module, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(module, "31");
            QSpinBox *big = spin(d, "spinBoxBigCircleDia");
            // Three steps up from the start value of 42 give the 45 expected below.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(big, Qt::Key_Up);
            spin(d, "spinBoxTextFontSize")->setValue(40);
            combo(d, "comboBoxBackgroundColor")->setCurrentIndex(1);
            spin(d, "spinBoxAssistLineLength")->setValue(9);
            check(d, "checkBoxPrintAxis")->click();
            check(d, "checkBoxUseSmallCircle")->click();
            // Location and diameter are set after the small circle was switched off. They must be
            // stored all the same, as 25 and 10, so switching it on again finds them.
            spin(d, "spinBoxSmallCircleLocation")->setValue(25);
            spin(d, "spinBoxSmallCircleDia")->setValue(10);
            check(d, "checkBoxUseInnerCircle")->click();
            spin(d, "spinBoxInnerCircleDia")->setValue(5);
        }, PressOk);

        QCOMPARE(out.result, int(QDialog::Accepted));
        QVERIFY(out.deleted);
        // In field order: kind and symbol size stay at 0 and 2 because nothing touched them, and
        // the rest are the values entered above.
        const CodeParam expected = makeRecord(0, 2, 45, 40, false, 10, 25, true, 5, 31, 1, 9, false);
        QCOMPARE(access(w).groundParam, expected);
        QCOMPARE(access(w).rackParam, rackStart);
        // The active record waits for the next generation run or tab change.
        QCOMPARE(access(w).activeParam, groundStart);
        // Read back through another tab's button, since the three ground tabs share one record.
        QVERIFY(showsRecord(helper, w, "pushButtonSetGCodeParam_2", expected));
    }

    void innerCircleEnablingRule()
    {
        Widget w;
        ModalDialogHelper helper;
        // Filled by note() at four moments: on opening, after switching the inner circles on,
        // after clicking the numbered boxes, and after switching them off.
        QList<int> enabled;
        bool label10AlwaysEnabled = true;
        QList<CodeParam> held;
        runDialog(helper, w, "pushButtonSetGCodeParam", [&](QIRACodeParamDialog *d) {
            QCheckBox *use = check(d, "checkBoxUseInnerCircle");
            auto note = [&] {
                enabled << enabledCount(innerCircleControls(d));
                // Collected with &= and checked after the dialog, because one moment of being
                // disabled is enough to fail.
                label10AlwaysEnabled &= child<QLabel>(d, "label_10")->isEnabled();
                held << d->codeParam();
            };
            note();
            // A real click rather than setChecked(), so the signals are those an operator's click
            // would send.
            use->click();
            note();
            for (const char *name : {"checkBoxInnerCircle1", "checkBoxInnerCircle2",
                                     "checkBoxInnerCircle3", "checkBoxInnerCircle4"})
                check(d, name)->click();
            note();
            use->click();
            note();
        }, PressOk);

        // The controls follow the main check box alone; clicking the numbered boxes leaves the
        // count at 5.
        QCOMPARE(enabled, (QList<int>{0, 5, 5, 0}));
        QVERIFY(label10AlwaysEnabled);
        QCOMPARE(held.size(), 4);
        QCOMPARE(held[0].useInnerCircle, false);
        QCOMPARE(held[1].useInnerCircle, true);
        // The numbered boxes store nothing.
        QCOMPARE(held[2], held[1]);
        // Switching on and off again must return exactly to the start, so neither step may alter
        // the diameter or any other field.
        QCOMPARE(held[3], groundStart);
        QCOMPARE(access(w).groundParam, groundStart);

        // A record with inner circles on opens with the controls enabled.
        access(w).groundParam.useInnerCircle = true;
        // So far the enabling followed a click. Here it has to come from showing the record, which
        // is a separate path.
        int enabledAtOpen = -1;
        runDialog(helper, w, "pushButtonSetCrossGCodeParam", [&](QIRACodeParamDialog *d) {
            enabledAtOpen = enabledCount(innerCircleControls(d));
        }, PressCancel);
        QCOMPARE(enabledAtOpen, 5);
    }

    // The live line says why markers in the edited style would be refused
    // and which size fits; it clears once all fits, and OK stays possible.
    void liveFitLine()
    {
        Widget w;
        ModalDialogHelper helper;
        QStringList lines;
        bool okAlwaysEnabled = true;
        runDialog(helper, w, "pushButtonSetGCodeParam", [&](QIRACodeParamDialog *d) {
            QLabel *line = child<QLabel>(d, "labelFitWarning");
            QPushButton *ok = child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok);
            // Also records whether OK is enabled at each step, because the line is meant to inform
            // and not to block.
            auto note = [&] {
                lines << line->text();
                okAlwaysEnabled &= ok->isEnabled();
            };
            // The start record, 14x14 at 23 mm, fits, so the line begins empty.
            note();
            QComboBox *formats = combo(d, "comboBoxEncodeFormat");
            // Looked up by size number rather than by position. At the start record's 23 mm this
            // symbol no longer fits the big circle, and the line must name 22 mm as the size that
            // does.
            formats->setCurrentIndex(formats->findData(13));   // 48x48
            note();
            // Follows the line's own advice, which must clear it; that proves the named size
            // really fits.
            spin(d, "spinBox_moduleSize")->setValue(22);
            note();
            // A second kind of finding, with the symbol fitting again: the caption is now too
            // large to be shown whole. Going back to 46 clears it.
            spin(d, "spinBoxTextFontSize")->setValue(80);
            note();
            spin(d, "spinBoxTextFontSize")->setValue(46);
            note();
        }, PressOk);

        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QString());
        // Only the telling parts are searched for, the reason and then the size, so the rest of
        // the sentence may be reworded.
        QVERIFY2(lines[1].contains(QStringLiteral("超出大圆")), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(QStringLiteral("22 mm")), qPrintable(lines[1]));
        QCOMPARE(lines[2], QString());
        QVERIFY2(lines[3].contains(QStringLiteral("显示不全")), qPrintable(lines[3]));
        QCOMPARE(lines[4], QString());
        QVERIFY(okAlwaysEnabled);
        QCOMPARE(access(w).groundParam.encodeFormat, 13);   // accepted as edited
        QCOMPARE(access(w).groundParam.moduleSize, 22);
    }

    // OK with a style whose finding refuses every marker asks first: No
    // keeps the dialog open with the edits, Yes keeps the style.
    void okWithAFailingFindingAsksFirst()
    {
        Widget w;
        ModalDialogHelper helper;
        // Neither 0 nor 1, so a handler that never ran cannot be taken for an answer.
        int openAfterNo = -1;
        QStringList asked;
        const Outcome out = runDialog(helper, w, "pushButtonSetGCodeParam", [&](QIRACodeParamDialog *d) {
            QComboBox *formats = combo(d, "comboBoxEncodeFormat");
            formats->setCurrentIndex(formats->findData(13));   // 48x48 at 21 mm: over the big circle
            QPushButton *ok = child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok);
            // Queued before the click, because the click blocks until the question has been
            // answered.
            helper.pressMessageBoxButton(QMessageBox::No);
            ok->click();
            openAfterNo = d->isVisible() ? 1 : 0;
            // Meant for the second OK, which runDialog() presses as the ending once this function
            // has returned.
            helper.pressMessageBoxButton(QMessageBox::Yes);
        }, PressOk);
        // The helper lists every modal window it met, the parameter dialog included, so the
        // questions are picked out by class name.
        for (const ModalDialogHelper::Seen &seen : helper.seen)
            if (seen.className == QLatin1String("QMessageBox"))
                asked << seen.text;
        QCOMPARE(openAfterNo, 1);
        const QString question = QStringLiteral("没有二维码能用这个样式：仍然保留吗？");
        // Asked once for each press of OK, with the same words: a No must not silence the question
        // the next time.
        QCOMPARE(asked, (QStringList{question, question}));
        QCOMPARE(out.result, int(QDialog::Accepted));
        QCOMPARE(access(w).groundParam.encodeFormat, 13);
    }

    // With ZPL ticked, each tab's dialog says what the chosen label printer
    // prints of the symbol as edited, below the parameters, the buttons and
    // the dialog making room; without, the buttons follow the parameters.
    void printedSizeFollowsTheStyle_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("zpl");
        QTest::addColumn<int>("dpi");
        QTest::newRow("ground, ZPL not ticked") << "pushButtonSetGCodeParam" << false << 203;
        // A chosen resolution alone must not bring up the line; only the ZPL check box does.
        QTest::newRow("ground, 600 dpi chosen, ZPL not ticked")
            << "pushButtonSetGCodeParam" << false << 600;
        QTest::newRow("ground, 203 dpi") << "pushButtonSetGCodeParam" << true << 203;
        QTest::newRow("rack, 300 dpi") << "pushButtonSetRCodeParam" << true << 300;
        QTest::newRow("cross, 600 dpi") << "pushButtonSetCrossGCodeParam" << true << 600;
        QTest::newRow("oblique, 300 dpi") << "pushButtonSetGCodeParam_2" << true << 300;
    }
    void printedSizeFollowsTheStyle()
    {
        QFETCH(QString, button);
        QFETCH(bool, zpl);
        QFETCH(int, dpi);
        Widget w;
        QComboBox *dpis = field<QComboBox>(w, "comboBoxPrinterDpi");
        // Ticked while the resolution is chosen and only then put to the row's own value, so the
        // unticked rows still run with that resolution selected.
        field<QCheckBox>(w, "checkBoxZpl")->setChecked(true);
        dpis->setCurrentIndex(dpis->findData(dpi));
        field<QCheckBox>(w, "checkBoxZpl")->setChecked(zpl);
        // Only the resolution differs from a default grid.
        LabelGrid grid;
        grid.dpi = dpi;
        // Uses the same functions as the label code, so the test checks that the dialog describes
        // the current style at the chosen resolution, not how the sentence is worded.
        const auto expected = [&grid](const CodeParam &style) {
            return LabelSymbolText::describe(labelSymbol(style, grid), grid);
        };

        ModalDialogHelper helper;
        bool shown = false, shownAfterEdit = false, fits = true;
        QString before, after, wantedBefore, wantedAfter;
        QSize size, sizeBefore;
        QRect buttons, buttonsBefore, params;
        runDialog(helper, w, button, [&](QIRACodeParamDialog *d) {
            QLabel *line = child<QLabel>(d, "labelPrintedSize");
            auto *box = child<QDialogButtonBox>(d, "buttonBox");
            // A wrapped label needs more height the narrower it is, so its real height is compared
            // with what its present width asks for. A line that is cut off fails here even though
            // its text() is complete.
            const auto placed = [&] {
                // The whole text shown, between the parameters and the buttons, inside the dialog.
                return line->height() >= line->heightForWidth(line->width())
                    && line->y() > child<QGroupBox>(d, "groupBoxGrapParam")->geometry().bottom()
                    && box->y() > line->geometry().bottom()
                    && d->rect().contains(box->geometry());
            };
            shown = line->isVisible();
            before = line->text();
            wantedBefore = expected(d->codeParam());
            // Where the line is hidden its place does not matter, so only a visible one is
            // measured.
            fits = fits && (!shown || placed());
            sizeBefore = d->size();
            buttonsBefore = box->geometry();
            // 30 mm does not fit: the finding below the parameters grows too.
            spin(d, "spinBox_moduleSize")->setValue(30);
            shownAfterEdit = line->isVisible();
            // Read in the same handler right after the edit, so the line has to follow the spin
            // box without the dialog being reopened.
            after = line->text();
            wantedAfter = expected(d->codeParam());
            fits = fits && (!shown || placed());
            size = d->size();
            buttons = box->geometry();
            params = child<QGroupBox>(d, "groupBoxGrapParam")->geometry();
        }, PressCancel);

        QCOMPARE(shown, zpl);
        QCOMPARE(shownAfterEdit, zpl);
        if (!zpl) {
            QCOMPARE(sizeBefore, QSize(403, 477));
            // Buttons at 440 with a height of 32 have bottom() 471, since QRect counts the last
            // row as inside. Six more give the form's height of 477, the same margin the check
            // after the edit uses.
            QCOMPARE(buttonsBefore, QRect(50, 440, 341, 32));
            // With the finding, the buttons follow the parameters as in the form.
            QCOMPARE(buttons.top(), params.bottom() + 10);
            QCOMPARE(size, QSize(403, buttons.bottom() + 6));
            // What follows concerns the visible line only.
            return;
        }
        QCOMPARE(before, wantedBefore);
        // The one part checked against a fixed text: it shows that the chosen resolution arrived,
        // which comparing with the shared function alone would not.
        QVERIFY2(before.startsWith(QString::number(dpi) + " dpi"), qPrintable(before));
        QCOMPARE(after, wantedAfter);
        // If the edit left the text unchanged, matching it against the expected one would say
        // nothing about following the style.
        QVERIFY(after != before);
        QVERIFY(fits);
        // The dialog makes room downwards only, so its width stays at the form's 403.
        QVERIFY(size.height() > 477);
        QCOMPARE(size.width(), 403);
    }

    void groundButtonsShareOneRecord()
    {
        Widget w;
        ModalDialogHelper helper;
        const char *buttons[] = {"pushButtonSetGCodeParam", "pushButtonSetCrossGCodeParam",
                                 "pushButtonSetGCodeParam_2"};
        // The start value first, then whatever the previous round stored: the three dialogs must
        // show 42, 50 and 51.
        int previous = 42;
        for (int i = 0; i < 3; ++i) {
            int shown = -1;
            runDialog(helper, w, buttons[i], [&](QIRACodeParamDialog *d) {
                QSpinBox *big = spin(d, "spinBoxBigCircleDia");
                shown = big->value();
                // Different in each round, so a button that opened a record of its own would still
                // show 42.
                big->setValue(50 + i);
            }, PressOk);
            QCOMPARE(shown, previous);
            QCOMPARE(access(w).groundParam.bigCircleDia, 50 + i);
            previous = 50 + i;
        }
        QCOMPARE(access(w).rackParam, rackStart);
        QVERIFY(showsRecord(helper, w, "pushButtonSetRCodeParam", rackStart));
    }

    // The generation run refreshes the active record, so the accepted style
    // is used at once on every tab, without switching tabs after the edit.
    void nextMarkerUsesAcceptedStyle_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("paramButton");
        QTest::addColumn<QString>("generateButton");
        QTest::addColumn<QString>("codeEdit");

        QTest::newRow("ground, single code") << 0 << "pushButtonSetGCodeParam"
                                             << "pButtonGenGCode" << "lineEditSingleGCode";
        QTest::newRow("rack, single code") << 1 << "pushButtonSetRCodeParam"
                                           << "pButtonGenRCode" << "lineEditSingleRCode";
        // An empty codeEdit means that this tab generates without a code being typed in first.
        QTest::newRow("cross") << 2 << "pushButtonSetCrossGCodeParam"
                               << "pButtonGenCrossGCode" << QString();
        QTest::newRow("oblique") << 3 << "pushButtonSetGCodeParam_2"
                                 << "pButtonGenObliqueGCode" << QString();
    }

    void nextMarkerUsesAcceptedStyle()
    {
        QFETCH(int, tab);
        QFETCH(QString, paramButton);
        QFETCH(QString, generateButton);
        QFETCH(QString, codeEdit);

        Widget w;
        ModalDialogHelper helper;
        // Done before any edit. A tab change also refreshes the active record, so switching later
        // would hide a generation run that fails to do it.
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(tab);
        if (!codeEdit.isEmpty())
            child<QLineEdit>(&w, qPrintable(codeEdit))->setText(QStringLiteral("12"));
        auto *generate = w.findChild<QPushButton *>(generateButton);
        QVERIFY(generate);
        // Compares the number of images before and after, so a refused run returns false instead
        // of letting the checks below look at the previous marker.
        auto generated = [&] {
            const int before = setOf(w).images().size();
            generate->click();
            settle(w);
            return setOf(w).images().size() > before;
        };
        // The corner pixel lies on the marker's background, so it shows which colour setting was
        // used.
        auto corner = [&] { return setOf(w).images().last().pixelColor(0, 0); };

        // A first marker in the start style gives the colour and symbol size that the later ones
        // are measured against.
        QVERIFY(generated());
        QCOMPARE(corner(), QColor(Qt::white));
        const QSize startSymbol = symbolSizeInName(setOf(w).names().last());
        QVERIFY(startSymbol.isValid());

        runDialog(helper, w, paramButton, [](QIRACodeParamDialog *d) {
            combo(d, "comboBoxBackgroundColor")->setCurrentIndex(1);
        }, PressOk);
        QVERIFY(generated());
        QCOMPARE(corner(), QColor(Qt::black));
        // Changing the background must not alter the symbol.
        QCOMPARE(symbolSizeInName(setOf(w).names().last()), startSymbol);

        runDialog(helper, w, paramButton, [](QIRACodeParamDialog *d) {
            QComboBox *formats = combo(d, "comboBoxEncodeFormat");
            formats->setCurrentIndex(formats->findText(QStringLiteral("DmtxSymbol16x48")));
        }, PressOk);
        QVERIFY(generated());
        const QSize wide = symbolSizeInName(setOf(w).names().last());
        QVERIFY(wide != startSymbol);
        QCOMPARE(wide.width(), 3 * wide.height()); // 48 by 16 modules
        // Still black after the second dialog, which only changed the size: it opened with the
        // style accepted before and kept the rest of it.
        QCOMPARE(corner(), QColor(Qt::black));

        // Only the two dialogs came up: no refusal on the way.
        QCOMPARE(helper.seen.size(), 2);
        for (const ModalDialogHelper::Seen &seen : helper.seen)
            QCOMPARE(seen.className, QStringLiteral("QIRACodeParamDialog"));
    }

    // A dialog used twice: a control that already shows the clamped value
    // emits nothing, and the record must still hold what is shown.
    void setCodeParamHoldsShownValues_data()
    {
        QTest::addColumn<CodeParam>("first");
        QTest::addColumn<CodeParam>("second");
        QTest::addColumn<CodeParam>("expected");
        QTest::addColumn<int>("formatIndex");

        CodeParam high = groundStart;
        // The first value moves the box to 1000. The second is cut to 1000 too, so the box does
        // not change and sends no signal; a record updated through signals alone would keep 3000.
        high.bigCircleDia = 2000;
        CodeParam higher = groundStart;
        higher.bigCircleDia = 3000;
        CodeParam clampedHigh = groundStart;
        clampedHigh.bigCircleDia = 1000;
        QTest::newRow("above range twice") << high << higher << clampedHigh << 2;

        CodeParam low = rackStart;
        // The same at the lower end, for two boxes at once: 0 and -4 already show as 1, then -1
        // and -9 change nothing visible.
        low.moduleSize = 0;
        low.smallCircleDia = -4;
        CodeParam lower = rackStart;
        lower.moduleSize = -1;
        lower.smallCircleDia = -9;
        CodeParam clampedLow = rackStart;
        clampedLow.moduleSize = 1;
        clampedLow.smallCircleDia = 1;
        QTest::newRow("below range twice") << low << lower << clampedLow << 0;

        // A size number the list does not offer selects nothing and is kept.
        CodeParam unlisted = groundStart;
        // Here the record must not follow the control, since an empty selection has no number to
        // give. The 27 stays and the index becomes -1.
        unlisted.encodeFormat = 27;
        QTest::newRow("unlisted size number") << groundStart << unlisted << unlisted << -1;
    }

    void setCodeParamHoldsShownValues()
    {
        QFETCH(CodeParam, first);
        QFETCH(CodeParam, second);
        QFETCH(CodeParam, expected);
        QFETCH(int, formatIndex);

        // Used directly, as the window's own buttons offer no way to give the same dialog two
        // records.
        QIRACodeParamDialog d(nullptr);
        d.setCodeParam(first);
        d.setCodeParam(second);
        QCOMPARE(d.codeParam(), expected);
        QCOMPARE(combo(&d, "comboBoxEncodeFormat")->currentIndex(), formatIndex);
        // An empty selection reads as 0 here, which would not match the 27 that is kept, so that
        // one field is taken from the expected record.
        CodeParam shown = readControls(&d);
        shown.encodeFormat = expected.encodeFormat; // checked through the index above
        QCOMPARE(shown, expected);
    }
};

QIRA_TEST_MAIN(TestCodeParamDialog)
#include "tst_codeparamdialog.moc"
