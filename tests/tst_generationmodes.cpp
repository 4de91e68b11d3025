// The step grid, rack, cross and oblique modes driven through the window: which
// markers each generate button adds to the set, in which order, and what the
// window asks before runs too large to finish.
#include "testmain.h"
#include "widgetstate.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>

#include "modaldialoghelper.h"
#include "runsize.h"

namespace {

const QString groundSize = QStringLiteral("-W504-L504");   // ground defaults
const QString rackSize = QStringLiteral("-W500-L500");     // rack defaults: 10x10

QStringList markerNames(const QStringList &codes, const QString &size)
{
    QStringList names;
    for (const QString &code : codes)
        names.append(QLatin1Char('D') + code.left(8) + size);
    return names;
}

void chooseLetters(QComboBox *first, QComboBox *second, const QString &a, const QString &b)
{
    first->setCurrentIndex(first->findText(a));
    second->setCurrentIndex(second->findText(b));
    QCOMPARE(first->currentText(), a);
    QCOMPARE(second->currentText(), b);
}

QString dataFile(const char *name)
{
    return QStringLiteral(QIRA_TEST_DATA_DIR "/generationmodes/") + QLatin1String(name);
}

} // namespace

class TestGenerationModes : public QObject
{
    Q_OBJECT

private:
    Widget *w = nullptr;

    // A marker already in the set, so that a run is seen to append after it.
    void seedSet()
    {
        w->codeImages.append(QImage());
        w->codeImageNames.append(QStringLiteral("earlier"));
    }

    void setGrid(int xStart, int xCount, int xStep, int yStart, int yCount, int yStep)
    {
        w->ui->tabWidget->setCurrentIndex(0);
        w->on_gBoxStepWayBatchGCode_clicked(true);
        w->ui->spinBox_Down_X_Start->setValue(xStart);
        w->ui->spinBox_Down_X_Count->setValue(xCount);
        w->ui->spinBox_Down_X_Step->setValue(xStep);
        w->ui->spinBox_Down_Y_Start->setValue(yStart);
        w->ui->spinBox_Down_Y_Count->setValue(yCount);
        w->ui->spinBox_Down_Y_Step->setValue(yStep);
    }

    void setRackRow(int start, int count, int step)
    {
        w->ui->tabWidget->setCurrentIndex(1);
        w->on_gBoxStepWayBatchRCode_clicked(true);
        w->ui->spinBox_Up_X_Start->setValue(start);
        w->ui->spinBox_Up_X_Count->setValue(count);
        w->ui->spinBox_Up_X_Step->setValue(step);
    }

    void setObliqueLine(int sx, int sy, int ex, int ey, int distance)
    {
        w->ui->tabWidget->setCurrentIndex(3);
        w->ui->spinBoxspinBoxObliqueStartX->setValue(sx);
        w->ui->spinBoxspinBoxObliqueStartY->setValue(sy);
        w->ui->spinBoxspinBoxObliqueEndX->setValue(ex);
        w->ui->spinBoxspinBoxObliqueEndY->setValue(ey);
        w->ui->spinBoxObliqueCodeDistance->setValue(distance);
    }

