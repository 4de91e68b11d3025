// SPDX-License-Identifier: Apache-2.0
// The main window form as built by setupUi, before the window's constructor
// changes anything: every widget's type, parent, place and settings.
#include "testmain.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include "ui_widget.h"

namespace {

using Facts = QVariantMap;

// Also needed where a form limits just the height: the maximum is compared as one QSize, so the
// expected value must spell out the untouched width.
const int QWIDGETSIZE = 16777215; // QWIDGETSIZE_MAX: no maximum set

// A fixed position, relative to the parent widget. widgets() recognises this kind of place by the
// variant holding a QRect.
QVariant at(int x, int y, int w, int h) { return QRect(x, y, w, h); }
// A widget placed by a box layout: the layout's object name and the 1-based item.
QVariant in(const char *layout, int item)
{
    // in("h_2", 1) gives "h_2#1". widgets() splits it at the "#" and subtracts one to get the
    // layout's own index.
    return QStringLiteral("%1#%2").arg(QLatin1String(layout)).arg(item);
}

// The helpers from here on take the map by value and return the extended copy, so calls can be
// nested: f2(title(...)) first records the title and then adds the font. The font keys are not Qt
// properties; widgets() looks them up itself.
Facts withFont(Facts f, const QString &family, int pointSize)
{
    f.insert(QStringLiteral("fontFamily"), family);
    f.insert(QStringLiteral("fontPointSize"), pointSize);
    return f;
}
// Checks weight and slant as well, while f2() and f3() look at family and size only.
Facts f1(Facts f = {})
{
    f = withFont(f, QStringLiteral("黑体"), 10);
    f.insert(QStringLiteral("fontWeight"), int(QFont::Normal));
    f.insert(QStringLiteral("fontItalic"), false);
    return f;
}
Facts f2(Facts f = {}) { return withFont(f, QStringLiteral("微软雅黑"), 8); }
Facts f3(Facts f = {}) { return withFont(f, QStringLiteral("Segoe UI"), 7); }

// The key is the name of the Qt property that widgets() will read, here and in the helpers below.
Facts text(const QString &t, Facts f = {})
{
    f.insert(QStringLiteral("text"), t);
    return f;
}
Facts title(const QString &t, Facts f = {})
{
    f.insert(QStringLiteral("title"), t);
    return f;
}
// Expects the box to start checked. That is no duty of the form: a QGroupBox turns checked when it
// becomes checkable.
Facts modeBox(const QString &t)
{
    // A checkable group box starts checked.
    return title(t, {{"checkable", true}, {"checked", true}});
}
// Besides the range and start value this fixes the step at 1, so each field using it is checked
// for that too.
Facts spin(int min, int max, int value, Facts f = {})
{
    f.insert(QStringLiteral("minimum"), min);
    f.insert(QStringLiteral("maximum"), max);
    f.insert(QStringLiteral("value"), value);
    f.insert(QStringLiteral("singleStep"), 1);
    return f;
}
// Describes the common case: two decimals, from 0, in steps of 0.1, starting at 0. A row that
// differs inserts its own value afterwards, which replaces the one set here.
Facts dspin(double max, Facts f = {})
{
    f.insert(QStringLiteral("decimals"), 2);
    f.insert(QStringLiteral("minimum"), 0.0);
    f.insert(QStringLiteral("maximum"), max);
    f.insert(QStringLiteral("singleStep"), 0.1);
    f.insert(QStringLiteral("value"), 0.0);
    return f;
}
Facts minSize(int w, int h, Facts f = {})
{
    f.insert(QStringLiteral("minimumSize"), QSize(w, h));
    return f;
}
Facts maxSize(int w, int h, Facts f = {})
{
    f.insert(QStringLiteral("maximumSize"), QSize(w, h));
    return f;
}
// The same button closes each of the four tabs; only its place differs from row to row.
Facts generateButton() { return text(QStringLiteral("生成"), minSize(20, 40)); }
Facts codeValueLabel()
{
    // Font and style sheet both name 黑体 10 pt.
    Facts f = f1(text(QStringLiteral(" 码值"), maxSize(50, 40)));
    // Style sheets are compared as plain strings, so spaces and quotes must match the form
    // exactly.
    f.insert(QStringLiteral("styleSheet"), QStringLiteral("font: 10pt \"黑体\";"));
    // Stored as int because widgets() converts the label's alignment to int before comparing.
    f.insert(QStringLiteral("alignment"), int(Qt::AlignCenter));
    return f;
}
// Equal minimum and maximum pin the button to 40 by 30 whatever the layout offers.
Facts loadButton() { return text(QStringLiteral("加载"), minSize(40, 30, maxSize(40, 30))); }
// The leading blank belongs to the expected text, here as in several titles below.
Facts templateLink() { return f3(text(QStringLiteral(" 下载模板文件"))); }
// Pins the height to 40 and leaves the width free: minimum 0, maximum unset.
Facts fixedHeight40(Facts f) { return minSize(0, 40, maxSize(QWIDGETSIZE, 40, f)); }

// Upper limit of the stepping fields for start and count, and the limit in both directions for
// their step width.
const int BIG = 16000000;
// Limit in both directions for the cross centre and the oblique start coordinates.
const int CROSS = 999999;

// Expected content of the first letter list: the capitals without M, then all small letters, 25 +
// 26 = 51 entries. The order matters, because letterLists() compares the lists entry by entry.
QStringList firstLetters()
{
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'M')
            letters << QString(QLatin1Char(c));
    for (char c = 'a'; c <= 'z'; ++c)
        letters << QString(QLatin1Char(c));
    return letters;
}

// The second list has no gap, so it holds 26 + 26 = 52 entries.
QStringList secondLetters()
{
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QLatin1Char(c));
    for (char c = 'a'; c <= 'z'; ++c)
        letters << QString(QLatin1Char(c));
    return letters;
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Sorted, so two sets of widgets can be compared no matter in which order they were collected.
// Repeated names stay, so a differing number of equal names still shows.
QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names << w->objectName();
    names.sort();
    return names;
}

} // namespace

