// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include "core/values/csvcodes.h"
#include "core/output/templatecsv.h"
#include "core/workprogress.h"

namespace {

// The data directory macro must expand to a string literal: adjacent literals are joined at
// compile time, and only the bare file name is added at run time.
QString fixture(const QString &name)
{
    return QStringLiteral(QIRA_TEST_DATA_DIR "/csv/") + name;
}

// True only if the file opened, every byte was accepted and the buffer was flushed. A failed write
// returns -1 and so never equals the size, not even for empty input.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Read as a whole; the status as a name so a failure says what happened.
QString readStatus(const QString &path, QStringList &codes, qint64 *line = nullptr)
{
    const CsvCodeReader::Result r = CsvCodeReader::read(path, codes);
    // Stored for every outcome, not just refusals, so a caller that passes a pointer gets whatever
    // line the reader reported.
    if (line)
        *line = r.line;
    switch (r.status) {
    case CsvCodeReader::Status::Read: return QStringLiteral("read");
    case CsvCodeReader::Status::CannotOpen: return QStringLiteral("cannot open");
    case CsvCodeReader::Status::ReadFailed: return QStringLiteral("read failed");
    case CsvCodeReader::Status::ControlCharacter: return QStringLiteral("control character");
    case CsvCodeReader::Status::LineTooLong: return QStringLiteral("line too long");
    case CsvCodeReader::Status::Cancelled: return QStringLiteral("cancelled");
    }
    // Reached only by a status without a case above. The null string equals none of the names, so
    // the comparing test fails.
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Column names and types in addColumn must
// match the QFETCH lines. Tests share no members: each one reads fixtures or writes into its own
// temporary directory, so they can run in any order.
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
        // Empty lines between values count as values, which keeps a value's position equal to its
        // line. The empty file below gives no value at all, rather than one empty value.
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
        QTest::newRow("UTF-16LE without BOM")
            << "utf16le_nobom.csv"
            << QStringList{QStringLiteral("码值"), "12", "A1,B2", "", " 7 "};
        QTest::newRow("UTF-16BE without BOM") << "utf16be_nobom.csv"
                                              << QStringList{"0AB0", "1000AB0"};
    }
    void reads()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, codes);
        // Seeded with an entry so that a reader replacing the list instead of appending to it
        // would fail.
        QStringList read{QStringLiteral("kept")};
        QCOMPARE(readStatus(fixture(file), read), QStringLiteral("read"));
        QCOMPARE(read, QStringList{QStringLiteral("kept")} + codes);

        // Counting sees the same values without keeping them.
        const CsvCodeReader::Result counted = CsvCodeReader::count(fixture(file));
        QCOMPARE(counted.status, CsvCodeReader::Status::Read);
        QCOMPARE(counted.values, qint64(codes.size()));
        // mid() returns the whole list when it is shorter than firstValueCount, so short files
        // must report all their values here.
        QCOMPARE(counted.firstValues, codes.mid(0, CsvCodeReader::firstValueCount));
    }

    void missingFileLeavesListAlone()
    {
        QStringList read{QStringLiteral("kept")};
        QCOMPARE(readStatus(fixture(QStringLiteral("no-such-file.csv")), read),
                 QStringLiteral("cannot open"));
        // An empty path gives the same status as a missing file. The list has now been through two
        // failed reads and must still hold only its seed.
        QCOMPARE(readStatus(QString(), read), QStringLiteral("cannot open"));
        QCOMPARE(read, QStringList{QStringLiteral("kept")});
    }

    // Characters no caption can show: the file is refused at the first line
    // holding one, and nothing is appended.
    void controlCharacterRefusedWithLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::newRow("NUL in an 8-bit file") << QByteArray("10\n\0\n20\n", 8) << qint64(2);
        QTest::newRow("NUL inside a value") << QByteArray("100\n200\n300\n400\n5\0x\n", 21) << qint64(5);
        QTest::newRow("U+0001") << QByteArray("a\x01\n") << qint64(1);
        QTest::newRow("U+001F") << QByteArray("ok\nok\n\x1f\n") << qint64(3);
        QTest::newRow("DEL") << QByteArray("\"a\x7f\"\n") << qint64(1);
        QTest::newRow("lone CR") << QByteArray("1\r2\n") << qint64(1);
        QTest::newRow("form feed after CRLF lines") << QByteArray("1\r\n2\r\n\f\r\n") << qint64(3);
        QFile utf16(fixture(QStringLiteral("utf16le_nul.csv")));
        QVERIFY(utf16.open(QIODevice::ReadOnly));
        QTest::newRow("U+0000 in UTF-16LE without BOM") << utf16.readAll() << qint64(2);
        QFile nul(fixture(QStringLiteral("nul.csv")));
        QVERIFY(nul.open(QIODevice::ReadOnly));
        QTest::newRow("NUL line fixture") << nul.readAll() << qint64(2);
        QByteArray far;
        for (int i = 0; i < 200000; ++i)
            far += "A1\n";
        // 200000 good lines of three bytes come first, so the reported number must keep counting
        // through about 600 KB of input.
        QTest::newRow("beyond the first chunk") << far + "\x02\n" << qint64(200001);
    }
    void controlCharacterRefusedWithLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.csv"));
        QVERIFY(writeFile(path, bytes));
        QStringList read{QStringLiteral("kept")};
        qint64 at = 0;
        QCOMPARE(readStatus(path, read, &at), QStringLiteral("control character"));
        QCOMPARE(at, line);
        QCOMPARE(read, QStringList{QStringLiteral("kept")});
        const CsvCodeReader::Result counted = CsvCodeReader::count(path);
        QCOMPARE(counted.status, CsvCodeReader::Status::ControlCharacter);
        QCOMPARE(counted.line, line);
    }

    // Tab lies below U+0020 like the refused characters, but it is kept inside a value.
    void tabIsAValueCharacter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(writeFile(path, "a\tb\n"));
        QStringList read;
        QCOMPARE(readStatus(path, read), QStringLiteral("read"));
        QCOMPARE(read, QStringList{QStringLiteral("a\tb")});
    }

    void byteOrderFromNuls_data()
    {
        QTest::addColumn<QByteArray>("head");
        // The expected result as an int: 'L' or 'B' for the UTF-16 byte order, 0 when the bytes
        // are not taken for UTF-16.
        QTest::addColumn<int>("order");
        QTest::newRow("ASCII") << QByteArray("12\n34\n") << 0;
        QTest::newRow("UTF-8 Chinese") << QString("码值\n").toUtf8() << 0;
        // NUL is written as \000 because an octal escape takes up to three digits, and a shorter
        // one would swallow the digit after it. The bytes are 31 00 32 00 0A 00: NULs at odd
        // offsets mean little endian, while the next row has them at even offsets.
        QTest::newRow("LE") << QByteArray("1\0002\000\n\000", 6) << int('L');
        QTest::newRow("BE") << QByteArray("\0001\0002\000\n", 6) << int('B');
        // The literal is split because a hex escape has no length limit and \x50 would otherwise
        // absorb the "1". The first two characters contain no NUL, so the order must come from the
        // "1" and the line feed.
        QTest::newRow("LE, CJK with ASCII") << QByteArray("\x01\x78\x3c\x50" "1\0\n\0", 8)
                                            << int('L');
        QTest::newRow("NULs on both sides") << QByteArray("1\0\0002", 4) << 0;
        // 00 0A would also be a big-endian line feed, but a NUL next to a line end is not enough
        // evidence. The next row checks the same for 0A 00.
        QTest::newRow("one NUL line, 8-bit") << QByteArray("\0\n", 2) << 0;
        QTest::newRow("NUL beside a line end only") << QByteArray("12\n\0", 4) << 0;
        QByteArray rare("ABCDEFGHIJKLMNOPQRSTUVWXYZ\0A\n\n");
        QTest::newRow("a stray NUL in 8-bit text") << rare << 0;
    }
    void byteOrderFromNuls()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, order);
        QCOMPARE(int(CsvCodeReader::utf16ByteOrder(head, head.size())), order);
    }

    // The four bytes alone look little endian, but the size passed is 5, and UTF-16 text takes two
    // bytes per unit, so an odd size rules it out.
    void oddSizedFileIsNotUtf16()
    {
        QCOMPARE(int(CsvCodeReader::utf16ByteOrder(QByteArray("1\0002\000", 4), 5)), 0);
    }

    void tooLongLineRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.csv"));
        QVERIFY(writeFile(path, "1\n" + QByteArray(CsvCodeReader::maxValueLength, '7') + "\n"
                                    + QByteArray(CsvCodeReader::maxValueLength + 1, '7')));
        QStringList read;
        qint64 line = 0;
        QCOMPARE(readStatus(path, read, &line), QStringLiteral("line too long"));
        QCOMPARE(line, qint64(3));
    }

    // A file read in chunks: values across chunk borders, the limit, and a
    // cancel that stops the read with nothing appended.
    void largeFileInChunks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.csv"));
        QByteArray bytes;
        const int count = 300000;   // about 2.3 MB, three chunks
        for (int i = 0; i < count; ++i)
            bytes += "\"" + QByteArray::number(i) + "\"\r\n";
        // Guards the test itself: if chunkBytes grew, the file might no longer cross two chunk
        // borders and the checks below would prove less.
        QVERIFY(bytes.size() > 2 * CsvCodeReader::chunkBytes);
        QVERIFY(writeFile(path, bytes));

        WorkProgress progress;
        const CsvCodeReader::Result counted = CsvCodeReader::count(path, &progress);
        QCOMPARE(counted.values, qint64(count));
        // Progress is counted in whole units of 1024 bytes, rounded down: 2888890 bytes give 2821.
        QCOMPARE(qint64(progress.done.load()), qint64(bytes.size() / 1024));

        QStringList read;
        QCOMPARE(CsvCodeReader::read(path, read).values, qint64(count));
        QCOMPARE(read.size(), count);
        // A value torn or lost at a chunk border would shift all later ones, so a sample is
        // enough. The steps end at 299100, which is why the last value is checked separately.
        for (int i = 0; i < count; i += 997)
            QCOMPARE(read.at(i), QString::number(i));
        QCOMPARE(read.last(), QString::number(count - 1));

        QStringList limited;
        // With a limit, the result counts the values delivered, not those in the file.
        QCOMPARE(CsvCodeReader::read(path, limited, 10).values, qint64(10));
        QCOMPARE(limited.size(), 10);

        WorkProgress cancelled;
        // Cancelled before the read starts, so the outcome does not depend on timing.
        cancelled.cancel();
        QStringList none;
        QCOMPARE(CsvCodeReader::read(path, none, count, &cancelled).status,
                 CsvCodeReader::Status::Cancelled);
        QVERIFY(none.isEmpty());
    }

    void templateRoundTrip_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ground") << groundTemplateCodes();
        QTest::newRow("rack") << rackTemplateCodes();
        // The last code is empty and must still get its own line, or the list would come back one
        // short.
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
        // The file must start with the UTF-8 byte order mark, and every code, the last included,
        // ends in CRLF: three codes give three line ends.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.count("\r\n"), codes.size());

        QStringList read;
        QCOMPARE(readStatus(path, read), QStringLiteral("read"));
        QCOMPARE(read, codes);
    }

    void templateExamples()
    {
        QCOMPARE(groundTemplateCodes().first(), QStringLiteral("0AB0"));
        QVERIFY(groundTemplateCodes().contains(QStringLiteral("1000AB0")));
        // The parentheses keep the preprocessor from splitting the macro argument at the comma
        // inside the braces.
        QCOMPARE(rackTemplateCodes().mid(0, 2), (QStringList{"100", "101"}));
    }

    // The reader drops quotes and ends a value at a line feed, so neither code would come back as
    // written. The writer must return false and leave no file behind; it also fails when the
    // parent directory does not exist.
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