    QPushButton *generateButton(const QString &mode)
    {
        if (mode == QLatin1String("grid"))
            return w->ui->pButtonGenGCode;
        if (mode == QLatin1String("rack"))
            return w->ui->pButtonGenRCode;
        return w->ui->pButtonGenObliqueGCode;
    }

private slots:
    void init()
    {
        w = new Widget;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup()
    {
        delete w;
        w = nullptr;
    }

    void groundGrid_data()
    {
        QTest::addColumn<QVector<int>>("grid");   // x start, count, step, y start, count, step
        QTest::addColumn<QString>("pivot");       // radio button, empty: no rotation
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("codes");

        const QVector<int> six{0, 3, 100, 0, 2, 100};
        QTest::newRow("six points, X outer") << six << QString() << 0.0 << "A" << "B"
            << QStringList{"0AB0", "0AB100", "100AB0", "100AB100", "200AB0", "200AB100"};
        QTest::newRow("30 deg about the start point") << six << "radioButtonStartPoint" << 30.0
            << "A" << "B"
            << QStringList{"0AB0", "49MB86", "86AB49", "36AB136", "173AB99", "123AB186"};
        QTest::newRow("30 deg about the centre point") << six << "radioButtonCenterPoint" << 30.0
            << "A" << "B"
            << QStringList{"39AM43", "11MB44", "124AB7", "76AB93", "211AB56", "161AB143"};
        QTest::newRow("letters from the combo boxes, negative step")
            << QVector<int>{100, 3, -100, 7, 1, 1} << QString() << 0.0 << "z" << "M"
            << QStringList{"100zM7", "0zM7", "-100zM7"};
        QTest::newRow("rotation on, angle 0: minus sign kept")
            << QVector<int>{100, 3, -100, 0, 1, 1} << "radioButtonStartPoint" << 0.0 << "A"
            << "B" << QStringList{"100AB0", "0AB0", "-100AB0"};
        QTest::newRow("count 0") << QVector<int>{0, 0, 100, 0, 2, 100} << "radioButtonCenterPoint"
                                 << 30.0 << "A" << "B" << QStringList{};
    }

    void groundGrid()
    {
        QFETCH(QVector<int>, grid);
        QFETCH(QString, pivot);
        QFETCH(double, angle);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, codes);

        seedSet();
        w->csvCodeList = QStringList{"left over"};
        setGrid(grid[0], grid[1], grid[2], grid[3], grid[4], grid[5]);
        chooseLetters(w->ui->comboBoxLChar, w->ui->comboBoxRChar, first, second);
        if (!pivot.isEmpty()) {
            w->ui->groupBox_7->setChecked(true);
            w->ui->doubleSpinBox_angle->setValue(angle);
            w->findChild<QRadioButton *>(pivot)->setChecked(true);
        }

        w->ui->pButtonGenGCode->click();

        QCOMPARE(w->csvCodeList, codes);
        QCOMPARE(w->codeImageNames, QStringList{"earlier"} + markerNames(codes, groundSize));
        QCOMPARE(w->codeImages.size(), codes.size() + 1);
    }

    void customPivotReadAtPress()
    {
        setGrid(0, 3, 100, 0, 2, 100);
        chooseLetters(w->ui->comboBoxLChar, w->ui->comboBoxRChar, "A", "B");
        w->ui->groupBox_7->setChecked(true);
        w->ui->doubleSpinBox_angle->setValue(10.0);
        w->ui->spinBoxCustomX->setValue(100);
        w->ui->spinBoxCustomY->setValue(50);
        w->ui->radioButtonCustomPoint->setChecked(true);
        // Changed after the pivot was chosen: the press reads these.
        w->ui->spinBoxCustomX->setValue(-50);
        w->ui->spinBoxCustomY->setValue(99);

        w->ui->pButtonGenGCode->click();

        const QStringList codes{"16AB11", "1MB108", "114AB28", "97AB126", "213AB45", "196AB143"};
        QCOMPARE(w->csvCodeList, codes);
        QCOMPARE(w->codeImageNames, markerNames(codes, groundSize));
    }

    void crossTwice()
    {
        w->ui->tabWidget->setCurrentIndex(2);
        w->ui->spinBoxspinBoxCrossCenterX->setValue(1000);
        w->ui->spinBoxspinBoxCrossCenterY->setValue(2000);
        w->ui->spinBoxCrossCodeDistance->setValue(100);
        w->ui->doubleSpinBoxCrossCodeAngle->setValue(30.0);
        chooseLetters(w->ui->comboBoxLCharCross, w->ui->comboBoxRCharCross, "a", "b");

        w->ui->pButtonGenCrossGCode->click();
        w->ui->pButtonGenCrossGCode->click();

        const QStringList codes{"1000ab2000", "1050ab1913", "950ab2087", "913ab1950",
                                "1087ab2050"};
        QCOMPARE(w->csvCodeList, codes);
        QCOMPARE(w->codeImageNames, markerNames(codes + codes, groundSize));
    }