// Each test function, and each data row, works on a form freshly built by init(). The two large
// tables, widgets and layouts, use the object name as the row's tag: the test reads the tag back
// to find the object, so a wrong tag fails as "not found". The remaining tests check relations
// between widgets that a table of single widgets cannot express, such as order, overlap and which
// ones start disabled or checked.
class TestWidgetForm : public QObject
{
    Q_OBJECT

private:
    // A plain QWidget in place of the real window class, so nothing but setupUi() has touched the
    // form. It owns every widget created there.
    QWidget *host = nullptr;
    // Holds pointers into the host's children and owns none of them.
    Ui::Widget *ui = nullptr;

    // Searches all levels below the host. The result is null when the name is unknown or belongs
    // to an object of another class, so callers verify it before use.
    template <typename T> T *find(const QString &name)
    {
        return host->findChild<T *>(name);
    }

private slots:
    void initTestCase()
    {
        // The resources sit in a static archive here; nothing else pulls them in.
        Q_INIT_RESOURCE(resources);
    }

    // Qt Test runs this before every test function and every data row, so no row sees changes made
    // by another.
    void init()
    {
        host = new QWidget;
        ui = new Ui::Widget;
        ui->setupUi(host);
    }

    void cleanup()
    {
        // Takes the whole widget tree with it; the pointers in ui dangle from here on, which is
        // harmless because ui is deleted next without using them. Qt Test calls cleanup() after a
        // failed check as well.
        delete host;
        delete ui;
        host = nullptr;
        ui = nullptr;
    }

    void window()
    {
        // The host was created without a name, so this one was set by setupUi().
        QCOMPARE(host->objectName(), QStringLiteral("Widget"));
        QCOMPARE(host->size(), QSize(1093, 754));
        QCOMPARE(host->windowTitle(), QStringLiteral("QIRA二维码生成器"));
        QCOMPARE(host->windowModality(), Qt::NonModal);
        QVERIFY(!host->autoFillBackground());

        const QImage logo(QStringLiteral(":/rec/logo/QIRA-DMCODE-LOGO.png"));
        // A resource that cannot be found or decoded gives a null image of size 0 by 0, so the
        // size check covers loading too.
        QCOMPARE(logo.size(), QSize(546, 545));
        // An icon made from an absent file is accepted silently and only yields a null pixmap when
        // asked for one, hence the request for a concrete size.
        QVERIFY(!host->windowIcon().pixmap(QSize(64, 64)).isNull());

        const QImage languageLogo(QStringLiteral(":/rec/logo/language_logo.jpg"));
        QCOMPARE(languageLogo.size(), QSize(234, 223));
        QVERIFY(!ui->pushButtonTransformLanuage->icon().pixmap(QSize(40, 40)).isNull());
        // An icon alone: its tooltip names what it switches between.
        QCOMPARE(ui->pushButtonTransformLanuage->toolTip(), QStringLiteral("切换语言：中文 / English"));
    }

    // One row per widget: class, direct parent, place and the settings worth keeping. To add a
    // widget to the form, add its row here; if it sits in a layout, also extend the item list in
    // layouts_data().
    void widgets_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QVariant>("place"); // QRect, or "layout#item"
        QTest::addColumn<Facts>("facts");

        // With the facts left out, a row checks class, parent and place only, as for
        // comboBoxPrinter.
        auto row = [](const char *name, const char *type, const char *parent,
                      const QVariant &place, const Facts &facts = {}) {
            QTest::newRow(name) << QString::fromLatin1(type) << QString::fromLatin1(parent)
                                << place << facts;
        };

        // Preview and output area.
        row("layoutWidget", "QWidget", "Widget", at(20, 31, 641, 587));
        {
            // The block keeps the name f local, so later rows can use it again.
            Facts f = minSize(500, 500, text(QStringLiteral("QIRA二维码")));
            f.insert(QStringLiteral("styleSheet"), QStringLiteral("font: 16pt \"黑体\";"));
            f.insert(QStringLiteral("alignment"), int(Qt::AlignCenter));
            row("label", "QLabel", "layoutWidget", in("verticalLayout_3", 1), f);
        }
        // The height is capped at 50 while the width stays unlimited.
        row("label_base", "QLabel", "layoutWidget", in("verticalLayout_3", 2),
            maxSize(QWIDGETSIZE, 50, text(QStringLiteral("基本信息："))));
        // This row of controls fits between the preview, which ends at y = 31 + 587 = 618, and the
        // save area starting at 660: it covers 624 to 652. From left to right, each control begins
        // a few pixels after the previous one ends, for example 20 + 70 = 90 and then 94.
        row("checkBoxZpl", "QCheckBox", "Widget", at(20, 624, 70, 28),
            text(QStringLiteral("ZPL"), {{"checked", false}}));
        // Starts disabled, so onlyTheRotationGroupStartsDisabled() has to name it as well.
        row("comboBoxPrinterDpi", "QComboBox", "Widget", at(94, 624, 110, 28), {{"enabled", false}});
        {
            Facts f = text(QStringLiteral("出血"));
            f.insert(QStringLiteral("alignment"), int(Qt::AlignRight | Qt::AlignVCenter));
            row("labelBleed", "QLabel", "Widget", at(208, 624, 58, 28), f);
        }
        {
            // Takes the common settings and then replaces two of them: one decimal instead of two,
            // steps of 0.5 instead of 0.1.
            Facts f = dspin(5.0, {{"suffix", QStringLiteral(" mm")}});
            f.insert(QStringLiteral("decimals"), 1);
            f.insert(QStringLiteral("singleStep"), 0.5);
            row("doubleSpinBoxBleed", "QDoubleSpinBox", "Widget", at(270, 624, 94, 28), f);
        }
        row("labelPrinter", "QLabel", "Widget", at(371, 624, 76, 28), text(QStringLiteral("打印机")));
        // Ends at x = 451 + 210 = 661, the same right edge as the preview area, 20 + 641.
        row("comboBoxPrinter", "QComboBox", "Widget", at(451, 624, 210, 28));
        row("layoutWidget1", "QWidget", "Widget", at(20, 660, 641, 87));
        row("pushButtonSaveDMCodeImages", "QPushButton", "layoutWidget1",
            in("horizontalLayout_8", 1), minSize(20, 40, text(QStringLiteral("保存二维码集"))));
        row("pushButtonClearDMCodeImages", "QPushButton", "layoutWidget1",
            in("horizontalLayout_8", 2), minSize(20, 40, text(QStringLiteral("清除二维码集"))));
        row("checkBoxSavePNGImg", "QCheckBox", "layoutWidget1", in("horizontalLayout_7", 1),
            text(QStringLiteral("PNG"), {{"checked", false}}));
        // Checked at the start, unlike the other format boxes around it; onlyPdfStartsChecked()
        // confirms this across the whole form.
        row("checkBoxSavePDFImg", "QCheckBox", "layoutWidget1", in("horizontalLayout_7", 2),
            text(QStringLiteral("PDF"), {{"checked", true}}));
        row("checkBoxSaveSVGImg", "QCheckBox", "layoutWidget1", in("horizontalLayout_7", 3),
            text(QStringLiteral("SVG"), {{"checked", false}}));
        row("checkBoxVector", "QCheckBox", "layoutWidget1", in("horizontalLayout_7", 4),
            text(QStringLiteral("矢量"), {{"checked", false}}));
        row("checkBoxSaveSiteMap", "QCheckBox", "Widget", at(451, 718, 210, 29),
            text(QStringLiteral("坐标表"), {{"checked", false}}));
        row("checkBoxSaveSheets", "QCheckBox", "Widget", at(561, 718, 100, 29),
            text(QStringLiteral("A4 拼版"), {{"checked", false}}));
        row("checkBoxLif", "QCheckBox", "Widget", at(396, 720, 52, 27),
            text(QStringLiteral("LIF"), {{"checked", false}}));
        row("pushButtonTransformLanuage", "QPushButton", "Widget", at(1040, 0, 41, 41),
            text(QString(), {{"iconSize", QSize(40, 40)}, {"autoExclusive", false}}));
        row("pushButtonCommandLine", "QPushButton", "Widget", at(551, 3, 110, 26),
            text(QStringLiteral("命令行")));
        row("pushButtonCheckPrint", "QPushButton", "Widget", at(431, 3, 110, 26),
            text(QStringLiteral("校验打印")));
        row("pushButtonSiteView", "QPushButton", "Widget", at(311, 3, 110, 26),
            text(QStringLiteral("坐标图")));
        row("labelSetCount", "QLabel", "Widget", at(20, 6, 281, 22));
        // The form opens on the last tab, index 3. tabs() checks that this is tab_4.
        row("tabWidget", "QTabWidget", "Widget", at(670, 10, 371, 731), {{"currentIndex", 3}});

