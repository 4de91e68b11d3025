#include "testmain.h"

#include "outputnames.h"
#include "stagingarea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <functional>

namespace {

void touch(const QString &path, const QByteArray &content = "old")
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestOutputNames : public QObject
{
    Q_OBJECT

private slots:
    void stampIsLocalTimeWithoutSeparatorsInTheTime_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("afternoon") << QDateTime(QDate(2021, 3, 5), QTime(14, 32, 10)) << "2021-03-05-143210";
        QTest::newRow("midnight, 24-hour clock") << QDateTime(QDate(2021, 12, 31), QTime(0, 0, 0)) << "2021-12-31-000000";
        QTest::newRow("late evening") << QDateTime(QDate(1999, 1, 9), QTime(23, 5, 9)) << "1999-01-09-230509";
    }
    void stampIsLocalTimeWithoutSeparatorsInTheTime()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, stamp);
        QCOMPARE(OutputNames::stamp(when), stamp);
    }

    void pathsKeepTheDoubleSlash_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("png");
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("pdf");
        const QString stamp = QStringLiteral("2021-03-05-143210");
        QTest::newRow("plain")
            << "/data/codes" << "ABC"
            << "/data/codes//ABC-" + stamp + ".png"
            << "/data/codes//ABC-" + stamp + ".svg"
            << "/data/codes//m_" + stamp + ".pdf";
        QTest::newRow("renderer name")
            << "/tmp" << "D1000AB20-W504-L504"
            << "/tmp//D1000AB20-W504-L504-" + stamp + ".png"
            << "/tmp//D1000AB20-W504-L504-" + stamp + ".svg"
            << "/tmp//m_" + stamp + ".pdf";
        // Filled in one pass: a '%2' in the directory must not receive the stem.
        QTest::newRow("percent signs")
            << "/tmp/a%2b" << "X%1Y"
            << "/tmp/a%2b//X%1Y-" + stamp + ".png"
            << "/tmp/a%2b//X%1Y-" + stamp + ".svg"
            << "/tmp/a%2b//m_" + stamp + ".pdf";
    }
    void pathsKeepTheDoubleSlash()
    {
        QFETCH(QString, dir);
        QFETCH(QString, name);
        const QString stamp = QStringLiteral("2021-03-05-143210");
        const QString stem = OutputNames::stem(name, stamp);
        QFETCH(QString, png);
        QFETCH(QString, svg);
        QFETCH(QString, pdf);
        QCOMPARE(OutputNames::pngPath(dir, stem), png);
        QCOMPARE(OutputNames::svgPath(dir, stem), svg);
        QCOMPARE(OutputNames::pdfPath(dir, stamp), pdf);
    }

    void unsafeCharactersBecomeUnderscores_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("slash leaves the directory") << "D../../etc/x" << "D.._.._etc_x";
        QTest::newRow("backslash and drive") << "C:\\x" << "C__x";
        QTest::newRow("wildcards and quotes") << "a*b?c\"d" << "a_b_c_d";
        QTest::newRow("redirections and pipe") << "<a>|b" << "_a__b";
        QTest::newRow("control characters") << QString("a\tb\nc") + QChar(0x7f) + QChar(0x1b) << "a_b_c__";
        QTest::newRow("kept as they are") << "D1000AB20-W504-L504 中文_%.#" << "D1000AB20-W504-L504 中文_%.#";
    }
    void unsafeCharactersBecomeUnderscores()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(OutputNames::safeFileName(name), safe);
        QCOMPARE(OutputNames::stem(name, "S"), safe + "-S");
    }

    void unsafeNameLandsInsideTheDirectory()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir(tmp.path()).mkdir("sub"));
        OutputPathReserver reserver;
        const auto claim = reserver.reserve(OutputNames::pngPattern, tmp.path() + "/sub",
                                            OutputNames::stem("../x", "S"));
        QVERIFY2(claim.ok(), qPrintable(claim.error));
        QCOMPARE(QDir::cleanPath(QFileInfo(claim.path).absolutePath()), QDir::cleanPath(tmp.path() + "/sub"));
        QCOMPARE(QFileInfo(claim.path).fileName(), QString(".._x-S.png"));
    }

    // Which files already lie in the directory, which stems are reserved in
    // this order, and which paths they get.
    void takenPathsGetANumericSuffix_data()
    {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QStringList>("stems");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("free") << QStringList() << QStringList{"A-S"} << QStringList{"A-S.png"};
        QTest::newRow("earlier in the same save")
            << QStringList() << QStringList{"A-S", "A-S", "A-S", "B-S"}
            << QStringList{"A-S.png", "A-S-2.png", "A-S-3.png", "B-S.png"};
        QTest::newRow("already on disk")
            << QStringList{"A-S.png", "A-S-2.png"} << QStringList{"A-S", "A-S"}
            << QStringList{"A-S-3.png", "A-S-4.png"};
        QTest::newRow("gap on disk is used")
            << QStringList{"A-S.png", "A-S-3.png"} << QStringList{"A-S", "A-S", "A-S"}
            << QStringList{"A-S-2.png", "A-S-4.png", "A-S-5.png"};
        QTest::newRow("other suffix does not count")
            << QStringList{"A-S.svg"} << QStringList{"A-S"} << QStringList{"A-S.png"};
    }
    void takenPathsGetANumericSuffix()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QStringList, stems);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        for (const QString &file : onDisk)
            touch(tmp.filePath(file));

        OutputPathReserver reserver;
        for (int i = 0; i < stems.size(); ++i) {
            const auto claim = reserver.reserve(OutputNames::pngPattern, tmp.path(), stems.at(i));
            QVERIFY2(claim.ok(), qPrintable(claim.error));
            QCOMPARE(claim.path, tmp.path() + "//" + expected.at(i));
            // Claimed in the reserver only: no name on disk before its file is complete.
            QVERIFY(!QFile::exists(claim.path));
        }
        for (const QString &file : onDisk)
            QCOMPARE(contentOf(tmp.filePath(file)), QByteArray("old"));
    }

    void pdfNameIsSuffixedToo()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        touch(tmp.filePath("m_S.pdf"));
        OutputPathReserver reserver;
        QCOMPARE(reserver.reserve(OutputNames::pdfPattern, tmp.path(), "S").path,
                 tmp.path() + "//m_S-2.pdf");
        QCOMPARE(contentOf(tmp.filePath("m_S.pdf")), QByteArray("old"));
    }

    void unwritableDirectoryTakesNoStagedFiles()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // A regular file where the directory should be: no write gets through,
        // whatever the permissions of the user running the test.
        touch(tmp.filePath("file"));
        const StagingArea area(tmp.filePath("file/sub"));
        QVERIFY(!area.isValid());
    }

    void leftoversOfSessionsThatAreGoneAreRemoved()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // A session whose lock is gone, one still held, and files not ours.
        const QStringList gone{"qira-save-0000abcd-Ab12Cd.tmp", "qira-save-0000abcd-xY34zW.tmp"};
        const QStringList notOurs{"qira-save-0000abcd.tmp", "qira-save-0000abcd-1.tmp",
                                  "A-S.png", "x.tmp", "qira-save-zzzzzzzz-Ab12Cd.tmp"};
        for (const QString &name : gone + notOurs)
            touch(tmp.filePath(name));
        QLockFile live(tmp.filePath("qira-save-1234abcd.lock"));
        QVERIFY(live.tryLock(0));
        touch(tmp.filePath("qira-save-1234abcd-Qw12Er.tmp"));

        QCOMPARE(StagingArea::removeLeftovers(tmp.path()), 2);
        QStringList expected = notOurs + QStringList{"qira-save-1234abcd.lock", "qira-save-1234abcd-Qw12Er.tmp"};
        expected.sort();
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

        // A new session cleans up the same way and leaves nothing of its own.
        live.unlock();
        { const StagingArea area(tmp.path()); QVERIFY(area.isValid()); }
        expected = notOurs;
        expected.sort();
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    void concurrentReservationsAreAllDistinct()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        OutputPathReserver reserver;
        QList<int> jobs;
        for (int i = 0; i < 200; ++i)
            jobs.append(i);
        const std::function<QString(const int &)> reserveOne = [&](const int &) {
            return reserver.reserve(OutputNames::pngPattern, tmp.path(), "A").path;
        };
        const QStringList paths = QtConcurrent::blockingMapped<QStringList>(jobs, reserveOne);
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 200);
        QVERIFY(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    }
};

QIRA_TEST_MAIN(TestOutputNames)
#include "tst_outputnames.moc"
