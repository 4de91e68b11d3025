// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"

#include "core/output/fileclaims.h"
#include "core/output/outputnames.h"
#include "core/output/stagingarea.h"

#include <cerrno>
#include <cstring>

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
        FileClaims claims(tmp.path() + "/sub");
        QString path, error;
        QVERIFY2(claims.write("x", OutputNames::pngPattern, OutputNames::stem("../x", "S"), &path, &error),
                 qPrintable(error));
        QCOMPARE(QDir::cleanPath(QFileInfo(path).absolutePath()), QDir::cleanPath(tmp.path() + "/sub"));
        QCOMPARE(QFileInfo(path).fileName(), QString(".._x-S.png"));
    }

    // What already lies in the directory (a regular file, a symbolic link to
    // one, a dangling link, a directory, by name), which stems are written in
    // this order, and which names they get. Nothing there is ever replaced.
    void takenNamesGetTheNextFreeSuffix_data()
    {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QStringList>("stems");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("free") << QStringList() << QStringList{"A-S"} << QStringList{"A-S.png"};
        QTest::newRow("earlier in the same save")
            << QStringList() << QStringList{"A-S", "A-S", "A-S", "B-S"}
            << QStringList{"A-S.png", "A-S-2.png", "A-S-3.png", "B-S.png"};
        QTest::newRow("regular files")
            << QStringList{"file:A-S.png", "file:A-S-2.png"} << QStringList{"A-S", "A-S"}
            << QStringList{"A-S-3.png", "A-S-4.png"};
        QTest::newRow("gap on disk is used once, then the search goes on")
            << QStringList{"file:A-S.png", "file:A-S-3.png"} << QStringList{"A-S", "A-S", "A-S"}
            << QStringList{"A-S-2.png", "A-S-4.png", "A-S-5.png"};
        QTest::newRow("symbolic link to a file")
            << QStringList{"link:A-S.png"} << QStringList{"A-S"} << QStringList{"A-S-2.png"};
        QTest::newRow("dangling symbolic link")
            << QStringList{"dangling:A-S.png"} << QStringList{"A-S"} << QStringList{"A-S-2.png"};
        QTest::newRow("directory")
            << QStringList{"dir:A-S.png"} << QStringList{"A-S"} << QStringList{"A-S-2.png"};
        QTest::newRow("other suffix does not count")
            << QStringList{"file:A-S.svg"} << QStringList{"A-S"} << QStringList{"A-S.png"};
    }
    void takenNamesGetTheNextFreeSuffix()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QStringList, stems);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        touch(tmp.filePath("target"));
        for (const QString &entry : onDisk) {
            const QString kind = entry.section(':', 0, 0);
            const QString path = tmp.filePath(entry.section(':', 1));
            if (kind == "file")
                touch(path);
            else if (kind == "link")
                QVERIFY(QFile::link(tmp.filePath("target"), path));
            else if (kind == "dangling")
                QVERIFY(QFile::link(tmp.filePath("nowhere/x.png"), path));
            else
                QVERIFY(QDir(tmp.path()).mkdir(entry.section(':', 1)));
        }

        FileClaims claims(tmp.path());
        for (int i = 0; i < stems.size(); ++i) {
            QString path, error;
            QVERIFY2(claims.write("new" + QByteArray::number(i), OutputNames::pngPattern, stems.at(i),
                                  &path, &error),
                     qPrintable(error));
            QCOMPARE(path, tmp.path() + "//" + expected.at(i));
            QCOMPARE(contentOf(path), "new" + QByteArray::number(i));
        }
        QCOMPARE(contentOf(tmp.filePath("target")), QByteArray("old"));
        for (const QString &entry : onDisk) {
            const QFileInfo info(tmp.filePath(entry.section(':', 1)));
            QVERIFY(info.isSymLink() || info.isDir() || contentOf(info.filePath()) == "old");
        }
        // Nothing staged is left over.
        QVERIFY(QDir(tmp.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // A name promised to a writer of this program is not handed out again;
    // taken by another program before the file is complete, the file takes
    // the next free one.
    void promisedNamesAreKeptApart()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        FileClaims claims(tmp.path());
        const QString first = claims.reserve(OutputNames::pngPattern, "A");
        const QString second = claims.reserve(OutputNames::pngPattern, "A");
        QCOMPARE(first, tmp.path() + "//A.png");
        QCOMPARE(second, tmp.path() + "//A-2.png");
        touch(first);   // someone else's
        QString path, error;
        QVERIFY2(claims.write("one", first, OutputNames::pngPattern, "A", &path, &error), qPrintable(error));
        QCOMPARE(path, tmp.path() + "//A-3.png");
        QVERIFY(claims.write("two", second, OutputNames::pngPattern, "A", &path, &error));
        QCOMPARE(path, second);
        QCOMPARE(contentOf(first), QByteArray("old"));
        QCOMPARE(contentOf(second), QByteArray("two"));
        QCOMPARE(claims.reserve(OutputNames::pngPattern, "A"), tmp.path() + "//A-4.png");
    }

    void pdfNameIsSuffixedToo()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        touch(tmp.filePath("m_S.pdf"));
        FileClaims claims(tmp.path());
        QString path, error;
        QVERIFY(claims.write("pdf", OutputNames::pdfPattern, "S", &path, &error));
        QCOMPARE(path, tmp.path() + "//m_S-2.pdf");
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
        // Refused with the system's reason, not an empty one.
        FileClaims claims(tmp.filePath("file/sub"));
        QVERIFY(!claims.isValid());
        QVERIFY2(claims.error().contains(QString::fromLocal8Bit(strerror(ENOTDIR))), qPrintable(claims.error()));
        QString path, error;
        QVERIFY(!claims.write("x", OutputNames::pngPattern, "A", &path, &error));
        QVERIFY(!error.isEmpty());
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

    // Two writers in one directory at once (two saves, as two programs would
    // run them), each on several threads, all with the same stem: every file
    // gets a name of its own and stays whole.
    void writersAtOnceNeverShareAName()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        FileClaims first(tmp.path()), second(tmp.path());
        QList<int> jobs;
        for (int i = 0; i < 200; ++i)
            jobs.append(i);
        const std::function<QString(const int &)> writeOne = [&](const int &i) {
            QString path, error;
            FileClaims &claims = i % 2 ? first : second;
            return claims.write(QByteArray::number(i), OutputNames::pngPattern, "A", &path, &error)
                ? path + '=' + QString::number(i)
                : QString("failed:" + error);
        };
        const QStringList written = QtConcurrent::blockingMapped<QStringList>(jobs, writeOne);
        QSet<QString> paths;
        for (const QString &w : written) {
            QVERIFY2(!w.startsWith("failed:"), qPrintable(w));
            paths.insert(w.section('=', 0, 0));
            QCOMPARE(contentOf(w.section('=', 0, 0)), w.section('=', 1).toLatin1());
        }
        QCOMPARE(paths.size(), 200);
        QCOMPARE(QDir(tmp.path()).entryList({"*.png"}, QDir::Files).size(), 200);
    }
};

QIRA_TEST_MAIN(TestOutputNames)
#include "tst_outputnames.moc"
