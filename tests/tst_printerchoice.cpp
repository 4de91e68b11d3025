// SPDX-License-Identifier: Apache-2.0
// The printer beside the save boxes: the stored profiles to choose from, a
// new one measured from a scan, and the save drawing the PDFs for it.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

#include "modaldialoghelper.h"
#include "app/modechoice.h"
#include "pagedrawing.h"
#include "core/output/printerprofilefile.h"
#include "syntheticscan.h"

namespace {

constexpr double metresPerInch = 0.0254;

QString saveScan(const QString &path, const QStringList &values, const ScanTruth &truth, bool statesDpi)
{
    QImage sheet = syntheticSheet(values, CodeParam::groundDefaults(), truth);
    const int dpm = statesDpi ? qRound(truth.dpi / metresPerInch) : qRound(72 / metresPerInch);
    sheet.setDotsPerMeterX(dpm);
    sheet.setDotsPerMeterY(dpm);
    return sheet.save(path, "PNG") ? path : QString();
}

// Types `name` into the input dialog and accepts it.
ModalDialogHelper::Answer typeName(const QString &name)
{
    return [name](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->setTextValue(name);
        dialog->accept();
    };
}

} // namespace

class TestPrinterChoice : public WindowTestCase
{
    Q_OBJECT

    QTemporaryDir work;

    QComboBox *combo() const { return field<QComboBox>(w, "comboBoxPrinter"); }

    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < combo()->count(); ++i)
            texts << combo()->itemText(i);
        return texts;
    }

    void chooseCalibrate()
    {
        emit combo()->activated(combo()->count() - 1);
    }

    QStringList sheetValues() const
    {
        QStringList values;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                values << QStringLiteral("%1AB%2").arg(x * 1000).arg(y * 1000);
        return values;
    }

