// SPDX-License-Identifier: Apache-2.0
// Where the window looks for its English translation: beside the program
// first, then (not on Windows) in the installed data directory reached from
// the program's directory, so an install tree that is moved still finds it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testmain.h"
#include "core/i18n/translationlocation.h"

namespace {

enum Place { Beside = 1, Installed = 2 };

const char besidePath[] = "bin/translator/en_tr.qm";
// The usual GNU layout: <prefix>/bin and <prefix>/share.
const char installedPath[] = "share/qira-dmcode/translator/en_tr.qm";

bool placeFile(const QDir &root, const QString &relative)
{
    const QString path = root.filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("qm") == 2;
}

} // namespace

class TestTranslationLocation : public QObject
{
    Q_OBJECT

private slots:
    void firstPlaceThatHoldsTheFile_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<QString>("expected");
        const QString installed =
#ifdef Q_OS_WIN
            QString();   // Windows keeps the translation beside the program only.
#else
            QLatin1String(installedPath);
#endif
        QTest::newRow("neither") << 0 << QString();
        QTest::newRow("beside the program") << int(Beside) << QString::fromLatin1(besidePath);
        QTest::newRow("installed data directory") << int(Installed) << installed;
        QTest::newRow("both: beside wins") << int(Beside | Installed)
                                           << QString::fromLatin1(besidePath);
    }

    void firstPlaceThatHoldsTheFile()
    {
        QFETCH(int, present);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(QStringLiteral("bin")));
        if (present & Beside)
            QVERIFY(placeFile(root, QLatin1String(besidePath)));
        if (present & Installed)
            QVERIFY(placeFile(root, QLatin1String(installedPath)));

        const QString found = TranslationLocation::find(root.filePath(QStringLiteral("bin")));
        QCOMPARE(found, expected.isEmpty() ? QString() : root.filePath(expected));
    }

    // A directory of that name is not the file.
    void directoryIsNotTheFile()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(QLatin1String(besidePath)));
        QCOMPARE(TranslationLocation::find(root.filePath(QStringLiteral("bin"))), QString());
    }

    void placesInOrder()
    {
        const QStringList places = TranslationLocation::candidates(QStringLiteral("/opt/q/bin"));
        QVERIFY(!places.isEmpty());
        QCOMPARE(places.first(), QStringLiteral("/opt/q/bin/translator/en_tr.qm"));
#ifndef Q_OS_WIN
        QCOMPARE(places, QStringList({QStringLiteral("/opt/q/bin/translator/en_tr.qm"),
                                      QStringLiteral("/opt/q/share/qira-dmcode/translator/en_tr.qm")}));
#else
        QCOMPARE(places.size(), 1);
#endif
    }
};

QIRA_TEST_MAIN(TestTranslationLocation)
#include "tst_translationlocation.moc"
