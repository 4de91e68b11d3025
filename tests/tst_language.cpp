// SPDX-License-Identifier: Apache-2.0
// The language button on a real window. The window reads
// <application dir>/translator/en_tr.qm; this program is built into a
// directory of its own, so it alone places and removes that file.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTranslator>
#include <QtEndian>

#include "modaldialoghelper.h"
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "app/qiracodeparamdialog.h"

namespace {

QString translatorDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translator");
}

QString windowQmPath()
{
    return translatorDir() + QStringLiteral("/en_tr.qm");
}

void removeWindowQm()
{
    QFile::remove(windowQmPath());
    QDir().rmdir(translatorDir());
}

bool writeWindowQm(const QByteArray &bytes)
{
    QDir().mkpath(translatorDir());
    QFile file(windowQmPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

QByteArray builtQm()
{
#ifdef QIRA_QM_FILE
    QFile file(QStringLiteral(QIRA_QM_FILE));
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
#endif
    return QByteArray();
}

bool placeWindowQm()
{
    const QByteArray bytes = builtQm();
    return !bytes.isEmpty() && writeWindowQm(bytes);
}

void switchLanguage(Widget &w)
{
    field<QPushButton>(w, "pushButtonTransformLanuage")->click();
}

QPixmap markerPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::black);
    return picture;
}

// Values, selections and check states of every widget, and the state members
// that the operator's input and the generated markers end up in.
QStringList operatorState(Widget &w)
{
    QStringList state;
    const QList<QWidget *> widgets = w.findChildren<QWidget *>();
    for (QWidget *child : widgets) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        state << QStringLiteral("%1 enabled=%2").arg(name).arg(child->isEnabled());
        if (auto *spin = qobject_cast<QSpinBox *>(child))
            state << QStringLiteral("%1 value=%2").arg(name).arg(spin->value());
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(child))
            state << QStringLiteral("%1 value=%2").arg(name).arg(spin->value());
        if (auto *combo = qobject_cast<QComboBox *>(child))
            state << QStringLiteral("%1 index=%2").arg(name).arg(combo->currentIndex());
        if (auto *button = qobject_cast<QAbstractButton *>(child))
            state << QStringLiteral("%1 checked=%2").arg(name).arg(button->isChecked());
        if (auto *box = qobject_cast<QGroupBox *>(child))
            state << QStringLiteral("%1 checked=%2").arg(name).arg(box->isChecked());
        if (auto *edit = qobject_cast<QLineEdit *>(child))
            state << QStringLiteral("%1 text=%2").arg(name, edit->text());
        if (auto *edit = qobject_cast<QTextEdit *>(child))
            state << QStringLiteral("%1 text=%2").arg(name, edit->toPlainText());
        if (auto *tabs = qobject_cast<QTabWidget *>(child))
            state << QStringLiteral("%1 index=%2").arg(name).arg(tabs->currentIndex());
    }
    state << QStringLiteral("codeImages=%1").arg(setOf(w).images().size());
    for (int i = 0; i < setOf(w).images().size(); ++i)
        state << QStringLiteral("codeImages[%1] bytes=%2").arg(i).arg(qHash(setOf(w).images().pngData(i)));
    state << QStringLiteral("codeImageNames=") + setOf(w).names().join(QLatin1Char(','));
    state << QStringLiteral("currentImage key=%1").arg(access(w).currentImage.cacheKey());
    state << QStringLiteral("currentImageName=") + access(w).currentImageName;
    state << QStringLiteral("workingCodes=") + access(w).workingCodes.join(QLatin1Char(','));
    state << QStringLiteral("csvPath=") + access(w).chosenCsvFile(ModeTab::Ground) << QStringLiteral("csvPathRack=") + access(w).chosenCsvFile(ModeTab::Rack);
    state << QStringLiteral("groundParam same=%1").arg(access(w).groundParam == CodeParam::groundDefaults());
    state << QStringLiteral("groundParam moduleSize=%1").arg(access(w).groundParam.moduleSize);
    state << QStringLiteral("rackParam same=%1").arg(access(w).rackParam == CodeParam::rackDefaults());
    state << QStringLiteral("rackParam bigCircleDia=%1").arg(access(w).rackParam.bigCircleDia);
    state << QStringLiteral("activeParam is rack=%1").arg(access(w).activeParam == access(w).rackParam);
    // What each tab's run would read: the step grid, the rack row and the
    // oblique line are the spin boxes above; the rotation is the tab's reading.
    const GridRotation rotation = access(w).groundRotation();
    state << QStringLiteral("rotate %1 %2 %3").arg(rotation.enabled).arg(rotation.angleDegrees)
                 .arg(int(rotation.pivot));
    return state;
}