private slots:
    void initTestCase()
    {
        // Profiles go to a configuration directory of the test's own.
        QStandardPaths::setTestModeEnabled(true);
        QDir(PrinterProfileFile::directory()).removeRecursively();
    }

    void storedProfilesAreOffered()
    {
        closeWindow();
        QDir().mkpath(PrinterProfileFile::directory());
        PrinterProfile office{QStringLiteral("office"), 0.99, 1.004, QStringLiteral("2030-01-01T00:00:00Z"),
                              QStringLiteral("scan.png")};
        QString error;
        QVERIFY2(PrinterProfileFile::write(PrinterProfileFile::fileFor(PrinterProfileFile::directory(), office.name),
                                           office, &error),
                 qPrintable(error));
        openWindow();
        QCOMPARE(entries(), (QStringList{QStringLiteral("不校准"), QStringLiteral("office"), QStringLiteral("校准…")}));
        QCOMPARE(combo()->currentIndex(), 0);
        QDir(PrinterProfileFile::directory()).removeRecursively();
    }

    // A scan of a sheet from a printer 2 % short in X becomes a profile
    // that says so, chosen at once.
    void calibrationMakesAProfile_data()
    {
        QTest::addColumn<bool>("statesDpi");
        QTest::addColumn<bool>("made");
        QTest::newRow("a 300 dpi scan") << true << true;
        QTest::newRow("a scan without resolution") << false << false;
    }
    void calibrationMakesAProfile()
    {
        QFETCH(bool, statesDpi);
        QFETCH(bool, made);
        QDir(PrinterProfileFile::directory()).removeRecursively();
        ScanTruth truth;
        truth.scaleX = 0.98;
        const QString scan = saveScan(work.filePath("printed.png"), sheetValues(), truth, statesDpi);
        QVERIFY(!scan.isEmpty());
        ModalDialogHelper helper;
        helper.leaveProgressDialogsAlone();
        helper.chooseFile(scan);
        if (made)
            helper.enqueue(typeName(QStringLiteral("laser")));
        helper.acceptMessageBox();
        chooseCalibrate();
        QVERIFY(QTest::qWaitFor([&] { return helper.seenBesidesProgress().size() == (made ? 3 : 2); }, 60000));
        QVERIFY(settle(w));

        const QList<PrinterProfileFile::Stored> stored = PrinterProfileFile::stored().toList();
        if (!made) {
            QCOMPARE(helper.seenBesidesProgress().last().icon, int(QMessageBox::Warning));
            QVERIFY(stored.isEmpty());
            QCOMPARE(combo()->currentIndex(), 0);
            return;
        }
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().profile.name, QStringLiteral("laser"));
        QVERIFY2(std::abs(stored.first().profile.scaleX - 0.98) < 0.001, qPrintable(QString::number(stored.first().profile.scaleX)));
        QVERIFY(std::abs(stored.first().profile.scaleY - 1) < 0.001);
        QCOMPARE(combo()->currentText(), QStringLiteral("laser"));
        QVERIFY(helper.seenBesidesProgress().last().text.contains(QStringLiteral("98.00")));
    }

    // The sheets of a save are drawn for the printer chosen; the map names it.
    void saveDrawsForThePrinter()
    {
        QDir(PrinterProfileFile::directory()).removeRecursively();
        closeWindow();
        QDir().mkpath(PrinterProfileFile::directory());
        const PrinterProfile laser{QStringLiteral("laser"), 0.98, 1.01, QStringLiteral("2030-01-01T00:00:00Z"),
                                   QStringLiteral("scan.png")};
        QVERIFY(PrinterProfileFile::write(PrinterProfileFile::fileFor(PrinterProfileFile::directory(), laser.name),
                                          laser, nullptr));
        openWindow();
        combo()->setCurrentIndex(1);
        emit combo()->activated(1);

        field<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        chooseMode(w, ModeTab::Ground, ModeChoice::Step);
        field<QSpinBox>(w, "spinBox_Down_X_Count")->setValue(1);
        field<QSpinBox>(w, "spinBox_Down_Y_Count")->setValue(1);
        field<QPushButton>(w, "pButtonGenGCode")->click();
        settle(w);
        field<QCheckBox>(w, "checkBoxSavePDFImg")->setChecked(false);
        field<QCheckBox>(w, "checkBoxSaveSheets")->setChecked(true);
        field<QCheckBox>(w, "checkBoxSaveSiteMap")->setChecked(true);
        QTemporaryDir out;
        ModalDialogHelper helper;
        helper.chooseDirectory(out.path());
        helper.acceptMessageBox();
        field<QPushButton>(w, "pushButtonSaveDMCodeImages")->click();
        settle(w);
        QVERIFY2(helper.seenBesidesProgress().last().text.startsWith(QStringLiteral("保存成功")), qPrintable(helper.seenSummary()));

        const QStringList sheets = QDir(out.path()).entryList({"sheets_*.pdf"}, QDir::Files);
        QCOMPARE(sheets.size(), 1);
        const Document doc = readDocument(out.filePath(sheets.first()));
        const QMap<QByteArray, QRectF> drawn = placedImages(doc.pages.first().content);
        QCOMPARE(drawn.size(), 1);
        const QRectF marker = drawn.first();
        QVERIFY2(std::abs(marker.width() - 60 / 0.98) < 0.01 && std::abs(marker.height() - 60 / 1.01) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(marker.width()).arg(marker.height())));
        const QStringList maps = QDir(out.path()).entryList({"map_*.csv"}, QDir::Files);
        QCOMPARE(maps.size(), 1);
        QFile map(out.filePath(maps.first()));
        QVERIFY(map.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = map.readAll().split('\n');
        const int printer = lines.at(0).trimmed().split(',').indexOf("printer");
        QVERIFY(printer > 0);
        QVERIFY2(lines.at(1).trimmed().split(',').value(printer).endsWith("laser"), lines.at(1).constData());
        QDir(PrinterProfileFile::directory()).removeRecursively();
    }
};

QIRA_TEST_MAIN(TestPrinterChoice)
#include "tst_printerchoice.moc"
