// SPDX-License-Identifier: Apache-2.0
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

#include "modaldialoghelper.h"
#include "testmain.h"

// The helper answers every dialog other tests meet; a wrong answer there
// would make those tests pass or hang for the wrong reason.
class TestModalDialogHelper : public QObject
{
    Q_OBJECT

private slots:
    void recordsAndAnswersMessageBoxes()
    {
        QWidget parent;
        ModalDialogHelper helper;
        helper.pressMessageBoxButton(QMessageBox::No);
        const auto answer = QMessageBox::question(&parent, QStringLiteral("标题"),
                                                  QStringLiteral("正文"),
                                                  QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(helper.seen.size(), 1);
        QCOMPARE(helper.seen.first().className, QStringLiteral("QMessageBox"));
        QCOMPARE(helper.seen.first().title, QStringLiteral("标题"));
        QCOMPARE(helper.seen.first().text, QStringLiteral("正文"));
        QCOMPARE(helper.seen.first().icon, int(QMessageBox::Question));

        // Nothing queued: OK.
        QMessageBox::information(&parent, QStringLiteral("信息"), QStringLiteral("x"));
        QCOMPARE(helper.seen.size(), 2);
    }

    void choosesFiles()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("codes.csv"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QWidget parent;
        ModalDialogHelper helper;
        helper.chooseFile(existing);
        QCOMPARE(QFileDialog::getOpenFileName(&parent, QStringLiteral("Open"), dir.path(),
                                              QStringLiteral("File (*.csv)")),
                 existing);

        // Opened elsewhere, so the folder each dialog showed tells them apart.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString sub = dir.filePath(QStringLiteral("sub"));
        const QString fresh = dir.filePath(QStringLiteral("new.csv"));
        helper.chooseFile(fresh);
        QCOMPARE(QFileDialog::getSaveFileName(&parent, QStringLiteral("Save"), sub,
                                              QStringLiteral("File (*.csv)")),
                 fresh);
        QCOMPARE(helper.seen.size(), 2);
        QCOMPARE(helper.seen.first().className, QStringLiteral("QFileDialog"));
        QCOMPARE(helper.seen.at(0).directory, dir.path());
        QCOMPARE(helper.seen.at(1).directory, sub);
    }

    void choosesDirectoriesAndCancels()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        const QString target = dir.filePath(QStringLiteral("out"));

        QWidget parent;
        ModalDialogHelper helper;
        helper.chooseDirectory(target);
        QCOMPARE(QFileDialog::getExistingDirectory(&parent, QString(), QString(),
                                                   QFileDialog::ShowDirsOnly),
                 target);

        helper.cancel();
        QVERIFY(QFileDialog::getExistingDirectory(&parent, QString(), QString(),
                                                  QFileDialog::ShowDirsOnly).isEmpty());
        QCOMPARE(helper.pending(), 0);
    }
};

QIRA_TEST_MAIN(TestModalDialogHelper)
#include "tst_modaldialoghelper.moc"
