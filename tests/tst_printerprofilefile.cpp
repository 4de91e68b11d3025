// SPDX-License-Identifier: Apache-2.0
// Printer profiles on disk: read back as written, damaged ones refused, a
// stored profile replaced only by its own update.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/output/printerprofilefile.h"

namespace {

PrinterProfile sample(const QString &name = QStringLiteral("Office laser"))
{
    PrinterProfile p;
    p.name = name;
    p.scaleX = 0.996;
    p.scaleY = 1.0021;
    p.measured = QStringLiteral("2026-12-21T10:15:00+01:00");
    p.source = QStringLiteral("scan-1.png");
    return p;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPrinterProfileFile : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void writtenProfilesReadBack()
    {
        const QString path = tmp.filePath(QStringLiteral("office.json"));
        QString error;
        QVERIFY2(PrinterProfileFile::write(path, sample(), &error), qPrintable(error));
        const QByteArray text = readFile(path);
        // The fields in the order people read them.
        QVERIFY(text.indexOf("\"name\"") < text.indexOf("\"scale_x\""));
        QVERIFY(text.indexOf("\"scale_y\"") < text.indexOf("\"measured\""));
        PrinterProfile back;
        QVERIFY2(PrinterProfileFile::read(path, &back, &error), qPrintable(error));
        QCOMPARE(back.name, sample().name);
        QCOMPARE(back.scaleX, 0.996);
        QCOMPARE(back.scaleY, 1.0021);
        QCOMPARE(back.measured, sample().measured);
        QCOMPARE(back.source, sample().source);
        QVERIFY(back.isCalibrated());
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");

        const QByteArray good = PrinterProfileFile::toJson(sample());
        QByteArray cut = good;
        cut.chop(10);
        QTest::newRow("cut short") << cut << QStringLiteral("已损坏");
        QTest::newRow("an array") << QByteArray("[1, 2]") << QStringLiteral("已损坏");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("已损坏");
        QTest::newRow("no scale_y")
            << QByteArray("{\"name\": \"a\", \"scale_x\": 1, \"measured\": \"2026-01-01T00:00:00\", "
                          "\"source\": \"s.png\"}")
            << QStringLiteral("缺少字段 scale_y");
        QTest::newRow("no source")
            << QByteArray("{\"name\": \"a\", \"scale_x\": 1, \"scale_y\": 1, "
                          "\"measured\": \"2026-01-01T00:00:00\"}")
            << QStringLiteral("缺少字段 source");
        QTest::newRow("scale as text")
            << QByteArray("{\"name\": \"a\", \"scale_x\": \"0.99\", \"scale_y\": 1, "
                          "\"measured\": \"2026-01-01T00:00:00\", \"source\": \"s.png\"}")
            << QStringLiteral("字段 scale_x 无效");
        QTest::newRow("empty name")
            << QByteArray("{\"name\": \" \", \"scale_x\": 1, \"scale_y\": 1, "
                          "\"measured\": \"2026-01-01T00:00:00\", \"source\": \"s.png\"}")
            << QStringLiteral("字段 name 无效");
        QTest::newRow("no date")
            << QByteArray("{\"name\": \"a\", \"scale_x\": 1, \"scale_y\": 1, "
                          "\"measured\": \"yesterday\", \"source\": \"s.png\"}")
            << QStringLiteral("字段 measured 无效");
        QTest::newRow("scale_x 0.5")
            << QByteArray("{\"name\": \"a\", \"scale_x\": 0.5, \"scale_y\": 1, "
                          "\"measured\": \"2026-01-01T00:00:00\", \"source\": \"s.png\"}")
            << QStringLiteral("scale_x = 0.5 不合理");
        QTest::newRow("scale_y 1.25")
            << QByteArray("{\"name\": \"a\", \"scale_x\": 1, \"scale_y\": 1.25, "
                          "\"measured\": \"2026-01-01T00:00:00\", \"source\": \"s.png\"}")
            << QStringLiteral("scale_y = 1.25 不合理");
        QTest::newRow("scale 0") << QByteArray("{\"name\": \"a\", \"scale_x\": 0, \"scale_y\": 1, "
                                               "\"measured\": \"2026-01-01T00:00:00\", \"source\": \"\"}")
                                 << QStringLiteral("不合理");
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        const QString path = tmp.filePath(QStringLiteral("bad.json"));
        QVERIFY(writeFile(path, json));
        PrinterProfile p = sample(QStringLiteral("untouched"));
        QString error;
        QVERIFY(!PrinterProfileFile::read(path, &p, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(p.name, QStringLiteral("untouched"));
    }

    void onlyTheSameProfileIsReplaced()
    {
        const QString path = tmp.filePath(QStringLiteral("replace.json"));
        QString error;
        QVERIFY(PrinterProfileFile::write(path, sample(), &error));
        // A new measurement of the same printer updates it.
        PrinterProfile again = sample();
        again.scaleX = 1.01;
        QVERIFY2(PrinterProfileFile::write(path, again, &error), qPrintable(error));
        PrinterProfile back;
        QVERIFY(PrinterProfileFile::read(path, &back, &error));
        QCOMPARE(back.scaleX, 1.01);
        // Another printer's profile, or a file that is none, stays as it is.
        const QByteArray before = readFile(path);
        QVERIFY(!PrinterProfileFile::write(path, sample(QStringLiteral("Other")), &error));
        QVERIFY2(error.contains(QStringLiteral("未覆盖")), qPrintable(error));
        QCOMPARE(readFile(path), before);
        const QString notes = tmp.filePath(QStringLiteral("notes.json"));
        QVERIFY(writeFile(notes, "my notes"));
        QVERIFY(!PrinterProfileFile::write(notes, sample(), &error));
        QCOMPARE(readFile(notes), QByteArray("my notes"));
        // Nor is an absurd profile written.
        PrinterProfile absurd = sample(QStringLiteral("Absurd"));
        absurd.scaleY = 1.5;
        QVERIFY(!PrinterProfileFile::write(tmp.filePath(QStringLiteral("absurd.json")), absurd, &error));
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("absurd.json"))));
    }

    void storedProfilesAreListedByName()
    {
        QTemporaryDir dir;
        const QString printers = dir.filePath(QStringLiteral("printers"));
        QString error;
        for (const QString &name : {QStringLiteral("Zebra"), QStringLiteral("alpha: A4/tray 2")})
            QVERIFY2(PrinterProfileFile::write(PrinterProfileFile::fileFor(printers, name), sample(name), &error),
                     qPrintable(error));
        QVERIFY(writeFile(printers + QStringLiteral("/broken.json"), "{"));
        QStringList skipped;
        const QVector<PrinterProfileFile::Stored> list = PrinterProfileFile::stored(printers, &skipped);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).profile.name, QStringLiteral("alpha: A4/tray 2"));
        QCOMPARE(list.at(1).profile.name, QStringLiteral("Zebra"));
        QCOMPARE(QFileInfo(list.at(0).file).dir().absolutePath(), QDir(printers).absolutePath());
        QCOMPARE(skipped.size(), 1);
        QVERIFY(skipped.at(0).contains(QStringLiteral("broken.json")));
        QVERIFY(PrinterProfileFile::directory().endsWith(QStringLiteral("/printers")));
    }
};

QIRA_TEST_MAIN(TestPrinterProfileFile)
#include "tst_printerprofilefile.moc"
