#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include "csvcodes.h"
#include "templatecsv.h"

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(QIRA_TEST_DATA_DIR "/csv/") + name;
}

} // namespace

class TestCsvCodes : public QObject
{
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("quotes go, the comma stays")
            << "quotes.csv" << QStringList{"A1,B2", "abc"};
        QTest::newRow("no split at commas") << "commas.csv" << QStringList{"1,2,3", "0AB0,1000AB0"};
        QTest::newRow("blanks kept") << "blanks.csv" << QStringList{"  12 ", "\t34", "5 6"};
        QTest::newRow("empty lines kept") << "emptylines.csv" << QStringList{"1", "", "2", "", "3"};
        QTest::newRow("CRLF") << "crlf.csv" << QStringList{"1", "2", "", "3"};
        QTest::newRow("UTF-8 BOM") << "utf8bom.csv"
                                   << QStringList{QStringLiteral("地码1"), QStringLiteral("库位A")};
        QTest::newRow("UTF-16LE BOM, CRLF") << "utf16lebom.csv"
                                            << QStringList{QStringLiteral("码值"), "12"};
        QTest::newRow("header line is a value") << "header.csv"
                                                << QStringList{"code", "0AB0", "1000AB0"};
        QTest::newRow("no trailing newline") << "notrailingnewline.csv" << QStringList{"1", "2"};
        QTest::newRow("empty file") << "empty.csv" << QStringList{};
    }
    void reads()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, codes);
        QStringList read{QStringLiteral("kept")};
        QVERIFY(readCsvCodeValues(fixture(file), read));
        QCOMPARE(read, QStringList{QStringLiteral("kept")} + codes);
    }

    void missingFileLeavesListAlone()
    {
        QStringList read{QStringLiteral("kept")};
        QVERIFY(!readCsvCodeValues(fixture(QStringLiteral("no-such-file.csv")), read));
        QVERIFY(!readCsvCodeValues(QString(), read));
        QCOMPARE(read, QStringList{QStringLiteral("kept")});
    }

    void templateRoundTrip_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ground") << groundTemplateCodes();
        QTest::newRow("rack") << rackTemplateCodes();
        QTest::newRow("non-ASCII, blanks, commas")
            << QStringList{QStringLiteral("库位 7"), QStringLiteral(" a,b "), QString()};
    }
    void templateRoundTrip()
    {
        QFETCH(QStringList, codes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("template.csv"));
        QVERIFY(writeTemplateCsv(path, codes));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.count("\r\n"), codes.size());

        QStringList read;
        QVERIFY(readCsvCodeValues(path, read));
        QCOMPARE(read, codes);
    }

    void templateExamples()
    {
        QCOMPARE(groundTemplateCodes().first(), QStringLiteral("0AB0"));
        QVERIFY(groundTemplateCodes().contains(QStringLiteral("1000AB0")));
        QCOMPARE(rackTemplateCodes().mid(0, 2), (QStringList{"100", "101"}));
    }

    void templateRefusesWhatCannotReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(!writeTemplateCsv(path, {QStringLiteral("a\"b")}));
        QVERIFY(!writeTemplateCsv(path, {QStringLiteral("a\nb")}));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!writeTemplateCsv(dir.filePath(QStringLiteral("missing/dir/t.csv")), {"1"}));
    }
};

QIRA_TEST_MAIN(TestCsvCodes)
#include "tst_csvcodes.moc"