        // Ground codes tab.
        row("gBoxSingleGCode", "QGroupBox", "tab", at(10, 20, 341, 111),
            modeBox(QStringLiteral(" 方式一：单个码生成")));
        row("horizontalLayoutWidget_3", "QWidget", "gBoxSingleGCode", at(10, 40, 311, 51));
        row("label_3", "QLabel", "horizontalLayoutWidget_3", in("h_2", 1), codeValueLabel());
        // The width limit here is a real 10000 set in the form, not the unset default.
        row("lineEditSingleGCode", "QLineEdit", "horizontalLayoutWidget_3", in("h_2", 2),
            maxSize(10000, 40, text(QString())));
        row("gBoxFileWayBatchGCode", "QGroupBox", "tab", at(10, 140, 341, 121),
            modeBox(QStringLiteral("方式二：从文件中批量生成")));
        row("verticalLayoutWidget", "QWidget", "gBoxFileWayBatchGCode", at(10, 20, 321, 86));
        row("lineEditCSVPath", "QLineEdit", "verticalLayoutWidget", in("horizontalLayout_3", 1),
            {{"placeholderText", QStringLiteral("CSV文件")}, {"text", QString()}});
        row("pushButtonBulkPrint", "QPushButton", "verticalLayoutWidget",
            in("horizontalLayout_3", 2), loadButton());
        // Item 2 although it is the first widget placed directly in this layout: item 1 is the
        // nested horizontalLayout_3, and nested layouts count as items.
        row("cLinkButDownTemplateCSV", "QCommandLinkButton", "verticalLayoutWidget",
            in("verticalLayout_7", 2), templateLink());
        {
            // Adds size policies and a height limit to the usual facts of a mode box. The policies
            // are stored as int because widgets() casts them before comparing.
            Facts f = modeBox(QStringLiteral("方式三：步进等距批量生成"));
            f.insert(QStringLiteral("horizontalPolicy"), int(QSizePolicy::Fixed));
            f.insert(QStringLiteral("verticalPolicy"), int(QSizePolicy::Fixed));
            f.insert(QStringLiteral("maximumSize"), QSize(QWIDGETSIZE, 1400));
            row("gBoxStepWayBatchGCode", "QGroupBox", "tab", at(10, 270, 341, 371), f);
        }
        {
            Facts f = minSize(0, 500);
            f.insert(QStringLiteral("horizontalPolicy"), int(QSizePolicy::Preferred));
            f.insert(QStringLiteral("verticalPolicy"), int(QSizePolicy::Preferred));
            f.insert(QStringLiteral("horizontalScrollBarPolicy"), int(Qt::ScrollBarAsNeeded));
            f.insert(QStringLiteral("verticalScrollBarPolicy"), int(Qt::ScrollBarAsNeeded));
            // Lets the scroll area resize its content to the viewport, but not below the content's
            // minimum height, which scrollAreaContents() checks.
            f.insert(QStringLiteral("widgetResizable"), true);
            row("scrollArea", "QScrollArea", "gBoxStepWayBatchGCode", in("verticalLayout_6", 1), f);
        }
        // The coordinates are relative to the scrolled content, not to the tab, so they stay valid
        // while scrolling.
        row("groupBox_5", "QGroupBox", "scrollAreaWidgetContents", at(10, 10, 281, 121),
            f2(title(QStringLiteral("X坐标"))));
        row("layoutWidget_4", "QWidget", "groupBox_5", at(10, 20, 81, 91));
        row("label_2", "QLabel", "layoutWidget_4", in("verticalLayout", 1), f2(text(QStringLiteral("起始"))));
        row("label_4", "QLabel", "layoutWidget_4", in("verticalLayout", 2), f2(text(QStringLiteral("步数"))));
        row("label_8", "QLabel", "layoutWidget_4", in("verticalLayout", 3), f2(text(QStringLiteral("步长"))));
        row("layoutWidget_5", "QWidget", "groupBox_5", at(120, 20, 151, 91));
        // Start and count cannot go below 0. The step may be negative, so a series can also run
        // downwards, and it begins at 1.
        row("spinBox_Down_X_Start", "QSpinBox", "layoutWidget_5", in("verticalLayout_2", 1), f2(spin(0, BIG, 0)));
        row("spinBox_Down_X_Count", "QSpinBox", "layoutWidget_5", in("verticalLayout_2", 2), f2(spin(0, BIG, 0)));
        row("spinBox_Down_X_Step", "QSpinBox", "layoutWidget_5", in("verticalLayout_2", 3), f2(spin(-BIG, BIG, 1)));
        row("groupBox_4", "QGroupBox", "scrollAreaWidgetContents", at(10, 130, 281, 121),
            f2(title(QStringLiteral(" Y坐标"))));
        row("layoutWidget_2", "QWidget", "groupBox_4", at(10, 20, 81, 91));
        row("label_5", "QLabel", "layoutWidget_2", in("verticalLayout_4", 1), f2(text(QStringLiteral("起始"))));
        row("label_6", "QLabel", "layoutWidget_2", in("verticalLayout_4", 2), f2(text(QStringLiteral("步数"))));
        row("label_7", "QLabel", "layoutWidget_2", in("verticalLayout_4", 3), f2(text(QStringLiteral("步长"))));
        row("layoutWidget_3", "QWidget", "groupBox_4", at(120, 20, 151, 91));
        row("spinBox_Down_Y_Start", "QSpinBox", "layoutWidget_3", in("verticalLayout_5", 1), f2(spin(0, BIG, 0)));
        row("spinBox_Down_Y_Count", "QSpinBox", "layoutWidget_3", in("verticalLayout_5", 2), f2(spin(0, BIG, 0)));
        row("spinBox_Down_Y_Step", "QSpinBox", "layoutWidget_3", in("verticalLayout_5", 3), f2(spin(-BIG, BIG, 1)));
        row("groupBox_6", "QGroupBox", "scrollAreaWidgetContents", at(10, 260, 281, 61),
            title(QStringLiteral("中间字母标识")));
        row("label_20", "QLabel", "groupBox_6", at(10, 10, 21, 41), f2(text(QStringLiteral("1:"))));
        // Index 0 only tells which entry is selected; letterLists() checks the entries themselves.
        row("comboBoxLChar", "QComboBox", "groupBox_6", at(30, 20, 41, 31), {{"currentIndex", 0}});
        row("label_21", "QLabel", "groupBox_6", at(80, 10, 21, 41), f2(text(QStringLiteral("2:"))));
        row("comboBoxRChar", "QComboBox", "groupBox_6", at(100, 20, 41, 31), {{"currentIndex", 0}});
        // A checkable group box that is unchecked disables its children. That is why the rows for
        // doubleSpinBox_angle, groupBox and groupBox_customXY expect enabled to be false.
        row("groupBox_7", "QGroupBox", "scrollAreaWidgetContents", at(10, 340, 291, 301),
            title(QStringLiteral("角度(Deg)"), {{"checkable", true}, {"checked", false}}));
        row("doubleSpinBox_angle", "QDoubleSpinBox", "groupBox_7", at(10, 20, 101, 31),
            dspin(36.0, {{"enabled", false}}));
        row("groupBox", "QGroupBox", "groupBox_7", at(20, 70, 221, 221),
            title(QStringLiteral("选择旋转点"), {{"enabled", false}, {"checkable", false}}));
        // None of the three radio buttons starts checked. Being auto-exclusive children of one
        // parent, they allow a single choice once the user picks one.
        row("radioButtonStartPoint", "QRadioButton", "groupBox", at(20, 30, 95, 20),
            text(QStringLiteral("起点"), {{"checked", false}, {"autoExclusive", true}}));
        row("radioButtonCenterPoint", "QRadioButton", "groupBox", at(20, 60, 95, 20),
            text(QStringLiteral("中心点"), {{"checked", false}, {"autoExclusive", true}}));
        row("radioButtonCustomPoint", "QRadioButton", "groupBox", at(20, 90, 95, 20),
            text(QStringLiteral("自定义点"), {{"checked", false}, {"autoExclusive", true}}));
        // Its title repeats the text of the third radio button. It is disabled on its own account
        // as well, not just through groupBox_7, as onlyTheRotationGroupStartsDisabled() shows.
        row("groupBox_customXY", "QGroupBox", "groupBox", at(20, 120, 171, 91),
            title(QStringLiteral("自定义点"), {{"enabled", false}}));
        row("label_19", "QLabel", "groupBox_customXY", at(10, 20, 16, 16), text(QStringLiteral("X:")));
        row("label_24", "QLabel", "groupBox_customXY", at(10, 50, 31, 16), text(QStringLiteral("Y:")));
        row("spinBoxCustomX", "QSpinBox", "groupBox_customXY", at(50, 20, 101, 22),
            spin(-10000000, 10000000, 0));
        row("spinBoxCustomY", "QSpinBox", "groupBox_customXY", at(50, 50, 101, 22), spin(0, 99, 0));
        // The group gBoxStepWayBatchGCode ends at y = 270 + 371 = 641, so the buttons at 650 stay
        // clear of it.
        row("pButtonGenGCode", "QPushButton", "tab", at(10, 650, 111, 40), generateButton());
        row("pushButtonSetGCodeParam", "QPushButton", "tab", at(160, 650, 181, 41),
            text(QStringLiteral("地码参数配置")));

