// SPDX-License-Identifier: Apache-2.0
// Where the window's file dialogs open: the folder last chosen for the same
// purpose, kept across starts, its nearest parent once it is gone, home with
// nothing remembered; a cancelled dialog forgets nothing.
#include "testmain.h"
#include "widgettestaccess.h"
#include "windowfield.h"
#include "windowseams.h"
#include "windowtestcase.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "modaldialoghelper.h"
#include "app/recentdirectory.h"

using RecentDirectory::Purpose;

namespace {

const QList<Purpose> allPurposes{Purpose::Save,          Purpose::Csv,
                                 Purpose::CsvTemplate,   Purpose::PrintCheckScans,
                                 Purpose::PrintCheckMap, Purpose::PrintCheckReport,
                                 Purpose::Calibration};

// Where QSettings keeps the file of the product's settings under a settings path.
QString settingsFile(const QString &settingsPath)
{
    return settingsPath + QStringLiteral("/qira-dmcode/qira-dmcode.ini");
}

} // namespace

class TestRecentDirectory : public WindowTestCase
{
    Q_OBJECT

    // Each test's own settings path, empty at its start; a "restart" moves to
    // a fresh one holding a copy of the file, which no QSettings of this
    // process has read, as a new start of the program would.
    std::unique_ptr<QTemporaryDir> settingsDir;
    QTemporaryDir work;

    void useSettingsDir(std::unique_ptr<QTemporaryDir> dir)
    {
        settingsDir = std::move(dir);
        isolateSettings(*settingsDir);
    }

    bool restart()
    {
        auto next = std::make_unique<QTemporaryDir>();
        if (!next->isValid() || !QDir().mkpath(QFileInfo(settingsFile(next->path())).path()))
            return false;
        const QString written = settingsFile(settingsDir->path());
        if (QFile::exists(written) && !QFile::copy(written, settingsFile(next->path())))
            return false;
        useSettingsDir(std::move(next));
        return true;
    }

    QString makeDir(const QString &relative)
    {
        const QString path = work.filePath(relative);
        if (!QDir().mkpath(path))
            qFatal("cannot make %s", qPrintable(path));
        return QDir::cleanPath(path);
    }