// Gives every input of the window a value other than its start value.
void enterOperatorState(Widget &w)
{
    const QList<QSpinBox *> spins = w.findChildren<QSpinBox *>();
    for (QSpinBox *spin : spins) {
        const int wanted = 5;
        spin->setValue(wanted >= spin->minimum() && wanted <= spin->maximum()
                           ? wanted : spin->minimum() + 1);
    }
    field<QGroupBox>(w, "groupBox_7")->setChecked(true);
    const QList<QDoubleSpinBox *> doubles = w.findChildren<QDoubleSpinBox *>();
    for (QDoubleSpinBox *spin : doubles)
        spin->setValue(12.5);
    const QList<QComboBox *> combos = w.findChildren<QComboBox *>();
    for (QComboBox *combo : combos)
        combo->setCurrentIndex(combo->count() - 1);
    field<QRadioButton>(w, "radioButtonCustomPoint")->setChecked(true);
    field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(true);
    field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(false);
    field<QCheckBox>(w, "checkBoxSaveSVGImg")->setChecked(true);
    chooseMode(w, ModeTab::Ground, ModeChoice::Step);
    chooseMode(w, ModeTab::Rack, ModeChoice::Csv);
    field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("10AB20"));
    field<QLineEdit>(w, "lineEditSingleRCode")->setText(QStringLiteral("3001"));
    field<QLineEdit>(w, "lineEditCSVPath")->setText(QStringLiteral("/data/ground.csv"));
    field<QLineEdit>(w, "lineEditCSVPathRack")->setText(QStringLiteral("/data/rack.csv"));
    access(w).useCsvFile(ModeTab::Ground, field<QLineEdit>(w, "lineEditCSVPath")->text());
    access(w).useCsvFile(ModeTab::Rack, field<QLineEdit>(w, "lineEditCSVPathRack")->text());
    field<QTextEdit>(w, "textEditObliqueCodeInfo")->setPlainText(QStringLiteral("0AA0\n100AA50\n200AA100"));

    QImage first(40, 40, QImage::Format_RGB32);
    first.fill(Qt::white);
    QImage second(40, 40, QImage::Format_RGB32);
    second.fill(Qt::black);
    setOf(w).append(first, QStringLiteral("D1-W40-L40"));
    setOf(w).append(second, QStringLiteral("D2-W40-L40"));
    access(w).currentImage = second;
    access(w).currentImageName = setOf(w).names().last();
    access(w).workingCodes << QStringLiteral("1") << QStringLiteral("2");
    access(w).groundParam.moduleSize = 30;
    access(w).rackParam.bigCircleDia = 40;
    field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private:
    QTranslator reference;   // the built translation, never installed

    QString english(const char *source) const
    {
        return reference.translate("Widget", source);
    }

    // "English" or "Chinese" when every sampled text of the window is in that
    // language, otherwise the texts that are not.
    QString language(Widget &w) const
    {
        struct Sample
        {
            const char *source;
            QString shown;
        };
        const QList<Sample> samples{
            {"QIRA二维码生成器", w.windowTitle()},
            {"QIRA二维码", field<QLabel>(w, "label")->text()},
            {"基本信息：", field<QLabel>(w, "label_base")->text()},
            {"保存二维码集", field<QPushButton>(w, "pushButtonSaveDMCodeImages")->text()},
            {"地码", field<QTabWidget>(w, "tabWidget")->tabText(0)},
            {"货架码", field<QTabWidget>(w, "tabWidget")->tabText(1)},
            {"十字码", field<QTabWidget>(w, "tabWidget")->tabText(2)},
            {"斜边地码", field<QTabWidget>(w, "tabWidget")->tabText(3)},
            {" 方式一：单个码生成", field<QGroupBox>(w, "gBoxSingleGCode")->title()},
            {"CSV文件", field<QLineEdit>(w, "lineEditCSVPath")->placeholderText()},
            {"生成", field<QPushButton>(w, "pButtonGenObliqueGCode")->text()},
        };
        QStringList chinese, englishTexts, neither;
        for (const Sample &sample : samples) {
            const QString source = QString::fromUtf8(sample.source);
            if (sample.shown == source)
                chinese << sample.shown;
            else if (sample.shown == english(sample.source))
                englishTexts << sample.shown;
            else
                neither << sample.shown;
        }
        if (chinese.size() == samples.size())
            return QStringLiteral("Chinese");
        if (englishTexts.size() == samples.size())
            return QStringLiteral("English");
        return QStringLiteral("mixed: Chinese [%1] English [%2] other [%3]")
            .arg(chinese.join(QLatin1String("|")), englishTexts.join(QLatin1String("|")),
                 neither.join(QLatin1String("|")));
    }

    QString expected(const QString &lang, const char *source) const
    {
        return lang == QLatin1String("English") ? english(source) : QString::fromUtf8(source);
    }