        // Rack codes tab.
        row("gBoxSingleRCode", "QGroupBox", "tab_2", at(10, 20, 341, 111),
            modeBox(QStringLiteral(" 方式一：单个码生成")));
        row("horizontalLayoutWidget_4", "QWidget", "gBoxSingleRCode", at(10, 40, 311, 51));
        row("label_9", "QLabel", "horizontalLayoutWidget_4", in("h_3", 1), codeValueLabel());
        row("lineEditSingleRCode", "QLineEdit", "horizontalLayoutWidget_4", in("h_3", 2),
            maxSize(10000, 40, text(QString())));
        row("gBoxFileWayBatchRCode", "QGroupBox", "tab_2", at(10, 150, 341, 121),
            modeBox(QStringLiteral("方式二：从文件中批量生成")));
        row("verticalLayoutWidget_2", "QWidget", "gBoxFileWayBatchRCode", at(10, 20, 321, 86));
        row("lineEditCSVPathRack", "QLineEdit", "verticalLayoutWidget_2", in("horizontalLayout_4", 1),
            {{"placeholderText", QStringLiteral("CSV文件")}, {"text", QString()}});
        row("pushButtonBulkPrintRack", "QPushButton", "verticalLayoutWidget_2",
            in("horizontalLayout_4", 2), loadButton());
        row("cLinkButDownTemplateCSVRack", "QCommandLinkButton", "verticalLayoutWidget_2",
            in("verticalLayout_8", 2), templateLink());
        row("gBoxStepWayBatchRCode", "QGroupBox", "tab_2", at(10, 290, 331, 171),
            modeBox(QStringLiteral("方式三：步进等距批量生成")));
        // A single value is stepped here, so one group of start, count and step is enough, and no
        // scroll area is needed.
        row("groupBox_12", "QGroupBox", "gBoxStepWayBatchRCode", at(20, 30, 291, 121),
            f2(title(QStringLiteral("码值"))));
        row("layoutWidget_8", "QWidget", "groupBox_12", at(10, 20, 81, 91));
        row("label_13", "QLabel", "layoutWidget_8", in("verticalLayout_10", 1), f2(text(QStringLiteral("起始"))));
        row("label_14", "QLabel", "layoutWidget_8", in("verticalLayout_10", 2), f2(text(QStringLiteral("步数"))));
        row("label_15", "QLabel", "layoutWidget_8", in("verticalLayout_10", 3), f2(text(QStringLiteral("步长"))));
        row("layoutWidget_9", "QWidget", "groupBox_12", at(130, 20, 141, 91));
        row("spinBox_Up_X_Start", "QSpinBox", "layoutWidget_9", in("verticalLayout_11", 1), f2(spin(0, BIG, 0)));
        row("spinBox_Up_X_Count", "QSpinBox", "layoutWidget_9", in("verticalLayout_11", 2), f2(spin(0, BIG, 0)));
        row("spinBox_Up_X_Step", "QSpinBox", "layoutWidget_9", in("verticalLayout_11", 3), f2(spin(-BIG, BIG, 1)));
        row("pButtonGenRCode", "QPushButton", "tab_2", at(20, 530, 311, 40), generateButton());
        row("pushButtonSetRCodeParam", "QPushButton", "tab_2", at(20, 590, 311, 41),
            text(QStringLiteral("    货码参数配置")));