    // The raw text a purpose has in the file; what another system would read.
    QVariant stored(Purpose purpose) const
    {
        return QSettings(settingsFile(settingsDir->path()), QSettings::IniFormat)
            .value(QStringLiteral("directories/") + RecentDirectory::key(purpose));
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    void init()
    {
        useSettingsDir(std::make_unique<QTemporaryDir>());
        QVERIFY(settingsDir->isValid());
        // No window here: the one test that needs it opens it.
    }

    void startDirectory_data()
    {
        QTest::addColumn<QString>("made");       // directory made under the work dir, or none
        QTest::addColumn<QString>("remembered"); // under the work dir, or none remembered
        QTest::addColumn<QString>("removed");    // made, then removed before asking
        QTest::addColumn<bool>("fileInstead");   // a file made where `removed` was
        QTest::addColumn<QString>("expected");   // under the work dir; "~" for home

        QTest::newRow("nothing remembered: home") << "" << "" << "" << false << "~";
        QTest::newRow("remembered and there")
            << "scans/2030" << "scans/2030" << "" << false << "scans/2030";
        QTest::newRow("removed: its parent") << "csv/old" << "csv/old" << "csv/old" << false << "csv";
        QTest::newRow("removed with its parents: the nearest still there")
            << "maps/a/b/c" << "maps/a/b/c" << "maps/a" << false << "maps";
        QTest::newRow("a file where the folder was: its parent")
            << "report/out" << "report/out" << "report/out" << true << "report";
        QTest::newRow("remembered with native separators and ..")
            << "save/site" << QDir::toNativeSeparators(QStringLiteral("save/x/../site")) << ""
            << false << "save/site";
    }

    void startDirectory()
    {
        QFETCH(QString, made);
        QFETCH(QString, remembered);
        QFETCH(QString, removed);
        QFETCH(bool, fileInstead);
        QFETCH(QString, expected);
        // Each row in a folder of its own.
        const QString base = QStringLiteral("start-%1/")
                                 .arg(qHash(QString::fromLatin1(QTest::currentDataTag())), 0, 16);
        if (!made.isEmpty())
            makeDir(base + made);
        if (!remembered.isEmpty()) {
            // As an earlier run left the file.
            QSettings(settingsFile(settingsDir->path()), QSettings::IniFormat)
                .setValue(QStringLiteral("directories/csv"),
                          QDir::toNativeSeparators(work.filePath(base)) + remembered);
        }
        if (!removed.isEmpty()) {
            QVERIFY(QDir(work.filePath(base + removed)).removeRecursively());
            if (fileInstead) {
                QFile file(work.filePath(base + removed));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        const QString want = expected == QLatin1String("~")
                                 ? QDir::homePath()
                                 : QDir::cleanPath(work.filePath(base + expected));
        QCOMPARE(RecentDirectory::startDirectory(Purpose::Csv), want);
        // Asking remembers nothing new.
        QCOMPARE(RecentDirectory::startDirectory(Purpose::Csv), want);
    }

    // What the dialog returned becomes the folder kept: a file's folder, a
    // directory itself; kept as '/'-separated, clean absolute paths.
    void remembersTheChoice_data()
    {
        QTest::addColumn<int>("kind"); // 0 a file, 1 files, 2 a directory
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("expected");

        QTest::newRow("a file: its folder") << 0 << QStringList{"codes/ground.csv"} << "codes";
        QTest::newRow("a file not there yet: its folder")
            << 0 << QStringList{"codes/template.csv"} << "codes";
        QTest::newRow("scans: the first one's folder")
            << 1 << QStringList{"scans/p1.png", "scans/p2.png"} << "scans";
        QTest::newRow("a directory: itself") << 2 << QStringList{"out/site"} << "out/site";
        QTest::newRow("native separators and ..")
            << 2 << QStringList{QDir::toNativeSeparators("out/x/../site")} << "out/site";
    }

    void remembersTheChoice()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, chosen);
        QFETCH(QString, expected);
        makeDir(QStringLiteral("codes"));
        makeDir(QStringLiteral("scans"));
        makeDir(QStringLiteral("out/site"));
        QStringList paths;
        for (const QString &c : chosen)
            paths << QDir::toNativeSeparators(work.path()) + QDir::separator() + c;
        if (kind == 0)
            RecentDirectory::rememberFile(Purpose::Save, paths.first());
        else if (kind == 1)
            RecentDirectory::rememberFiles(Purpose::Save, paths);
        else
            RecentDirectory::rememberDirectory(Purpose::Save, paths.first());
        const QString want = QDir::cleanPath(work.filePath(expected));
        QCOMPARE(RecentDirectory::startDirectory(Purpose::Save), want);
        QCOMPARE(stored(Purpose::Save).toString(), want);
    }

    // A cancelled dialog returns nothing: what was kept stays, and with
    // nothing kept nothing is written.
    void cancelledDialogStoresNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("rememberedBefore");
        for (bool before : {false, true}) {
            const char *what = before ? "kept folder stays" : "nothing written";
            QTest::addRow("file dialog, %s", what) << 0 << before;
            QTest::addRow("files dialog, %s", what) << 1 << before;
            QTest::addRow("directory dialog, %s", what) << 2 << before;
        }
    }

    void cancelledDialogStoresNothing()
    {
        QFETCH(int, kind);
        QFETCH(bool, rememberedBefore);
        const QString kept = makeDir(QStringLiteral("kept"));
        if (rememberedBefore)
            RecentDirectory::rememberDirectory(Purpose::PrintCheckScans, kept);
        if (kind == 0)
            RecentDirectory::rememberFile(Purpose::PrintCheckScans, QString());
        else if (kind == 1)
            RecentDirectory::rememberFiles(Purpose::PrintCheckScans, QStringList());
        else
            RecentDirectory::rememberDirectory(Purpose::PrintCheckScans, QString());
        QCOMPARE(RecentDirectory::startDirectory(Purpose::PrintCheckScans),
                 rememberedBefore ? kept : QDir::homePath());
        QCOMPARE(stored(Purpose::PrintCheckScans).isValid(), rememberedBefore);
    }

    void purposesDoNotShare()
    {
        QSet<QString> keys;
        for (Purpose p : allPurposes)
            keys.insert(RecentDirectory::key(p));
        QCOMPARE(keys.size(), allPurposes.size());

        // One folder each; then one purpose's new choice moves only that one.
        for (int i = 0; i < allPurposes.size(); ++i)
            RecentDirectory::rememberDirectory(allPurposes.at(i), makeDir(QStringLiteral("p%1").arg(i)));
        RecentDirectory::rememberFile(Purpose::Csv, makeDir(QStringLiteral("moved")) + "/codes.csv");
        for (int i = 0; i < allPurposes.size(); ++i) {
            const QString want = allPurposes.at(i) == Purpose::Csv
                                     ? QDir::cleanPath(work.filePath(QStringLiteral("moved")))
                                     : QDir::cleanPath(work.filePath(QStringLiteral("p%1").arg(i)));
            QCOMPARE(RecentDirectory::startDirectory(allPurposes.at(i)), want);
        }
    }