private slots:
    void initTestCase()
    {
#ifndef QIRA_QM_FILE
        QSKIP("The translation paths are only passed in with CMake 3.19 or newer");
#else
        removeWindowQm();
        QVERIFY2(reference.load(QStringLiteral(QIRA_QM_FILE)), QIRA_QM_FILE);
        const QString title = english("QIRA二维码生成器");
        QVERIFY(!title.isEmpty());
        QVERIFY(title != QStringLiteral("QIRA二维码生成器"));
#endif
    }

    void init() { removeWindowQm(); }
    void cleanup() { removeWindowQm(); }
    void cleanupTestCase() { removeWindowQm(); }

    // From construction on, each entry is the language after one more click.
    void clicksAlternate_data()
    {
        QTest::addColumn<bool>("filePresent");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QList<bool>>("englishSelected");

        QTest::newRow("file present")
            << true
            << QStringList{"English", "Chinese", "English", "Chinese"}
            << QList<bool>{true, false, true, false};
        QTest::newRow("file absent")
            << false
            << QStringList{"Chinese", "Chinese", "Chinese", "Chinese"}
            << QList<bool>{true, false, true, false};
    }

    void clicksAlternate()
    {
        QFETCH(bool, filePresent);
        QFETCH(QStringList, languages);
        QFETCH(QList<bool>, englishSelected);
        if (filePresent)
            QVERIFY(placeWindowQm());

        ModalDialogHelper helper;
        Widget w;
        for (int step = 0; step < languages.size(); ++step) {
            if (step > 0)
                switchLanguage(w);
            QCOMPARE(language(w), languages.at(step));
            QCOMPARE(access(w).englishSelected, englishSelected.at(step));
        }
        QVERIFY(helper.seen.isEmpty());
    }

    // Without the file: the switch back to Chinese re-sets the two labels, the
    // failed switch to English leaves everything as it is, and a file put in
    // place meanwhile is read at the next switch to English.
    void missingFileLeavesChineseAndLaterFileIsRead()
    {
        ModalDialogHelper helper;
        Widget w;
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        QVERIFY(access(w).englishSelected);

        field<QLabel>(w, "label")->setPixmap(markerPicture());
        field<QLabel>(w, "label_base")->setText(QStringLiteral("基本信息：宽度 504 高度 504 字节 2 内容 12.."));
        switchLanguage(w);
        QVERIFY(!access(w).englishSelected);
        QVERIFY(field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(field<QLabel>(w, "label")->text(), QStringLiteral("QIRA二维码"));
        QCOMPARE(field<QLabel>(w, "label_base")->text(), QStringLiteral("基本信息："));

        field<QLabel>(w, "label")->setPixmap(markerPicture());
        field<QLabel>(w, "label_base")->setText(QStringLiteral("基本信息：宽度 504 高度 504 字节 2 内容 12.."));
        switchLanguage(w);
        QVERIFY(access(w).englishSelected);
        QVERIFY(!field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(field<QLabel>(w, "label_base")->text(),
                 QStringLiteral("基本信息：宽度 504 高度 504 字节 2 内容 12.."));

        QVERIFY(placeWindowQm());
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        QVERIFY(!access(w).englishSelected);
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("English"));
        QVERIFY(access(w).englishSelected);
        QVERIFY(helper.seen.isEmpty());
    }

    // The file is read again at each switch to English: a damaged file keeps
    // the Chinese texts, a good one brings English back.
    // Damaged files the translator would follow outside their bytes are
    // treated as absent: the window stays Chinese and keeps working.
    void damagedFileKeepsChinese_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray qm = builtQm();
        // Offsets of the first hash entry and of the message section's length.
        int hashes = -1;
        int messages = -1;
        for (int at = 16; at + 5 <= qm.size();) {
            const quint32 size = qFromBigEndian<quint32>(qm.constData() + at + 1);
            if (uchar(qm.at(at)) == 0x42)
                hashes = at + 5;
            if (uchar(qm.at(at)) == 0x69)
                messages = at + 1;
            at += 5 + int(size);
        }
        QTest::newRow("hash entry far past the end") << hashes + 4 << QByteArray("\x7f\xff\xff\xf0", 4);
        QTest::newRow("message section longer than the file") << messages << QByteArray("\x00\xff\xff\xff", 4);
        QTest::newRow("cut in half") << -(qm.size() / 2) << QByteArray();
    }
    void damagedFileKeepsChinese()
    {
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        QByteArray qm = builtQm();
        if (at < 0)
            qm.chop(-at);
        else
            qm.replace(at, bytes.size(), bytes);
        QVERIFY(writeWindowQm(qm));
        ModalDialogHelper helper;
        Widget w;
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        QVERIFY(access(w).englishSelected);
        QCOMPARE(QCoreApplication::translate("Widget", "警告"), QStringLiteral("警告"));
        switchLanguage(w);
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        QVERIFY(helper.seen.isEmpty());
    }

    // The translation is held in memory: cutting or replacing the file while
    // the window is in English changes nothing until the next switch.
    void fileChangedWhileEnglish()
    {
        QVERIFY(placeWindowQm());
        ModalDialogHelper helper;
        Widget w;
        QCOMPARE(language(w), QStringLiteral("English"));
        const QString warning = QCoreApplication::translate("Widget", "警告");
        QVERIFY(warning != QStringLiteral("警告"));
        QVERIFY(writeWindowQm(QByteArray()));
        QCOMPARE(QCoreApplication::translate("Widget", "警告"), warning);
        QVERIFY(writeWindowQm(QByteArray(100000, '\x55')));
        QCOMPARE(QCoreApplication::translate("Widget", "警告"), warning);
        QCOMPARE(language(w), QStringLiteral("English"));
        switchLanguage(w);
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        QVERIFY(helper.seen.isEmpty());
    }

    void fileIsReadAgainAtEachSwitch()
    {
        QVERIFY(placeWindowQm());
        ModalDialogHelper helper;
        Widget w;
        QCOMPARE(language(w), QStringLiteral("English"));
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("Chinese"));

        QVERIFY(writeWindowQm(QByteArrayLiteral("not a translation file")));
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        QVERIFY(access(w).englishSelected);

        QVERIFY(placeWindowQm());
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("Chinese"));
        switchLanguage(w);
        QCOMPARE(language(w), QStringLiteral("English"));
        QVERIFY(helper.seen.isEmpty());
    }

    void messageFollowsSelectedLanguage_data()
    {
        QTest::addColumn<bool>("filePresent");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("lang");

        QTest::newRow("present, at start") << true << 0 << QStringLiteral("English");
        QTest::newRow("present, one switch") << true << 1 << QStringLiteral("Chinese");
        QTest::newRow("present, two switches") << true << 2 << QStringLiteral("English");
        QTest::newRow("absent, two switches") << false << 2 << QStringLiteral("Chinese");
    }

    void messageFollowsSelectedLanguage()
    {
        QFETCH(bool, filePresent);
        QFETCH(int, clicks);
        QFETCH(QString, lang);
        if (filePresent)
            QVERIFY(placeWindowQm());

        ModalDialogHelper helper;
        Widget w;
        for (int i = 0; i < clicks; ++i)
            switchLanguage(w);
        QVERIFY(field<QGroupBox>(w, "gBoxSingleGCode")->isChecked());
        field<QLineEdit>(w, "lineEditSingleGCode")->clear();
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);

        QVERIFY(helper.waitForSeen(1));
        QCOMPARE(helper.seen.size(), 1);
        QVERIFY2(!english("没有输入文本").isEmpty(), "the message has no English translation");
        QCOMPARE(helper.seen.first().title, expected(lang, "信息"));
        QCOMPARE(helper.seen.first().text, expected(lang, "没有输入文本"));
        // Qt's own button text follows the interface too.
        QCOMPARE(helper.seen.first().buttons,
                 QStringList{lang == QLatin1String("Chinese") ? QStringLiteral("确定")
                                                              : QStringLiteral("OK")});
    }

    void operatorStateSurvivesSwitches_data()
    {
        QTest::addColumn<bool>("filePresent");
        QTest::newRow("file present") << true;
        QTest::newRow("file absent") << false;
    }

    void operatorStateSurvivesSwitches()
    {
        QFETCH(bool, filePresent);
        if (filePresent)
            QVERIFY(placeWindowQm());

        ModalDialogHelper helper;
        Widget w;
        enterOperatorState(w);
        const QStringList before = operatorState(w);
        QVERIFY(before.contains(QStringLiteral("textEditObliqueCodeInfo text=0AA0\n100AA50\n200AA100")));
        QVERIFY(before.contains(QStringLiteral("comboBoxLChar index=50")));
        QVERIFY(before.contains(QStringLiteral("radioButtonCustomPoint checked=1")));

        for (int click = 1; click <= 3; ++click) {
            switchLanguage(w);
            const QStringList after = operatorState(w);
            for (int i = 0; i < qMin(before.size(), after.size()); ++i)
                QCOMPARE(after.at(i), before.at(i));
            QCOMPARE(after.size(), before.size());
        }
        QVERIFY(helper.seen.isEmpty());
    }

    void previewShowsCaptionAfterSwitch_data()
    {
        QTest::addColumn<bool>("filePresent");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("lang");

        QTest::newRow("to Chinese") << true << 1 << QStringLiteral("Chinese");
        QTest::newRow("back to English") << true << 2 << QStringLiteral("English");
        QTest::newRow("file absent") << false << 1 << QStringLiteral("Chinese");
    }

    void previewShowsCaptionAfterSwitch()
    {
        QFETCH(bool, filePresent);
        QFETCH(int, clicks);
        QFETCH(QString, lang);
        if (filePresent)
            QVERIFY(placeWindowQm());

        ModalDialogHelper helper;
        Widget w;
        // A marker made in the language selected before the last click.
        for (int i = 0; i < clicks - 1; ++i)
            switchLanguage(w);
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        QVERIFY2(helper.seen.isEmpty(), qPrintable(helper.seen.value(0).text));
        QCOMPARE(setOf(w).images().size(), 1);
        QVERIFY(!field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull());
        const QString madeIn = (clicks - 1) % 2 == 0 && filePresent ? QStringLiteral("English")
                                                                    : QStringLiteral("Chinese");
        const QString details = expected(madeIn, "基本信息：宽度 %1 高度 %2 字节 %3 内容 %4..");
        QVERIFY2(field<QLabel>(w, "label_base")->text().startsWith(details.section(QStringLiteral("%1"), 0, 0)),
                 qPrintable(field<QLabel>(w, "label_base")->text()));

        switchLanguage(w);
        QVERIFY(field<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(field<QLabel>(w, "label")->text(), expected(lang, "QIRA二维码"));
        QCOMPARE(field<QLabel>(w, "label_base")->text(), expected(lang, "基本信息："));
        QCOMPARE(setOf(w).images().size(), 1);
        QCOMPARE(setOf(w).names().size(), 1);
        QVERIFY(!access(w).currentImage.isNull());
    }

    // In English the sizes read "rows × columns"; the item data stays.
    void symbolSizesReadPlainInEnglish()
    {
        QVERIFY(placeWindowQm());
        Widget w;
        QVERIFY(access(w).englishSelected);
        QIRACodeParamDialog dialog(&w);
        auto *formats = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxEncodeFormat"));
        QVERIFY(formats);
        QCOMPARE(formats->itemText(2), QStringLiteral("14 × 14"));
        QCOMPARE(formats->itemData(2).toInt(), 2);
        QCOMPARE(formats->itemText(28), QStringLiteral("16 × 48"));
        QCOMPARE(formats->itemData(28).toInt(), 29);
    }
};

QIRA_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