        // Cross codes tab.
        row("groupBox_13", "QGroupBox", "tab_3", at(20, 40, 321, 141),
            f2(title(QStringLiteral("中心码坐标(mm)"))));
        row("layoutWidget_12", "QWidget", "groupBox_13", at(10, 20, 91, 111));
        row("label_18", "QLabel", "layoutWidget_12", in("verticalLayout_15", 1), f2(text(QStringLiteral("X:"))));
        row("label_29", "QLabel", "layoutWidget_12", in("verticalLayout_15", 2), f2(text(QStringLiteral("Y"))));
        row("layoutWidget_13", "QWidget", "groupBox_13", at(120, 20, 171, 111));
        // The minimum height of 40 is expected on top of the range; the nested calls merge both
        // into one map, then f2() adds the font.
        row("spinBoxspinBoxCrossCenterX", "QSpinBox", "layoutWidget_13", in("verticalLayout_17", 1),
            f2(minSize(0, 40, spin(-CROSS, CROSS, 0))));
        row("spinBoxspinBoxCrossCenterY", "QSpinBox", "layoutWidget_13", in("verticalLayout_17", 2),
            f2(minSize(0, 40, spin(-CROSS, CROSS, 0))));
        row("label_25", "QLabel", "tab_3", at(18, 217, 155, 25),
            maxSize(QWIDGETSIZE, 25, text(QStringLiteral("码间距(mm)："))));
        // The start value equals the minimum of 70, so the field can never show a smaller
        // distance.
        row("spinBoxCrossCodeDistance", "QSpinBox", "tab_3", at(180, 210, 155, 40),
            fixedHeight40(spin(70, 500, 70)));
        row("label_26", "QLabel", "tab_3", at(20, 300, 155, 25),
            maxSize(QWIDGETSIZE, 25, text(QStringLiteral("旋转角度(deg)"))));
        // Shares the fixed height of 40 with the distance field above, though the two are
        // different spin box classes: the helper only adds size facts.
        row("doubleSpinBoxCrossCodeAngle", "QDoubleSpinBox", "tab_3", at(180, 290, 151, 40),
            fixedHeight40(dspin(360.0)));
        row("groupBox_11", "QGroupBox", "tab_3", at(20, 370, 311, 81), title(QStringLiteral(" 码字母标识")));
        row("label_27", "QLabel", "groupBox_11", at(40, 20, 21, 41), f2(text(QStringLiteral("1:"))));
        row("comboBoxLCharCross", "QComboBox", "groupBox_11", at(60, 30, 41, 31), {{"currentIndex", 0}});
        row("label_28", "QLabel", "groupBox_11", at(150, 20, 21, 41), f2(text(QStringLiteral("2:"))));
        row("comboBoxRCharCross", "QComboBox", "groupBox_11", at(170, 30, 41, 31), {{"currentIndex", 0}});
        row("pButtonGenCrossGCode", "QPushButton", "tab_3", at(20, 590, 311, 40), generateButton());
        row("pushButtonSetCrossGCodeParam", "QPushButton", "tab_3", at(20, 650, 311, 41),
            text(QStringLiteral("地码参数配置")));

