// SPDX-License-Identifier: Apache-2.0
// The set a print is checked against: read back from the site map the save
// writes (CSV or JSON, also as a spreadsheet program saves it again), from a
// file of values with one style, or taken from the window's placements; a
// file that cannot be one is refused with the line or entry that is wrong.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include "core/symbol/capacity.h"
#include "core/style/codeparam.h"
#include "core/verify/expectedset.h"
#include "core/values/placement.h"
#include "core/verify/sitemaprows.h"
#include "core/output/sitemaptable.h"

namespace {

// value|symbol size number|module size|sheet|cell, one per marker.
QStringList described(const ExpectedSet &set)
{
    // Flattening the markers to text lets QCOMPARE on two lists name the first row that differs.
    // The printed module and the set ids are not part of it and have tests of their own.
    QStringList rows;
    for (const ExpectedMarker &m : set.markers())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(m.value)
                    .arg(m.encodeFormat)
                    .arg(m.moduleSize)
                    .arg(m.sheet)
                    .arg(m.cell);
    return rows;
}

// An empty optional means that the placement does not record the figure, which is different from
// recording zero. Sheet and cell are left out by default.
MarkerPlacement placed(const QString &value, const QString &size, std::optional<int> module,
                       std::optional<int> sheet = {}, std::optional<int> cell = {})
{
    MarkerPlacement p = Placement::fromValue(value, PlacementMode::GroundCsv);
    p.symbolSize = size;
    p.moduleSizeMm = module;
    p.sheet = sheet;
    p.cell = cell;
    return p;
}

// A set as a save records it: values that need quoting, every kind of size.
MarkerPlacements savedSet()
{
    // The values cover a comma, quotes, a line break inside a value and text outside ASCII. The
    // sizes cover squares, rectangles and size 27 in the text the program writes for it. The last
    // marker has no sheet or cell.
    return {placed(QStringLiteral("1000AB2000"), QStringLiteral("14x14"), 21, 1, 1),
            placed(QStringLiteral("A,1"), QStringLiteral("8x18"), 40, 1, 2),
            placed(QStringLiteral("say \"hi\""), Placement::symbolSizeText(27), 21, 1, 3),
            placed(QStringLiteral("two\r\nlines"), QStringLiteral("144x144"), 1000, 2, 12),
            placed(QString::fromUtf8("地码 7"), QStringLiteral("16x48"), 5)};
}

// What savedSet() must read back as, in the same order, so a change to one needs the same change
// in the other. 14x14 is size number 2, 8x18 is 24, 144x144 is 23 and 16x48 is 29. The sheet and
// cell that were not recorded read as 0.
const QStringList savedRows = {
    QStringLiteral("1000AB2000|2|21|1|1"), QStringLiteral("A,1|24|40|1|2"),
    QStringLiteral("say \"hi\"|27|21|1|3"), QStringLiteral("two\r\nlines|23|1000|2|12"),
    QString::fromUtf8("地码 7|29|5|0|0")};

} // namespace

