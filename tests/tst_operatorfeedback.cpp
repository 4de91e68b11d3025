// SPDX-License-Identifier: Apache-2.0
// The operator always learns what the window did: the wheel changes no value
// on its way over a panel, the set's size is always shown, Enter generates,
// and a run of many refusals can be told to stop asking.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "modaldialoghelper.h"
#include "app/qiracodeparamdialog.h"

namespace {

// One notch of the wheel over the middle of `target`, scrolling up.
void wheelOver(QWidget *target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestOperatorFeedback : public WindowTestCase
{
    Q_OBJECT

    // `content` as the ground tab's CSV file, its mode chosen.
    bool useGroundCsv(const QTemporaryDir &tmp, const QByteArray &content)
    {
        const QString path = tmp.filePath(QStringLiteral("values.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        file.close();
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        access(w).useCsvFile(ModeTab::Ground, path);
        return true;
    }

private slots:
    void wheelChangesOnlyAFocusedBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spin box in the scroll area") << QStringLiteral("spinBox_Down_X_Step");
        QTest::newRow("letter box in the scroll area") << QStringLiteral("comboBoxLChar");
        QTest::newRow("cross angle") << QStringLiteral("doubleSpinBoxCrossCodeAngle");
    }
    void wheelChangesOnlyAFocusedBox()
    {
        QFETCH(QString, name);
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(name.contains(QLatin1String("Cross")) ? 2 : 0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Step);
        auto *box = w->findChild<QWidget *>(name);
        QVERIFY(box);
        const auto value = [box] {
            if (auto *combo = qobject_cast<QComboBox *>(box))
                return QVariant(combo->currentIndex());
            return box->property("value");
        };
        if (auto *combo = qobject_cast<QComboBox *>(box))
            combo->setCurrentIndex(5);   // room to move either way
        const QVariant before = value();

        wheelOver(box);
        QCOMPARE(value(), before);
        QVERIFY(!box->hasFocus());

        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        wheelOver(box);
        QVERIFY(value() != before);
    }

    void wheelInTheDialogNeedsFocusToo()
    {
        QIRACodeParamDialog dialog;
        dialog.show();
        auto *size = dialog.findChild<QSpinBox *>(QStringLiteral("spinBoxBigCircleDia"));
        QVERIFY(size);
        const int before = size->value();
        wheelOver(size);
        QCOMPARE(size->value(), before);
        size->setFocus();
        QTRY_VERIFY(size->hasFocus());
        wheelOver(size);
        QVERIFY(size->value() != before);
    }

    // Enter in a value line edit is the generate button; the count follows.
    void enterGeneratesAndTheCountFollows()
    {
        ModalDialogHelper helper;
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：0 个"));
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        field<QLineEdit>(w, "lineEditSingleGCode")->setFocus();
        QTest::keyClick(field<QLineEdit>(w, "lineEditSingleGCode"), Qt::Key_Return);
        QCOMPARE(setOf(w).images().size(), 1);
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：1 个"));

        // The same value again is allowed, and the count says it repeats.
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：2 个，重复 1 个"));

        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
        field<QLineEdit>(w, "lineEditSingleRCode")->setText(QStringLiteral("7"));
        QTest::keyClick(field<QLineEdit>(w, "lineEditSingleRCode"), Qt::Key_Enter);
        QCOMPARE(setOf(w).images().size(), 3);
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：3 个，重复 1 个"));
        QVERIFY(helper.seen.isEmpty());
    }

    // A value twice and a value on another's place are told at generation,
    // under the preview and in the set count, without a box; the next
    // generation's line is its own.
    void repeatsSaidAtGeneration()
    {
        QTemporaryDir tmp;
        QVERIFY(useGroundCsv(tmp, "1AB1\n2AB2\n1AB1\n2CD2\n3AB3\n"));
        ModalDialogHelper helper;
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QVERIFY(settle(w));
        QVERIFY(helper.seen.isEmpty());
        QCOMPARE(setOf(w).size(), 5);
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：5 个，重复 2 个"));
        auto *details = field<QLabel>(w, "label_base");
        const QString said = QStringLiteral("CSV：读取 5 个码值，加入 5 个；重复 2 个：1AB1（码值）、2CD2（位置）");
        QCOMPARE(details->text().section(QLatin1Char('\n'), 1), said);
        QCOMPARE(details->toolTip(), said);

        // A new value: no repeat of its own, the set's count stays.
        chooseMode(w, ModeTab::Ground, ModeChoice::Single);
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("9AB9"));
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QVERIFY(!details->text().contains(QLatin1Char('\n')));
        QVERIFY(details->toolTip().isEmpty());
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：6 个，重复 2 个"));
        // Against the set, not only the run: the CSV's first value again.
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("1AB1"));
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QCOMPARE(details->text().section(QLatin1Char('\n'), 1),
                 QStringLiteral("重复 1 个：1AB1（码值）"));
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：7 个，重复 3 个"));

        // A cleared set starts again.
        setOf(w).clear();
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：1 个"));
        QVERIFY(!details->text().contains(QLatin1Char('\n')));
        QVERIFY(helper.seen.isEmpty());
    }

    // A CSV run of many refused values: the first box offers to skip the
    // rest, and one summary with the CSV lines closes the run.
    void skipTheRestThenOneSummary()
    {
        QByteArray values = "1AB1\n";
        for (int i = 0; i < 30; ++i)
            values += QByteArray(20, char('1' + i % 9)) + '\n';   // 20 digits: over 14x14's 16
        values += "2AB2\n";
        QTemporaryDir tmp;
        QVERIFY(useGroundCsv(tmp, values));
        ModalDialogHelper helper;
        helper.enqueue([](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QPushButton *skip = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == QStringLiteral("跳过其余提示"))
                    skip = qobject_cast<QPushButton *>(b);
            }
            QVERIFY(skip);
            skip->click();
        });
        helper.acceptMessageBox();
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QVERIFY(settle(w));

        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(0).text,
                 QStringLiteral("超字节无法创建\n码值：%1（第 2 行）").arg(QString(20, '1')));
        QCOMPARE(helper.seen.at(0).buttons.size(), 2);
        QCOMPARE(helper.seen.at(1).title, QStringLiteral("警告"));
        const QStringList summary = helper.seen.at(1).text.split(QLatin1Char('\n'));
        QCOMPARE(summary.first(), QStringLiteral("本次有 30 个码值未能生成。"));
        // Each with why it was refused.
        QCOMPARE(summary.at(1), QStringLiteral("码值：%1（第 2 行）：超字节无法创建").arg(QString(20, '1')));
        QCOMPARE(summary.at(5), QStringLiteral("码值：%1（第 6 行）：超字节无法创建").arg(QString(20, '5')));
        QCOMPARE(summary.last(), QStringLiteral("……"));
        // The rest of the run still came, and the details say how much of the file.
        QCOMPARE(setOf(w).images().size(), 2);
        QCOMPARE(field<QLabel>(w, "labelSetCount")->text(), QStringLiteral("二维码集：2 个"));
        QCOMPARE(field<QLabel>(w, "label_base")->text().section(QLatin1Char('\n'), 1),
                 QStringLiteral("CSV：读取 32 个码值，加入 2 个"));
    }

    // A value of 600 characters is shortened in the middle of the box's
    // line, whole in its details; the summary too names it shortened.
    void longValueShortenedInTheBox()
    {
        const QByteArray value = "A" + QByteArray(598, '7') + "Z";
        QTemporaryDir tmp;
        QVERIFY(useGroundCsv(tmp, value + '\n'));
        ModalDialogHelper helper;
        helper.acceptMessageBox();
        field<QPushButton>(w, "pButtonGenGCode")->click();
        QVERIFY(settle(w));
        QCOMPARE(helper.seen.size(), 1);
        const ModalDialogHelper::Seen &box = helper.seen.at(0);
        const QString line = box.text.section(QLatin1Char('\n'), 1);
        QVERIFY2(line.startsWith(QStringLiteral("码值：A7")) && line.contains(QChar(0x2026))
                     && line.endsWith(QStringLiteral("7Z（第 1 行）")) && line.size() < 200,
                 qPrintable(line));
        QCOMPARE(box.detailed, QString::fromLatin1(value));
    }

    // A save's success box keeps its first line and says what it wrote where.
    void successSaysHowManyFilesWhere()
    {
        ModalDialogHelper helper;
        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        field<QLineEdit>(w, "lineEditSingleGCode")->setText(QStringLiteral("12"));
        field<QPushButton>(w, "pButtonGenGCode")->click();
        field<QCheckBox>(w, "checkBoxSavePNGImg")->setChecked(true);
        QTemporaryDir tmp;
        helper.chooseDirectory(tmp.path());
        helper.acceptMessageBox();
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        QVERIFY(settle(w));
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).text,
                 QStringLiteral("保存成功\n2 个文件已写入 %1").arg(QDir::toNativeSeparators(tmp.path())));
    }
};

QIRA_TEST_MAIN(TestOperatorFeedback)
#include "tst_operatorfeedback.moc"