    void obliqueInfoTextAndClipboard()
    {
        seedSet();
        setObliqueLine(1000, 0, 0, 0, 300);
        chooseLetters(w->ui->comboBoxLCharOblique, w->ui->comboBoxRCharOblique, "Q", "r");
        w->ui->textEditObliqueCodeInfo->setPlainText(QStringLiteral("old text"));

        w->ui->pButtonGenObliqueGCode->click();

        const QStringList codes{"1000Qr0", "700Qr0", "400Qr0", "100Qr0", "0Qr0"};
        QCOMPARE(w->codeImageNames, QStringList{"earlier"} + markerNames(codes, groundSize));
        const QString info = QStringLiteral("1000Qr0\n700Qr0\n400Qr0\n100Qr0\n0Qr0");
        QCOMPARE(w->ui->textEditObliqueCodeInfo->toPlainText(), info);

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        w->ui->pushButtonCopyObliqueCodeInfo->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), info);

        w->ui->pushButtonClearObliqueCodeInfo->click();
        QCOMPARE(w->ui->textEditObliqueCodeInfo->toPlainText(), QString());
        QCOMPARE(w->codeImageNames.size(), 6);    // clearing the box leaves the set
        QCOMPARE(w->csvCodeList, codes);

        w->ui->pushButtonCopyObliqueCodeInfo->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void rackModes()
    {
        w->ui->tabWidget->setCurrentIndex(1);

        // Single, drawn with the rack record.
        w->on_gBoxSingleRCode_clicked(true);
        w->ui->lineEditSingleRCode->setText(QStringLiteral("R7"));
        w->ui->pButtonGenRCode->click();
        QCOMPARE(w->codeImageNames, QStringList{"DR7" + rackSize});
        QCOMPARE(w->currentImageName, QStringLiteral("DR7") + rackSize);

        // Step row of plain numbers, walking down.
        setRackRow(10, 3, -10);
        w->ui->pButtonGenRCode->click();
        QCOMPARE(w->csvCodeList, (QStringList{"10", "0", "-10"}));
        QCOMPARE(w->codeImageNames,
                 QStringList{"DR7" + rackSize} + markerNames({"10", "0", "-10"}, rackSize));

        // Count 0 renders nothing, not the earlier row again.
        w->ui->spinBox_Up_X_Count->setValue(0);
        w->ui->pButtonGenRCode->click();
        QCOMPARE(w->codeImageNames.size(), 4);
        QVERIFY(w->csvCodeList.isEmpty());

        // No mode checked: nothing.
        w->on_gBoxStepWayBatchRCode_clicked(false);
        w->ui->spinBox_Up_X_Count->setValue(2);
        w->ui->pButtonGenRCode->click();
        QCOMPARE(w->codeImageNames.size(), 4);
    }

    void csvPathsIndependent()
    {
        ModalDialogHelper helper;
        // The load buttons work only inside their checked mode box.
        w->on_gBoxFileWayBatchGCode_clicked(true);
        w->on_gBoxFileWayBatchRCode_clicked(true);

        helper.chooseFile(dataFile("ground.csv"));
        w->ui->pushButtonBulkPrint->click();
        QCOMPARE(w->csvPath, dataFile("ground.csv"));
        QCOMPARE(w->ui->lineEditCSVPath->text(), dataFile("ground.csv"));
        QVERIFY(w->csvPathRack.isEmpty());
        QVERIFY(w->ui->lineEditCSVPathRack->text().isEmpty());

        helper.chooseFile(dataFile("rack.csv"));
        w->ui->pushButtonBulkPrintRack->click();
        QCOMPARE(w->csvPathRack, dataFile("rack.csv"));
        QCOMPARE(w->ui->lineEditCSVPathRack->text(), dataFile("rack.csv"));
        QCOMPARE(w->csvPath, dataFile("ground.csv"));
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.at(1).className, QStringLiteral("QFileDialog"));

        w->ui->tabWidget->setCurrentIndex(1);
        w->ui->pButtonGenRCode->click();
        QCOMPARE(w->codeImageNames, markerNames({"R1", "R2", "R3"}, rackSize));

        w->ui->tabWidget->setCurrentIndex(0);
        w->ui->pButtonGenGCode->click();
        QCOMPARE(w->codeImageNames,
                 markerNames({"R1", "R2", "R3"}, rackSize) + markerNames({"G1", "G2"}, groundSize));

        // Cancelling the rack dialog empties only the rack path.
        helper.cancel();
        w->ui->pushButtonBulkPrintRack->click();
        QVERIFY(helper.waitForSeen(4));
        QVERIFY(w->csvPathRack.isEmpty());
        QCOMPARE(w->csvPath, dataFile("ground.csv"));
        QCOMPARE(helper.seen.at(3).text, w->tr("打开csv文件失败!"));
    }

    void confirmAnswers()
    {
        ModalDialogHelper helper;
        QVERIFY(w->confirmRunSize(confirmRunMarkers));
        QVERIFY(helper.seen.isEmpty());

        helper.pressMessageBoxButton(QMessageBox::Yes);
        QVERIFY(w->confirmRunSize(confirmRunMarkers + 1));
        helper.pressMessageBoxButton(QMessageBox::No);
        QVERIFY(!w->confirmRunSize(confirmRunMarkers + 1));

        QCOMPARE(helper.seen.size(), 2);
        const ModalDialogHelper::Seen asked = helper.seen.at(0);
        QCOMPARE(asked.title, w->tr("警告"));
        QCOMPARE(asked.icon, int(QMessageBox::Warning));
        QVERIFY2(asked.text.contains(QLocale().toString(confirmRunMarkers + 1)),
                 qPrintable(asked.text));
    }

    void largeRunCancelled_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("count");

        QTest::newRow("grid 1001 x 1") << "grid" << qint64(1001);
        QTest::newRow("rack row of 1001") << "rack" << qint64(1001);
        QTest::newRow("oblique 1001 points") << "oblique" << qint64(1001);
    }

    void largeRunCancelled()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, count);

        if (mode == QLatin1String("grid"))
            setGrid(0, 1001, 1, 0, 1, 1);
        else if (mode == QLatin1String("rack"))
            setRackRow(0, 1001, 1);
        else
            setObliqueLine(0, 0, 1000, 0, 1);
        seedSet();
        w->csvCodeList = QStringList{"left over"};
        w->ui->textEditObliqueCodeInfo->setPlainText(QStringLiteral("old text"));

        ModalDialogHelper helper;
        helper.pressMessageBoxButton(QMessageBox::No);
        generateButton(mode)->click();

        QCOMPARE(helper.seen.size(), 1);
        QVERIFY2(helper.seen.at(0).text.contains(QLocale().toString(count)),
                 qPrintable(helper.seen.at(0).text));
        QCOMPARE(w->codeImageNames, QStringList{"earlier"});
        QCOMPARE(w->codeImages.size(), 1);
        QCOMPARE(w->csvCodeList, QStringList{"left over"});
        QCOMPARE(w->ui->textEditObliqueCodeInfo->toPlainText(), QStringLiteral("old text"));
    }

    void impossibleRunRefused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("count");

        QTest::newRow("largest grid") << "grid" << qint64(256000000000000);
        QTest::newRow("longest rack row") << "rack" << qint64(16000000);
        QTest::newRow("longest oblique line, distance 1") << "oblique" << qint64(17000000);
    }

    void impossibleRunRefused()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, count);

        if (mode == QLatin1String("grid"))
            setGrid(0, 16000000, 1, 0, 16000000, 1);
        else if (mode == QLatin1String("rack"))
            setRackRow(0, 16000000, 1);
        else
            setObliqueLine(-999999, 0, 16000000, 0, 1);

        ModalDialogHelper helper;
        QElapsedTimer clock;
        clock.start();
        generateButton(mode)->click();

        // At once: nothing was generated before the refusal.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(helper.seen.size(), 1);
        const ModalDialogHelper::Seen refusal = helper.seen.at(0);
        QCOMPARE(refusal.title, w->tr("警告"));
        QCOMPARE(refusal.icon, int(QMessageBox::Warning));
        QVERIFY2(refusal.text.contains(QLocale().toString(count)), qPrintable(refusal.text));
        QVERIFY2(refusal.text.contains(QLocale().toString(maxImageSetMarkers)),
                 qPrintable(refusal.text));
        QVERIFY(w->codeImageNames.isEmpty());
        QVERIFY(w->csvCodeList.isEmpty());
    }

    void smallRunRefusedOnFullSet()
    {
        // Null images stand in for markers already held.
        const int held = int(maxImageSetMarkers) - 2;
        for (int i = 0; i < held; ++i) {
            w->codeImages.append(QImage());
            w->codeImageNames.append(QStringLiteral("held"));
        }
        setRackRow(1, 3, 1);

        ModalDialogHelper helper;
        w->ui->pButtonGenRCode->click();

        QCOMPARE(helper.seen.size(), 1);
        QVERIFY2(helper.seen.at(0).text.contains(QLocale().toString(qint64(held))),
                 qPrintable(helper.seen.at(0).text));
        QCOMPARE(w->codeImageNames.size(), held);

        // Two more still fit.
        w->ui->spinBox_Up_X_Count->setValue(2);
        w->ui->pButtonGenRCode->click();
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(w->codeImageNames.mid(held), markerNames({"1", "2"}, rackSize));
    }
};

QIRA_TEST_MAIN(TestGenerationModes)
#include "tst_generationmodes.moc"
