#include "testmain.h"

#include <QSet>
#include <dmtx.h>

#include "codeparam.h"

namespace {

// The 13 fields in declaration order; bools read as 0/1.
int fieldValue(const CodeParam &p, int field)
{
    switch (field) {
    case 0: return p.codeType;
    case 1: return p.encodeFormat;
    case 2: return p.bigCircleDia;
    case 3: return p.textFontSize;
    case 4: return p.useSmallCircle;
    case 5: return p.smallCircleDia;
    case 6: return p.smallCircleLocation;
    case 7: return p.useInnerCircle;
    case 8: return p.innerCircleDia;
    case 9: return p.moduleSize;
    case 10: return p.backgroundColor;
    case 11: return p.assistLineLength;
    case 12: return p.printAxis;
    }
    return -1;
}

void setField(CodeParam &p, int field, int value)
{
    switch (field) {
    case 0: p.codeType = value; break;
    case 1: p.encodeFormat = value; break;
    case 2: p.bigCircleDia = value; break;
    case 3: p.textFontSize = value; break;
    case 4: p.useSmallCircle = value != 0; break;
    case 5: p.smallCircleDia = value; break;
    case 6: p.smallCircleLocation = value; break;
    case 7: p.useInnerCircle = value != 0; break;
    case 8: p.innerCircleDia = value; break;
    case 9: p.moduleSize = value; break;
    case 10: p.backgroundColor = value; break;
    case 11: p.assistLineLength = value; break;
    case 12: p.printAxis = value != 0; break;
    }
}

const int fieldCount = 13;

// A record in which every field differs from the fresh and both start records.
CodeParam unusualRecord()
{
    CodeParam p;
    p.codeType = 7;
    p.encodeFormat = 29;
    p.bigCircleDia = 61;
    p.textFontSize = 33;
    p.useSmallCircle = false;
    p.smallCircleDia = 9;
    p.smallCircleLocation = 17;
    p.useInnerCircle = true;
    p.innerCircleDia = 3;
    p.moduleSize = 19;
    p.backgroundColor = 1;
    p.assistLineLength = 8;
    p.printAxis = false;
    return p;
}

} // namespace

class TestCodeParam : public QObject
{
    Q_OBJECT

private slots:
    void startValues_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("fresh");
        QTest::addColumn<int>("ground");
        QTest::addColumn<int>("rack");

        QTest::newRow("codeType") << 0 << 0 << 0 << 1;
        QTest::newRow("encodeFormat") << 1 << 2 << 2 << 0;
        QTest::newRow("bigCircleDia") << 2 << 50 << 42 << 42;
        QTest::newRow("textFontSize") << 3 << 12 << 46 << 46;
        QTest::newRow("useSmallCircle") << 4 << 1 << 1 << 1;
        QTest::newRow("smallCircleDia") << 5 << 11 << 11 << 12;
        QTest::newRow("smallCircleLocation") << 6 << 21 << 21 << 21;
        QTest::newRow("useInnerCircle") << 7 << 0 << 0 << 0;
        QTest::newRow("innerCircleDia") << 8 << 7 << 4 << 4;
        QTest::newRow("moduleSize") << 9 << 21 << 23 << 23;
        QTest::newRow("backgroundColor") << 10 << 0 << 0 << 0;
        QTest::newRow("assistLineLength") << 11 << 6 << 6 << 6;
        QTest::newRow("printAxis") << 12 << 1 << 1 << 1;
    }

    void startValues()
    {
        QFETCH(int, field);
        QFETCH(int, fresh);
        QFETCH(int, ground);
        QFETCH(int, rack);

        QCOMPARE(fieldValue(CodeParam(), field), fresh);
        QCOMPARE(fieldValue(CodeParam::groundDefaults(), field), ground);
        QCOMPARE(fieldValue(CodeParam::rackDefaults(), field), rack);
    }

    void copyAndAssignmentTakeEveryField()
    {
        const CodeParam source = unusualRecord();
        const CodeParam copied(source);
        CodeParam assigned = CodeParam::rackDefaults();
        assigned = source;
        for (int field = 0; field < fieldCount; ++field) {
            QCOMPARE(fieldValue(copied, field), fieldValue(source, field));
            QCOMPARE(fieldValue(assigned, field), fieldValue(source, field));
        }
        QVERIFY(copied == source);
        QVERIFY(assigned == source);
    }

    void equalityLooksAtEveryField_data()
    {
        QTest::addColumn<int>("field");
        for (int field = 0; field < fieldCount; ++field)
            QTest::addRow("field %d", field) << field;
    }

    void equalityLooksAtEveryField()
    {
        QFETCH(int, field);
        const CodeParam base = CodeParam::groundDefaults();
        CodeParam changed = base;
        setField(changed, field, fieldValue(unusualRecord(), field));
        QVERIFY(fieldValue(changed, field) != fieldValue(base, field));
        QVERIFY(!(changed == base));
        QVERIFY(changed != base);
    }

    void symbolSizeList_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sizeNumber");

        const char *texts[] = {
            "DmtxSymbol10x10",   "DmtxSymbol12x12",   "DmtxSymbol14x14",   "DmtxSymbol16x16",
            "DmtxSymbol18x18",   "DmtxSymbol20x20",   "DmtxSymbol22x22",   "DmtxSymbol24x24",
            "DmtxSymbol26x26",   "DmtxSymbol32x32",   "DmtxSymbol36x36",   "DmtxSymbol40x40",
            "DmtxSymbol44x44",   "DmtxSymbol48x48",   "DmtxSymbol52x52",   "DmtxSymbol64x64",
            "DmtxSymbol72x72",   "DmtxSymbol80x80",   "DmtxSymbol88x88",   "DmtxSymbol96x96",
            "DmtxSymbol104x104", "DmtxSymbol120x120", "DmtxSymbol132x132", "DmtxSymbol144x144",
            "DmtxSymbol8x18",    "DmtxSymbol8x32",    "DmtxSymbol12x26",
        };
        for (int i = 0; i < 27; ++i)
            QTest::newRow(texts[i]) << i << QString::fromLatin1(texts[i]) << i;
        // 12x36 (libdmtx number 27) is not offered.
        QTest::newRow("DmtxSymbol16x36") << 27 << QStringLiteral("DmtxSymbol16x36") << 28;
        QTest::newRow("DmtxSymbol16x48") << 28 << QStringLiteral("DmtxSymbol16x48") << 29;
    }

    void symbolSizeList()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(int, sizeNumber);

        const QVector<SymbolSizeEntry> &list = ::symbolSizeList();
        QCOMPARE(list.size(), 29);
        QCOMPARE(list.at(position).text, text);
        QCOMPARE(list.at(position).sizeNumber, sizeNumber);

        // The text must name the libdmtx size the number stands for.
        const QString dims = QStringLiteral("%1x%2")
            .arg(dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, sizeNumber))
            .arg(dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, sizeNumber));
        QCOMPARE(text, QStringLiteral("DmtxSymbol") + dims);
    }

    void symbolSizeListHasNo27AndNoDuplicates()
    {
        QSet<int> numbers;
        for (const SymbolSizeEntry &entry : ::symbolSizeList())
            numbers.insert(entry.sizeNumber);
        QCOMPARE(numbers.size(), 29);
        QVERIFY(!numbers.contains(27));
        QCOMPARE(::symbolSizeList().last().sizeNumber, 29);
    }
};

QIRA_TEST_MAIN(TestCodeParam)
#include "tst_codeparam.moc"