class TestExpectedSet : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Numbers the files, set1.txt, set2.txt and so on, so no test reads what another one wrote.
    int written = 0;

    // CSV and JSON both get the ending .txt, so the reader has to tell them apart by their
    // content. A failed write returns an empty path.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("set%1.txt").arg(++written));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // A set the failed reads must leave alone.
    static ExpectedSet untouched() { return ExpectedSet({{QStringLiteral("kept"), 3, 9, 0, 0}}); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void mapFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");

        // CSV and JSON of the same placements must give the same rows, so neither format may lose
        // something the other keeps.
        QTest::newRow("csv as saved") << SiteMapTable::csv(savedSet()) << savedRows;
        QTest::newRow("json as saved") << SiteMapTable::json(savedSet()) << savedRows;
        // Has neither a sheet nor a cell column: both then read as 0. 10x10 is size number 0, so a
        // 0 in the second place is a real size.
        QTest::newRow("older map: module_size")
            << QByteArray("value,symbol_size,module_size\r\nA,10x10,7\r\n")
            << QStringList{QStringLiteral("A|0|7|0|0")};
        QTest::newRow("older json map: module_size")
            << QByteArray("[{\"value\": \"A\", \"symbol_size\": \"10x10\", \"module_size\": 9}]")
            << QStringList{QStringLiteral("A|0|9|0|0")};
        // Columns are found by their header, in any order and whatever the case ("Value"), and an
        // unknown one is ignored. X1 has 16x16, size 3, and cell 3, but no sheet. X2 has an empty
        // cell field, which reads as 0 like a missing column.
        QTest::newRow("csv re-saved: LF, no BOM, other columns")
            << QByteArray("cell,Value,extra,module_size,symbol_size\n3,X1,foo,21,16x16\n,X2,,30,"
                          "DmtxSymbol12x12\n")
            << QStringList{QStringLiteral("X1|3|21|0|3"), QStringLiteral("X2|1|30|0|0")};
        // Blank lines make no marker, and the last row counts even without a line end.
        QTest::newRow("csv, blank lines and no final line end")
            << QByteArray("value,symbol_size,module_size\r\n\r\nA,10x10,7\r\n\r\nB,10x10,7")
            << QStringList{QStringLiteral("A|0|7|0|0"), QStringLiteral("B|0|7|0|0")};
        const QString rack = QString::fromUtf8("value,symbol_size,module_size\r\n货架 1,8x32,12\r\n");
        // The codec puts a byte order mark in front, from which the encoding can be recognised.
        // 8x32 is size number 25.
        QTest::newRow("csv in UTF-16") << QTextCodec::codecForName("UTF-16")->fromUnicode(rack)
                                       << QStringList{QString::fromUtf8("货架 1|25|12|0|0")};
        // Blank space after the byte order mark must not hide the opening bracket. Numbers given
        // as strings are accepted, null reads like a missing field, and the value "007" keeps its
        // zeros because it is text.
        QTest::newRow("json, numbers as text, with BOM")
            << QByteArray("\xEF\xBB\xBF\n  [{\"value\": \"007\", \"symbol_size\": \"10x10\", "
                          "\"module_size\": \"12\","
                          " \"sheet\": \"2\", \"cell\": null}]")
            << QStringList{QStringLiteral("007|0|12|2|0")};
    }

    void mapFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        ExpectedSet set;
        QString error;
        QVERIFY2(ExpectedSet::fromMapFile(write(file), &set, &error), qPrintable(error));
        QCOMPARE(described(set), rows);
    }

    // Maps before the printed figures give the style's side in symbol_side_mm
    // (module_size earlier still) and state no printed module; maps since
    // give the setting in style_symbol_side_mm and the printed module. The
    // CSV, the bare JSON array and the JSON object of version 2 alike.
    void mapPrintedFigures_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<double>("printedModuleMm");

        // A printed module of 0.0 means that the map states none.
        QTest::newRow("old csv: the setting in symbol_side_mm")
            << QByteArray("value,symbol_size,symbol_side_mm\r\nA,14x14,23\r\n") << 23 << 0.0;
        QTest::newRow("old bare json array")
            << QByteArray("[{\"value\": \"A\", \"symbol_size\": \"14x14\", \"symbol_side_mm\": 23}]")
            << 23 << 0.0;
        // With style_symbol_side_mm present, symbol_side_mm is the printed side and must not be
        // taken for the setting: 23 is expected, not 22.6687. The figures belong together, as 14
        // modules of 1.6192 mm make about 22.67 mm.
        QTest::newRow("csv with printed figures")
            << QByteArray("value,symbol_size,symbol_side_mm,style_symbol_side_mm,module_mm\r\n"
                          "A,14x14,22.6687,23,1.6192\r\n")
            << 23 << 1.6192;
        // The style column alone decides which side is the setting; module_mm may be missing
        // beside it.
        QTest::newRow("csv, printed side but no module")
            << QByteArray("value,symbol_size,symbol_side_mm,style_symbol_side_mm\r\nA,14x14,22.6687,23\r\n")
            << 23 << 0.0;
        // 1 mm a side makes less than a pixel a module of 144x144: no printed figures.
        QTest::newRow("csv as saved, a style that prints no symbol")
            << SiteMapTable::csv({placed(QStringLiteral("A"), QStringLiteral("144x144"), 1)}) << 1 << 0.0;
        // The same placement goes through the CSV here and through the JSON object below, so both
        // must give 23 and 0.3598.
        const MarkerPlacements one{placed(QStringLiteral("A"), QStringLiteral("8x32"), 23)};
        QTest::newRow("csv as saved now") << SiteMapTable::csv(one) << 23 << 0.3598;
        SiteMapTable::JsonHeader header;
        header.setId = QStringLiteral("0a1b2c3d");
        header.style = CodeParam::groundDefaults();
        QTest::newRow("json version 2") << SiteMapTable::json(one, header) << 23 << 0.3598;
    }
    void mapPrintedFigures()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, moduleSize);
        QFETCH(double, printedModuleMm);
        ExpectedSet set;
        QString error;
        QVERIFY2(ExpectedSet::fromMapFile(write(file), &set, &error), qPrintable(error));
        // Checked before first() is called, which needs a list that is not empty.
        QCOMPARE(set.size(), 1);
        QCOMPARE(set.markers().first().moduleSize, moduleSize);
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0.0 nothing
        // except zero passes.
        QCOMPARE(set.markers().first().printedModuleMm, printedModuleMm);
    }

    // The set ids a map names: one for a save, several for slices joined,
    // none for a map from before there were ids.
    void mapSetIds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("ids");

        // Each of the five placements gets the same id, and one id is expected back, so repeats
        // are folded together.
        MarkerPlacements saved = savedSet();
        for (MarkerPlacement &p : saved)
            p.setId = QStringLiteral("0a1b2c3d");
        QTest::newRow("csv as saved") << SiteMapTable::csv(saved) << QStringList{"0a1b2c3d"};
        QTest::newRow("json as saved") << SiteMapTable::json(saved) << QStringList{"0a1b2c3d"};
        QTest::newRow("a map from before set ids")
            << QByteArray("\xEF\xBB\xBFvalue,mode,x_mm,y_mm,angle_deg,x_m,y_m,theta_rad,symbol_size,module_size,"
                          "read_back,png_file,svg_file,pdf_page,sheet,cell,printer\r\n"
                          "0AB0,ground_grid,0,0,0,0,0,0,14x14,23,true,,,1,1,1,\r\n")
            << QStringList();
        // Ids come back in the order they first appear. The empty field of B adds none, and
        // FFFF0000 of D is the same id as ffff0000 of A, since case does not count and the
        // lower-case form is kept.
        QTest::newRow("joined slices, an empty field")
            << QByteArray("value,symbol_size,module_size,set_id\nA,10x10,7,ffff0000\nB,10x10,7,\n"
                          "C,10x10,7,0a1b2c3d\nD,10x10,7,FFFF0000\n")
            << QStringList{"ffff0000", "0a1b2c3d"};
        // An id has eight digits. A spreadsheet takes 00000123 for a number and saves 123, so the
        // reader fills up with zeros on the left.
        QTest::newRow("leading zeros lost by a spreadsheet")
            << QByteArray("value,symbol_size,module_size,set_id\nA,10x10,7,123\n") << QStringList{"00000123"};
        // The number's decimal digits are taken as the id's text and not converted to hexadecimal:
        // 8749280 has seven digits and becomes 08749280.
        QTest::newRow("json id as a number")
            << QByteArray("[{\"value\": \"A\", \"symbol_size\": \"10x10\", \"module_size\": 7, "
                          "\"set_id\": 8749280}]")
            << QStringList{"08749280"};
    }
    void mapSetIds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, ids);
        ExpectedSet set;
        QString error;
        QVERIFY2(ExpectedSet::fromMapFile(write(file), &set, &error), qPrintable(error));
        QCOMPARE(set.setIds(), ids);
        // A list without ids is also what a set without markers would give, so this proves that
        // the markers were read.
        QVERIFY(!set.isEmpty());
    }

    void mapRefusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        // An empty list here leaves the file's path as the one thing looked for in the message.
        QTest::addColumn<QStringList>("named");   // what the reason names besides the file

        const QByteArray head = "value,symbol_size,module_size,sheet,cell\r\n";
        const QByteArray ok = "A,14x14,21,1,1\r\n";
        QTest::newRow("printed module not a number")
            << QByteArray("value,symbol_size,symbol_side_mm,style_symbol_side_mm,module_mm\r\nA,14x14,22.6687,23,x\r\n")
            << QStringList{QStringLiteral("module_mm"), QStringLiteral("2")};
        // The printed side may have decimals, but the style's side is a whole number of
        // millimetres: 22.6 passes and 22.5 is what the message must name.
        QTest::newRow("printed map, style side not whole")
            << QByteArray("value,symbol_size,symbol_side_mm,style_symbol_side_mm\r\nA,14x14,22.6,22.5\r\n")
            << QStringList{QStringLiteral("style_symbol_side_mm"), QStringLiteral("22.5")};
        QTest::newRow("json object of another format")
            << QByteArray("{\"format\": \"something else\", \"markers\": []}")
            << QStringList{QStringLiteral("markers")};
        QTest::newRow("no value column") << QByteArray("symbol_size,module_size\r\n14x14,21\r\n")
                                         << QStringList{QStringLiteral("value")};
        QTest::newRow("no symbol size column") << QByteArray("value,module_size\r\nA,21\r\n")
                                               << QStringList{QStringLiteral("symbol_size")};
        // The message must give the column's present name, although the older module_size is
        // accepted too.
        QTest::newRow("no symbol side column") << QByteArray("value,symbol_size\r\nA,14x14\r\n")
                                               << QStringList{QStringLiteral("symbol_side_mm")};
        QTest::newRow("bad symbol size")
            << head + ok + "B,15x15,21,1,2\r\n"
            << QStringList{QStringLiteral("3"), QStringLiteral("15x15")};
        QTest::newRow("no symbol size")
            << head + ok + "B,,21,1,2\r\n"
            << QStringList{QStringLiteral("3"), QStringLiteral("symbol_size")};
        QTest::newRow("module size not a number")
            << head + "B,14x14,abc,1,2\r\n"
            << QStringList{QStringLiteral("2"), QStringLiteral("abc")};
        // The file says module_size, yet the reason is expected to speak of symbol_side_mm.
        QTest::newRow("module size zero") << head + "B,14x14,0,1,2\r\n"
                                          << QStringList{QStringLiteral("symbol_side_mm")};
        QTest::newRow("module size not whole") << head + "B,14x14,2.5,1,2\r\n"
                                               << QStringList{QStringLiteral("2.5")};
        QTest::newRow("negative sheet")
            << head + "B,14x14,21,-1,2\r\n"
            << QStringList{QStringLiteral("sheet"), QStringLiteral("-1")};
        QTest::newRow("no value") << head + ok + ok + ",14x14,21,1,2\r\n"
                                  << QStringList{QStringLiteral("4"), QStringLiteral("value")};
        QTest::newRow("fields missing") << head + "A,14x14\r\n" << QStringList{QStringLiteral("2")};
        QTest::newRow("line counted through quoted line breaks")
            << head + "\"two\r\nlines\",14x14,21,1,1\r\n" + ok + "C,99,21,1,3\r\n"
            << QStringList{QStringLiteral("5"), QStringLiteral("99")};
        // The line expected is the one where the open quote starts.
        QTest::newRow("quote not closed") << head + ok + "\"B,14x14,21,1,2\r\n"
                                          << QStringList{QStringLiteral("3")};
        QTest::newRow("text after a closing quote") << head + "\"B\"x,14x14,21,1,2\r\n"
                                                    << QStringList{QStringLiteral("2")};
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // A map with columns but no markers is refused, as the empty JSON array is further down.
        QTest::newRow("header only") << head << QStringList();
        QTest::newRow("json broken") << QByteArray("[{\"value\": ") << QStringList();
        QTest::newRow("json not an array") << QByteArray("{\"value\": \"A\"}") << QStringList();
        // Left without its closing brace so that the rows below can end it or add a field first.
        const QByteArray entry = "{\"value\": \"A\", \"symbol_size\": \"14x14\", \"module_size\": 21";
        // JSON has no useful line numbers, so entries are counted, starting at 1: the 7 is entry
        // 2.
        QTest::newRow("json entry not an object")
            << "[" + entry + "}, 7]" << QStringList{QStringLiteral("2")};
        QTest::newRow("json entry without symbol size")
            << QByteArray("[{\"value\": \"A\", \"module_size\": 21}]")
            << QStringList{QStringLiteral("1"), QStringLiteral("symbol_size")};
        QTest::newRow("json bad cell")
            << "[" + entry + ", \"cell\": 0.5}]"
            << QStringList{QStringLiteral("cell"), QStringLiteral("0.5")};
        QTest::newRow("json empty") << QByteArray("[]") << QStringList();
        QTest::newRow("not a set id")
            << QByteArray("value,symbol_size,module_size,set_id\nA,10x10,7,0a1b2c3d\nB,10x10,7,xyz\n")
            << QStringList{QStringLiteral("3"), QStringLiteral("xyz"), QStringLiteral("set_id")};
    }

    void mapRefusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, named);
        const QString path = write(file);
        // Starts with a marker in it, so the last check notices a set that was cleared as well as
        // one partly filled. Several rows have a good marker ahead of the bad one, which a reader
        // storing markers as it goes would leave behind.
        ExpectedSet set = untouched();
        QString error;
        QVERIFY(!ExpectedSet::fromMapFile(path, &set, &error));
        // Messages show paths with the platform's separators, while QTemporaryDir gives forward
        // slashes, so the path is converted before it is looked for.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        for (const QString &n : named)
            QVERIFY2(error.contains(n), qPrintable(error));
        QCOMPARE(described(set), described(untouched()));
    }

    void missingMapFile()
    {
        // write() makes names like set1.txt, so this file never exists.
        const QString path = dir.filePath(QStringLiteral("none.csv"));
        ExpectedSet set = untouched();
        QString error;
        QVERIFY(!ExpectedSet::fromMapFile(path, &set, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QCOMPARE(set.size(), 1);
    }

    // Every size reads back from the text the map writes for it.
    void symbolSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        // Runs from 0 until the first number that is not known, so a size added at the end of the
        // list gets its row without a change here.
        for (int n = 0; isKnownSymbolSize(n); ++n)
            QTest::newRow(qPrintable(Placement::symbolSizeText(n)))
                << Placement::symbolSizeText(n) << n;
        QTest::newRow("12x36 by its rows and columns") << QStringLiteral("12x36") << 27;
        // Names in the style of libdmtx's symbol size constants are understood beside the plain
        // "14x14".
        QTest::newRow("the list's name") << QStringLiteral("DmtxSymbol14x14") << 2;
        QTest::newRow("blanks, capital X") << QStringLiteral(" 16X16 ") << 3;
        // Rows come before columns: 8x18 is size 24, but 18x8 is no size. -1 is the result for
        // text that names none.
        QTest::newRow("columns x rows is not it") << QStringLiteral("18x8") << -1;
        QTest::newRow("no such square") << QStringLiteral("15x15") << -1;
        // The highest number seen in these tests is 29, for 16x48; 30 must be turned down and not
        // passed on.
        QTest::newRow("no such number") << QStringLiteral("30") << -1;
        QTest::newRow("automatic") << QStringLiteral("-1") << -1;
        QTest::newRow("half a size") << QStringLiteral("14x") << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void symbolSizes()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QCOMPARE(SiteMapRows::symbolSize(text), size);
    }

    void valueFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("LF") << QByteArray("A\nB\n")
                            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("CR LF, blank lines, no final line end")
            << QByteArray("\r\nA\r\n\r\nB")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // The byte order mark must not become part of the first value, where it would be invisible
        // but make the value differ from the one read off a print.
        const QByteArray cjk = "\xEF\xBB\xBF" + QString::fromUtf8("地码\n货架\n").toUtf8();
        QTest::newRow("BOM, CJK")
            << cjk << QStringList{QString::fromUtf8("地码"), QString::fromUtf8("货架")};
        QStringList many;
        // 27 values fill two sheets of twelve and put three on a third. They run from "0AB0" to
        // "26000AB0".
        for (int i = 0; i < 27; ++i)
            many << QStringLiteral("%1AB0").arg(i * 1000);
        QTest::newRow("three sheets") << many.join(QLatin1Char('\n')).toUtf8() << many;
    }

    void valueFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, values);
        CodeParam style = CodeParam::rackDefaults();
        // Size and side are set by hand so that the rows expected below do not depend on the rack
        // defaults.
        style.encodeFormat = 5;
        style.moduleSize = 30;
        ExpectedSet set;
        QString error;
        QVERIFY2(ExpectedSet::fromValueFile(write(file), style, &set, &error), qPrintable(error));
        // Sheet and cell come from the value's place in the list, not from its line in the file,
        // so blank lines leave no empty cell. Index 11 gives sheet 1, cell 12; index 12 gives
        // sheet 2, cell 1; index 26 gives sheet 3, cell 3.
        QStringList expected;
        // Twelve markers a sheet, row by row.
        for (int i = 0; i < values.size(); ++i)
            expected << QStringLiteral("%1|5|30|%2|%3")
                            .arg(values.at(i))
                            .arg(i / 12 + 1)
                            .arg(i % 12 + 1);
        QCOMPARE(described(set), expected);
    }

    void valueFileRefusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << QByteArray() << false << QString();
        QTest::newRow("only blank lines") << QByteArray("\r\n\r\n") << true << QString();
        QTest::newRow("control character")
            << QByteArray("A\nB\x01\n") << true << QStringLiteral("2");
    }

    void valueFileRefusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        QFETCH(QString, named);
        // The row for a missing file uses a name that write() never gives out.
        const QString path = exists ? write(file) : dir.filePath(QStringLiteral("none.csv"));
        ExpectedSet set = untouched();
        QString error;
        QVERIFY(!ExpectedSet::fromValueFile(path, CodeParam::groundDefaults(), &set, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QCOMPARE(described(set), described(untouched()));
    }

    // What a placement records wins; the style and the sheets fill in the rest.
    void fromPlacements()
    {
        CodeParam style = CodeParam::groundDefaults();
        style.encodeFormat = 4;
        style.moduleSize = 26;
        MarkerPlacements placements;
        // Fourteen placements, two more than a sheet holds, so that the numbering has to go on to
        // a second sheet.
        for (int i = 0; i < 14; ++i) {
            const QString value = QStringLiteral("V%1").arg(i);
            // V1 records everything, V13 just its side, and the others nothing, which shows that
            // each figure is filled in on its own.
            placements << (i == 1    ? placed(value, QStringLiteral("8x18"), 40, 3, 5)
                           : i == 13 ? placed(value, QString(), 50)
                                     : placed(value, QString(), {}));
        }
        const ExpectedSet set = ExpectedSet::fromPlacements(placements, style);
        QCOMPARE(set.size(), 14);
        const QStringList rows = described(set);
        QCOMPARE(rows.at(0), QStringLiteral("V0|4|26|1|1"));
        // V1 keeps its own 8x18, side 40, sheet 3 and cell 5. The others are still numbered by
        // their index, so V11 stays at sheet 1, cell 12 although V1 went elsewhere.
        QCOMPARE(rows.at(1), QStringLiteral("V1|24|40|3|5"));
        QCOMPARE(rows.at(11), QStringLiteral("V11|4|26|1|12"));
        QCOMPARE(rows.at(12), QStringLiteral("V12|4|26|2|1"));
        // The side of 50 is its own; size 4 comes from the style, and index 13 gives sheet 2, cell
        // 2.
        QCOMPARE(rows.at(13), QStringLiteral("V13|4|50|2|2"));
    }

    void indexOf()
    {
        QVector<ExpectedMarker> markers;
        // Many different values, each with its index in front: 5 gives "5AB5" and 4711 gives
        // "4711AB0", since 4711 divides by 7.
        for (int i = 0; i < 100000; ++i)
            markers.append({QStringLiteral("%1AB%2").arg(i).arg(i % 7), 2, 21, 0, 0});
        // The repeat is kept, which makes 100001 markers, and it has another size number. The loop
        // below asks for "5AB5" and must get index 5, the first one, not 100000.
        markers.append({QStringLiteral("5AB5"), 3, 21, 0, 0});   // a repeat
        const ExpectedSet set(markers);
        QCOMPARE(set.size(), 100001);
        for (int i : {0, 5, 4711, 99999})
            QCOMPARE(set.indexOf(QStringLiteral("%1AB%2").arg(i).arg(i % 7)), i);
        // The start of a value that is in the set does not count as a match.
        QCOMPARE(set.indexOf(QStringLiteral("5AB")), -1);
        // A set made without markers can be searched too and answers -1.
        QCOMPARE(ExpectedSet().indexOf(QStringLiteral("5AB5")), -1);
        QVERIFY(ExpectedSet().isEmpty());
    }
};

QIRA_TEST_MAIN(TestExpectedSet)
#include "tst_expectedset.moc"