    void keptAcrossRestarts()
    {
        const QString scans = makeDir(QStringLiteral("restart/scans"));
        const QString report = makeDir(QStringLiteral("restart/report"));
        RecentDirectory::rememberFiles(Purpose::Calibration, {scans + QStringLiteral("/a4.png")});
        RecentDirectory::rememberDirectory(Purpose::PrintCheckReport, report);
        QVERIFY(restart());
        QCOMPARE(RecentDirectory::startDirectory(Purpose::Calibration), scans);
        QCOMPARE(RecentDirectory::startDirectory(Purpose::PrintCheckReport), report);
        QCOMPARE(RecentDirectory::startDirectory(Purpose::Csv), QDir::homePath());
    }

    // The CSV load button's dialog as an operator meets it: home at first,
    // then where the last accepted choice was, after a cancel and after the
    // program was started again.
    void csvDialogOpensWhereTheLastChoiceWas()
    {
        openWindow();
        const QString codes = makeDir(QStringLiteral("window/codes"));
        const QString csv = codes + QStringLiteral("/ground.csv");
        QVERIFY(QFile::copy(QStringLiteral(QIRA_TEST_DATA_DIR "/generationmodes/ground.csv"), csv));

        auto fileDialogs = [](const ModalDialogHelper &helper) {
            QStringList dirs;
            for (const ModalDialogHelper::Seen &s : helper.seen)
                if (s.className == QLatin1String("QFileDialog"))
                    dirs << s.directory;
            return dirs;
        };
        {
            ModalDialogHelper helper;
            chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
            helper.chooseFile(csv);
            field<QPushButton>(w, "pushButtonBulkPrint")->click();
            QCOMPARE(access(w).chosenCsvFile(ModeTab::Ground), csv);
            helper.cancel();
            field<QPushButton>(w, "pushButtonBulkPrint")->click();
            helper.cancel();
            field<QPushButton>(w, "pushButtonBulkPrint")->click();
            QVERIFY2(helper.waitForSeen(3), qPrintable(helper.seenSummary()));
            QCOMPARE(fileDialogs(helper), (QStringList{QDir::homePath(), codes, codes}));
        }

        closeWindow();
        QVERIFY(restart());
        openWindow();
        ModalDialogHelper helper;
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        helper.cancel();
        field<QPushButton>(w, "pushButtonBulkPrint")->click();
        QCOMPARE(fileDialogs(helper), QStringList{codes});
    }

    // The template's save dialog keeps its file name, in the folder the last
    // template went to, apart from where the CSVs are read.
    void templateDialogOpensWhereTheLastTemplateWent()
    {
        openWindow();
        const QString templates = makeDir(QStringLiteral("window/templates"));
        ModalDialogHelper helper;
        chooseMode(w, ModeTab::Ground, ModeChoice::Csv);
        QString shownName;
        helper.enqueue([&shownName, templates](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            if (auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                shownName = nameEdit->text();
                nameEdit->setText(templates + QStringLiteral("/ground-template.csv"));
            }
            QMetaObject::invokeMethod(dialog, "accept");
        });
        field<QCommandLinkButton>(w, "cLinkButDownTemplateCSV")->click();
        QCOMPARE(shownName, QStringLiteral("template.csv"));
        QVERIFY(QFile::exists(templates + QStringLiteral("/ground-template.csv")));
        helper.cancel();
        field<QCommandLinkButton>(w, "cLinkButDownTemplateCSV")->click();
        helper.cancel();
        field<QPushButton>(w, "pushButtonBulkPrint")->click();

        QStringList dirs;
        for (const ModalDialogHelper::Seen &s : helper.seen)
            if (s.className == QLatin1String("QFileDialog"))
                dirs << s.directory;
        QCOMPARE(dirs, (QStringList{QDir::homePath(), templates, QDir::homePath()}));
    }
};

QIRA_TEST_MAIN(TestRecentDirectory)
#include "tst_recentdirectory.moc"