        // Oblique ground codes tab.
        row("groupBox_10", "QGroupBox", "tab_4", at(10, 20, 321, 91), f2(title(QStringLiteral("起点(mm)"))));
        row("layoutWidget_10", "QWidget", "groupBox_10", at(10, 20, 81, 61));
        row("label_16", "QLabel", "layoutWidget_10", in("verticalLayout_14", 1), f2(text(QStringLiteral("X:"))));
        row("label_17", "QLabel", "layoutWidget_10", in("verticalLayout_14", 2), f2(text(QStringLiteral("Y"))));
        row("layoutWidget_11", "QWidget", "groupBox_10", at(120, 20, 181, 61));
        // The start may lie on either side of the origin, down to -999999 and up to 999999.
        row("spinBoxspinBoxObliqueStartX", "QSpinBox", "layoutWidget_11", in("verticalLayout_16", 1),
            f2(spin(-CROSS, CROSS, 0)));
        row("spinBoxspinBoxObliqueStartY", "QSpinBox", "layoutWidget_11", in("verticalLayout_16", 2),
            f2(spin(-CROSS, CROSS, 0)));
        row("groupBox_8", "QGroupBox", "tab_4", at(10, 120, 321, 91), f2(title(QStringLiteral("终点(mm)"))));
        row("layoutWidget_6", "QWidget", "groupBox_8", at(10, 20, 81, 61));
        row("label_10", "QLabel", "layoutWidget_6", in("verticalLayout_12", 1), f2(text(QStringLiteral("X:"))));
        row("label_11", "QLabel", "layoutWidget_6", in("verticalLayout_12", 2), f2(text(QStringLiteral("Y:"))));
        row("layoutWidget_7", "QWidget", "groupBox_8", at(120, 20, 181, 61));
        row("spinBoxspinBoxObliqueEndX", "QSpinBox", "layoutWidget_7", in("verticalLayout_13", 1),
            f2(spin(0, BIG, 0)));
        row("spinBoxspinBoxObliqueEndY", "QSpinBox", "layoutWidget_7", in("verticalLayout_13", 2),
            f2(spin(-CROSS, CROSS, 0)));
        row("groupBox_14", "QGroupBox", "tab_4", at(10, 220, 321, 61), title(QStringLiteral("码间距(mm)")));
        row("spinBoxObliqueCodeDistance", "QSpinBox", "groupBox_14", at(20, 20, 271, 25),
            f2(spin(0, 100000, 0)));
        row("groupBox_9", "QGroupBox", "tab_4", at(10, 290, 321, 61), title(QStringLiteral(" 码字母标识")));
        row("label_22", "QLabel", "groupBox_9", at(10, 10, 21, 41), f2(text(QStringLiteral("1:"))));
        row("comboBoxLCharOblique", "QComboBox", "groupBox_9", at(30, 20, 41, 31), {{"currentIndex", 0}});
        row("label_23", "QLabel", "groupBox_9", at(80, 10, 21, 41), f2(text(QStringLiteral("2:"))));
        row("comboBoxRCharOblique", "QComboBox", "groupBox_9", at(100, 20, 41, 31), {{"currentIndex", 0}});
        // Checked through the plainText property, because a QTextEdit has no text property.
        row("textEditObliqueCodeInfo", "QTextEdit", "tab_4", at(10, 360, 251, 261),
            {{"plainText", QString()}});
        row("pushButtonCopyObliqueCodeInfo", "QPushButton", "tab_4", at(290, 360, 41, 121),
            text(QStringLiteral("复制")));
        row("pushButtonClearObliqueCodeInfo", "QPushButton", "tab_4", at(290, 500, 41, 121),
            text(QStringLiteral("清除"), {{"autoRepeat", false}}));
        row("pButtonGenObliqueGCode", "QPushButton", "tab_4", at(10, 650, 121, 40), generateButton());
        // The suffix keeps the name apart from pushButtonSetGCodeParam on the first tab, which
        // carries the same caption.
        row("pushButtonSetGCodeParam_2", "QPushButton", "tab_4", at(150, 650, 181, 41),
            text(QStringLiteral("地码参数配置")));
    }

    // Checks one row: find the widget by the row's tag, compare class and parent, then its place
    // in one of two ways, then each fact in turn.
    void widgets()
    {
        QFETCH(QString, type);
        QFETCH(QString, parent);
        QFETCH(QVariant, place);
        QFETCH(Facts, facts);

        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QWidget *w = find<QWidget>(name);
        QVERIFY2(w, qPrintable(name));
        // Compares the exact class name, so a widget of a derived class fails even though the cast
        // in find() accepts it.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), type);
        // Must hold before the next line reads the parent's name.
        QVERIFY(w->parentWidget());
        QCOMPARE(w->parentWidget()->objectName(), parent);

        // A widget in a layout gets its rectangle from that layout, so a fixed position would say
        // little about the form. For those the layout and the index within it are compared
        // instead.
        if (place.type() == QVariant::Rect) {
            QCOMPARE(w->geometry(), place.toRect());
        } else {
            const QStringList slot = place.toString().split(QLatin1Char('#'));
            QLayout *layout = find<QLayout>(slot.at(0));
            QVERIFY2(layout, qPrintable(slot.at(0)));
            // indexOf() gives -1 for a widget that is not in this layout. Rows count from 1, so
            // the expected index is at least 0 and a stray widget fails.
            QCOMPARE(layout->indexOf(w), slot.at(1).toInt() - 1);
        }

        for (auto it = facts.cbegin(); it != facts.cend(); ++it) {
            const QString key = it.key();
            const QVariant expected = it.value();
            QVariant actual;
            // The keys handled by name are either no Qt properties at all, such as fontFamily, or
            // enum values and flags that are cast to int to match the numbers in the table. The
            // last branch reads the property of that name. Alignment facts belong on QLabel rows
            // and scroll bar facts on scroll areas, since the cast gives null for other classes.
            if (key == QLatin1String("fontFamily"))
                actual = w->font().family();
            else if (key == QLatin1String("fontPointSize"))
                actual = w->font().pointSize();
            else if (key == QLatin1String("fontWeight"))
                actual = w->font().weight();
            else if (key == QLatin1String("fontItalic"))
                actual = w->font().italic();
            else if (key == QLatin1String("horizontalPolicy"))
                actual = int(w->sizePolicy().horizontalPolicy());
            else if (key == QLatin1String("verticalPolicy"))
                actual = int(w->sizePolicy().verticalPolicy());
            else if (key == QLatin1String("alignment"))
                actual = int(qobject_cast<QLabel *>(w)->alignment());
            else if (key == QLatin1String("horizontalScrollBarPolicy"))
                actual = int(qobject_cast<QAbstractScrollArea *>(w)->horizontalScrollBarPolicy());
            else if (key == QLatin1String("verticalScrollBarPolicy"))
                actual = int(qobject_cast<QAbstractScrollArea *>(w)->verticalScrollBarPolicy());
            else if (key == QLatin1String("enabled"))
                actual = w->isEnabled();
            else
                actual = w->property(qPrintable(key));
            // property() returns an invalid variant for a name the widget does not know, so a
            // misspelled key fails here instead of being passed over.
            QVERIFY2(actual.isValid(), qPrintable(key));
            QVERIFY2(actual == expected,
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(key, actual.toString(), expected.toString())));
        }
    }

    // One row per layout. The item lists hold object names in layout order and mix widgets with
    // nested layouts, which appear under their own name.
    void layouts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QStringList>("items");

        auto row = [](const char *name, const char *type, int spacing, int margin,
                      const QStringList &items) {
            QTest::newRow(name) << QString::fromLatin1(type) << spacing << margin << items;
        };
        row("verticalLayout_3", "QVBoxLayout", 6, 0, {"label", "label_base"});
        // The third item is a layout, described by the next row. Its check boxes therefore do not
        // appear in this list.
        row("horizontalLayout_8", "QHBoxLayout", 6, 0,
            {"pushButtonSaveDMCodeImages", "pushButtonClearDMCodeImages", "horizontalLayout_7"});
        row("horizontalLayout_7", "QHBoxLayout", 6, 0,
            {"checkBoxSavePNGImg", "checkBoxSavePDFImg", "checkBoxSaveSVGImg", "checkBoxVector"});
        row("h_2", "QHBoxLayout", 6, 0, {"label_3", "lineEditSingleGCode"});
        row("verticalLayout_7", "QVBoxLayout", 6, 0, {"horizontalLayout_3", "cLinkButDownTemplateCSV"});
        // The two rows with a file path and its load button use a spacing of 7; the other layouts
        // use 6.
        row("horizontalLayout_3", "QHBoxLayout", 7, 0, {"lineEditCSVPath", "pushButtonBulkPrint"});
        // The one layout with a margin. It sits directly in its group box, whereas the other outer
        // layouts fill a helper widget that already has a fixed position.
        row("verticalLayout_6", "QVBoxLayout", 6, 11, {"scrollArea"});
        row("verticalLayout", "QVBoxLayout", 6, 0, {"label_2", "label_4", "label_8"});
        row("verticalLayout_2", "QVBoxLayout", 6, 0,
            {"spinBox_Down_X_Start", "spinBox_Down_X_Count", "spinBox_Down_X_Step"});
        row("verticalLayout_4", "QVBoxLayout", 6, 0, {"label_5", "label_6", "label_7"});
        row("verticalLayout_5", "QVBoxLayout", 6, 0,
            {"spinBox_Down_Y_Start", "spinBox_Down_Y_Count", "spinBox_Down_Y_Step"});
        row("h_3", "QHBoxLayout", 6, 0, {"label_9", "lineEditSingleRCode"});
        row("verticalLayout_8", "QVBoxLayout", 6, 0,
            {"horizontalLayout_4", "cLinkButDownTemplateCSVRack"});
        row("horizontalLayout_4", "QHBoxLayout", 7, 0, {"lineEditCSVPathRack", "pushButtonBulkPrintRack"});
        row("verticalLayout_10", "QVBoxLayout", 6, 0, {"label_13", "label_14", "label_15"});
        row("verticalLayout_11", "QVBoxLayout", 6, 0,
            {"spinBox_Up_X_Start", "spinBox_Up_X_Count", "spinBox_Up_X_Step"});
        row("verticalLayout_15", "QVBoxLayout", 6, 0, {"label_18", "label_29"});
        row("verticalLayout_17", "QVBoxLayout", 6, 0,
            {"spinBoxspinBoxCrossCenterX", "spinBoxspinBoxCrossCenterY"});
        row("verticalLayout_14", "QVBoxLayout", 6, 0, {"label_16", "label_17"});
        row("verticalLayout_16", "QVBoxLayout", 6, 0,
            {"spinBoxspinBoxObliqueStartX", "spinBoxspinBoxObliqueStartY"});
        row("verticalLayout_12", "QVBoxLayout", 6, 0, {"label_10", "label_11"});
        row("verticalLayout_13", "QVBoxLayout", 6, 0,
            {"spinBoxspinBoxObliqueEndX", "spinBoxspinBoxObliqueEndY"});
    }

    void layouts()
    {
        QFETCH(QString, type);
        QFETCH(int, spacing);
        QFETCH(int, margin);
        QFETCH(QStringList, items);

        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // Nested layouts are found too, because a layout added to another becomes its child
        // object.
        QLayout *layout = find<QLayout>(name);
        QVERIFY2(layout, qPrintable(name));
        QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), type);
        QCOMPARE(layout->spacing(), spacing);
        // A single number stands for all four sides.
        QCOMPARE(layout->contentsMargins(), QMargins(margin, margin, margin, margin));

        QStringList actual;
        // itemAt() only looks at an item and leaves it in the layout. An item is a widget, a
        // layout or a spacer, and the accessors return null for the wrong kind.
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget())
                actual << item->widget()->objectName();
            else if (item->layout())
                actual << item->layout()->objectName();
            else
                actual << QStringLiteral("<spacer>");
        }
        QCOMPARE(actual, items);
    }

    void previewStretch()
    {
        // Stretch factors belong to QBoxLayout, hence the cast; it gives null if the form uses
        // another kind of layout.
        auto *layout = qobject_cast<QBoxLayout *>(find<QLayout>(QStringLiteral("verticalLayout_3")));
        QVERIFY(layout);
        // Index 0 is label and index 1 is label_base, in the order layouts_data() gives for this
        // layout.
        QCOMPARE(layout->stretch(0), 0);
        QCOMPARE(layout->stretch(1), 1);
    }

    void scrollAreaContents()
    {
        QWidget *contents = ui->scrollArea->widget();
        QVERIFY(contents);
        QCOMPARE(contents->objectName(), QStringLiteral("scrollAreaWidgetContents"));
        // Keeps the content from being squeezed into the viewport: below 800 pixels the area
        // scrolls. The lowest group ends at 340 + 301 = 641, so it fits.
        QCOMPARE(contents->minimumHeight(), 800);

        // Top to bottom: X, Y, letters, rotation.
        QStringList order;
        // Direct children only; otherwise the groups nested inside groupBox_7 would turn up in the
        // list.
        QList<QGroupBox *> boxes = contents->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly);
        // findChildren() follows the order of creation, which says nothing about the screen.
        // Sorting by y, here 10, 130, 260 and 340, gives the order the user sees.
        std::sort(boxes.begin(), boxes.end(),
                  [](QGroupBox *a, QGroupBox *b) { return a->y() < b->y(); });
        for (QGroupBox *box : boxes)
            order << box->objectName();
        QCOMPARE(order, QStringList({"groupBox_5", "groupBox_4", "groupBox_6", "groupBox_7"}));
    }

    void tabs()
    {
        const QStringList names{"tab", "tab_2", "tab_3", "tab_4"};
        const QStringList titles{QStringLiteral("地码"), QStringLiteral("货架码"),
                                 QStringLiteral("十字码"), QStringLiteral("斜边地码")};
        // Has to come before the loop, since widget(i) would be null for a tab that does not
        // exist.
        QCOMPARE(ui->tabWidget->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ui->tabWidget->widget(i)->objectName(), names.at(i));
            QCOMPARE(ui->tabWidget->tabText(i), titles.at(i));
        }
        QCOMPARE(ui->tabWidget->currentIndex(), 3);
        // Ties the index to the page itself, so a reordering of the tabs cannot go unnoticed.
        QCOMPARE(ui->tabWidget->currentWidget(), ui->tab_4);
    }

    // Three tabs carry a pair of letter boxes each. The tag names the box, and both boxes of a
    // pair differ only in the capital M.
    void letterLists_data()
    {
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("comboBoxLChar") << firstLetters();
        QTest::newRow("comboBoxLCharCross") << firstLetters();
        QTest::newRow("comboBoxLCharOblique") << firstLetters();
        QTest::newRow("comboBoxRChar") << secondLetters();
        QTest::newRow("comboBoxRCharCross") << secondLetters();
        QTest::newRow("comboBoxRCharOblique") << secondLetters();
    }

    void letterLists()
    {
        QFETCH(QStringList, expected);

        auto *box = find<QComboBox>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(box);
        // Compares content, order and length in one step.
        QCOMPARE(itemTexts(box), expected);
        // The entries carry text and no attached data, so code that reads a choice has to go by
        // the text or the index.
        for (int i = 0; i < box->count(); ++i)
            QVERIFY(!box->itemData(i).isValid());
        // Index 0 is selected and both lists begin with "A".
        QCOMPARE(box->currentText(), QStringLiteral("A"));
    }

    // States the difference between the two lists directly, with fixed numbers, instead of relying
    // on firstLetters() and secondLetters(), which could be changed along with the form.
    void firstLetterListHasNoCapitalM()
    {
        const QStringList first = itemTexts(ui->comboBoxLChar);
        QCOMPARE(first.size(), 51);
        // contains() is case-sensitive by default, so the small m found by the next check does not
        // count here.
        QVERIFY(!first.contains(QStringLiteral("M")));
        QVERIFY(first.contains(QStringLiteral("m")));
        // No blank entry marks the gap: "L" is at index 11 and "N" follows at 12.
        QCOMPARE(first.indexOf(QStringLiteral("N")), first.indexOf(QStringLiteral("L")) + 1);

        const QStringList second = itemTexts(ui->comboBoxRChar);
        QCOMPARE(second.size(), 52);
        QVERIFY(second.contains(QStringLiteral("M")));
    }

    // Every widget is enabled and every button unchecked unless the form says otherwise.
    void onlyTheRotationGroupStartsDisabled()
    {
        QList<QWidget *> disabled;
        // isEnabled() reports the effective state, so widgets disabled through a parent are
        // collected too.
        for (QWidget *w : host->findChildren<QWidget *>())
            if (!w->isEnabled())
                disabled << w;

        // groupBox_7 is unchecked, so everything inside it is disabled; the
        // label printer's resolution waits for its ZPL box.
        QList<QWidget *> expected = ui->groupBox_7->findChildren<QWidget *>();
        expected << ui->comboBoxPrinterDpi;
        QCOMPARE(namesOf(disabled), namesOf(expected));
        // Asks whether the box would be enabled if groupBox were. The answer is no because it is
        // disabled in its own right, so ticking the rotation group does not open the custom
        // coordinates.
        QVERIFY(!ui->groupBox_customXY->isEnabledTo(ui->groupBox));
    }

    // The label printer's choice and the PDF's bleed were fitted into room
    // the window's own widgets leave: they cover none of them.
    void addedChoicesCoverNothing_data()
    {
        QTest::addColumn<QString>("name");
        // The column is a QString; the stream operator of the test data converts the literal.
        QTest::newRow("checkBoxZpl") << "checkBoxZpl";
        QTest::newRow("comboBoxPrinterDpi") << "comboBoxPrinterDpi";
        QTest::newRow("labelBleed") << "labelBleed";
        QTest::newRow("doubleSpinBoxBleed") << "doubleSpinBoxBleed";
    }
    void addedChoicesCoverNothing()
    {
        QFETCH(QString, name);
        QWidget *added = find<QWidget>(name);
        QVERIFY(added);
        // Rectangles can only be compared within one coordinate system, so the widget must be a
        // direct child of the host like those it is compared with.
        QCOMPARE(added->parentWidget(), host);
        // Containers stand for their content here, as children lie inside them. Rectangles that
        // merely touch do not count as intersecting: checkBoxZpl covers x = 20 to 89, and the next
        // box starts at 94.
        for (QWidget *other : host->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (other != added)
                QVERIFY2(!added->geometry().intersects(other->geometry()),
                         qPrintable(other->objectName()));
    }

    void onlyPdfStartsChecked()
    {
        QStringList checked;
        // The base class covers check boxes, radio buttons and push buttons alike. Group boxes are
        // not buttons, so their check marks do not show up here and the checkable ones are listed
        // separately below.
        for (QAbstractButton *b : host->findChildren<QAbstractButton *>())
            if (b->isChecked())
                checked << b->objectName();
        QCOMPARE(checked, QStringList{"checkBoxSavePDFImg"});

        QStringList checkableBoxes;
        for (QGroupBox *box : host->findChildren<QGroupBox *>())
            if (box->isCheckable())
                checkableBoxes << box->objectName();
        // Puts the names into the order of the expected list; "gBox..." sorts before "groupBox_7"
        // because a capital B comes before a small r.
        checkableBoxes.sort();
        QCOMPARE(checkableBoxes,
                 QStringList({"gBoxFileWayBatchGCode", "gBoxFileWayBatchRCode",
                              "gBoxSingleGCode", "gBoxSingleRCode",
                              "gBoxStepWayBatchGCode", "gBoxStepWayBatchRCode", "groupBox_7"}));
    }
};

QIRA_TEST_MAIN(TestWidgetForm)
#include "tst_widgetform.moc"
