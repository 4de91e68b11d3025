// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"
#include "testfiles.h"

#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <dmtx.h>

#include <limits>

#include "core/style/codeparam.h"
#include "core/style/codeparamjson.h"

namespace {

// The 13 fields in declaration order; bools read as 0/1.
int fieldValue(const CodeParam &p, int field)
{
    // The case numbers are the key shared with setField() and the first column of
    // startValues_data(); a field moved here has to move in both of those as well.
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
    // Reached only for a number outside 0 to 12. The callers stay inside that range, so -1 never
    // stands for a real field there.
    return -1;
}

// Counterpart of fieldValue() with the same numbering: what that reads, this writes back, any
// nonzero value turning a bool on. An unknown number leaves the record as it was.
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

// Bounds the copy and equality loops. A new field needs a case in both switches and a higher count
// here, otherwise those tests pass without ever looking at it.
const int fieldCount = 13;

// A record in which every field differs from the fresh and both start records.
CodeParam unusualRecord()
{
    CodeParam p;
    // The values only have to be different, not acceptable: CodeParamJson::check() would refuse a
    // codeType of 7, but this record is only copied and compared.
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

// The parameter dialog's spin boxes as read from its form: the style field
// each one edits (spinBoxTextFontSize edits textFontSize) and its range.
struct SpinBoxRange
{
    QString field;
    // Also what QSpinBox starts with, so a box without a minimum in the form still gets its real
    // range.
    int minimum = 0;
    int maximum = 99;   // Qt's default when the form sets none
};

// Reads the form's XML directly, so the ranges come from the form and not from a built dialog. An
// unreadable or malformed form gives an empty list, which both callers turn into a failure.
QList<SpinBoxRange> dialogSpinBoxes()
{
    QFile form(QStringLiteral(QIRA_TEST_DATA_DIR "/../../forms/qiracodeparamdialog.ui"));
    if (!form.open(QIODevice::ReadOnly))
        return {};
    QList<SpinBoxRange> boxes;
    QXmlStreamReader xml(&form);
    // depth counts the open elements, and boxDepth is the depth of the spin box being read, or -1
    // outside one. The other widgets' properties are skipped while it is -1.
    int depth = 0, boxDepth = -1;
    // The number stands in a child element of its property, so the property's name has to be
    // remembered until that child is reached.
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QStringRef tag = xml.name();
            if (tag == QLatin1String("widget")
                && xml.attributes().value(QLatin1String("class")) == QLatin1String("QSpinBox")) {
                QString field = xml.attributes().value(QLatin1String("name")).toString();
                // "spinBox_moduleSize" becomes "moduleSize", and "spinBoxBigCircleDia" becomes
                // "BigCircleDia", whose first letter is lowered next. The name needs at least one
                // character after the prefix.
                field.remove(QStringLiteral("spinBox")).remove(QLatin1Char('_'));
                field[0] = field.at(0).toLower();
                boxes.append(SpinBoxRange{field});
                // From here on boxes.last() is the box being read; a boxDepth of 0 or more
                // therefore implies that the list is not empty.
                boxDepth = depth;
            } else if (boxDepth >= 0 && tag == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (boxDepth >= 0 && tag == QLatin1String("number")) {
                const int value = xml.readElementText().toInt();
                // readElementText() has already consumed the closing tag, so the end branch below
                // never sees it. Without this step the depth would stay one too high after each
                // number and the box's own end tag would no longer match boxDepth.
                --depth;
                if (property == QLatin1String("minimum"))
                    boxes.last().minimum = value;
                else if (property == QLatin1String("maximum"))
                    boxes.last().maximum = value;
            }
        } else if (xml.isEndElement()) {
            // Compared before the depth drops: a box opened at depth 5 also ends while depth is
            // still 5. The end tags of its properties come at 6 and leave it open.
            if (depth == boxDepth)
                boxDepth = -1;
            --depth;
        }
    }
    // A parse error drops the boxes found so far, so a form cut off halfway cannot pass for a
    // shorter dialog.
    return xml.hasError() ? QList<SpinBoxRange>() : boxes;
}

} // namespace

// Needed for the CodeParam column in check_data(). The macro must stand at global scope, hence
// after the anonymous namespace.
Q_DECLARE_METATYPE(CodeParam)

class TestCodeParam : public QObject
{
    Q_OBJECT

private slots:
    // One row per field: its number for fieldValue(), then the value expected in a default-built
    // record, in groundDefaults() and in rackDefaults(). Ground and rack differ in codeType,
    // encodeFormat and smallCircleDia only.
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
        // Starts from a record that differs from the source in every field, so a field the
        // assignment missed would keep its rack value and show up.
        CodeParam assigned = CodeParam::rackDefaults();
        assigned = source;
        // Compared field by field first, so the result does not rest on operator==, which could
        // itself overlook a field.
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
        // Exactly one field differs from the base afterwards; for field 9, moduleSize goes from 23
        // to 19. An operator that ignores that field would call the two records equal.
        setField(changed, field, fieldValue(unusualRecord(), field));
        // Guards the test itself: if the unusual value matched the ground default, the two checks
        // below would be comparing identical records.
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
        // Up to 12x26 the position in the list equals the libdmtx number, so i serves as both.
        for (int i = 0; i < 27; ++i)
            QTest::newRow(texts[i]) << i << QString::fromLatin1(texts[i]) << i;
        // 12x36 (libdmtx number 27) is not offered.
        QTest::newRow("DmtxSymbol16x36") << 27 << QStringLiteral("DmtxSymbol16x36") << 28;
        // Behind the gap the number is one more than the position, 28 against 29 here, so a list
        // index must not be stored as a size number.
        QTest::newRow("DmtxSymbol16x48") << 28 << QStringLiteral("DmtxSymbol16x48") << 29;
    }

    void symbolSizeList()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(int, sizeNumber);

        // The leading :: is required, because the test function of the same name hides the global
        // one inside this class.
        const QVector<SymbolSizeEntry> &list = ::symbolSizeList();
        // Checked before the lookups below: positions run up to 28, and a shorter list would make
        // at() assert.
        QCOMPARE(list.size(), 29);
        QCOMPARE(list.at(position).text, text);
        QCOMPARE(list.at(position).sizeNumber, sizeNumber);

        // The text must name the libdmtx size the number stands for.
        const QString dims = QStringLiteral("%1x%2")
            .arg(dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, sizeNumber))
            .arg(dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, sizeNumber));
        // Rows come first, then columns: number 29 has 16 rows and 48 columns and must read
        // "DmtxSymbol16x48".
        QCOMPARE(text, QStringLiteral("DmtxSymbol") + dims);
    }

    void symbolSizeListHasNo27AndNoDuplicates()
    {
        QSet<int> numbers;
        for (const SymbolSizeEntry &entry : ::symbolSizeList())
            numbers.insert(entry.sizeNumber);
        // A repeated number would collapse in the set and leave fewer than 29.
        QCOMPARE(numbers.size(), 29);
        QVERIFY(!numbers.contains(27));
        QCOMPARE(::symbolSizeList().last().sizeNumber, 29);
    }

    // Every size field has its spin box in the dialog, and only those.
    void dialogEditsEverySizeField()
    {
        QStringList fromForm;
        for (const SpinBoxRange &box : dialogSpinBoxes())
            fromForm << box.field;
        // The order of the boxes in the form does not matter, but the list below has to stay
        // alphabetical. A second box for the same field fails too.
        fromForm.sort();
        QCOMPARE(fromForm, QStringList({"assistLineLength", "bigCircleDia", "innerCircleDia",
                                        "moduleSize", "smallCircleDia", "smallCircleLocation",
                                        "textFontSize"}));
    }

    // The style check takes exactly what the dialog's spin boxes can hold.
    void checkTakesTheDialogRanges_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        const QList<SpinBoxRange> boxes = dialogSpinBoxes();
        // An unreadable form fails here, instead of leaving the test without rows.
        QVERIFY(!boxes.isEmpty());
        for (const SpinBoxRange &box : boxes)
            QTest::newRow(qPrintable(box.field)) << box.field << box.minimum << box.maximum;
    }

    void checkTakesTheDialogRanges()
    {
        QFETCH(QString, field);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        // Both bases pass the check as they are, so a refusal can only come from the field being
        // changed.
        for (const CodeParam &base : {CodeParam::groundDefaults(), CodeParam::rackDefaults()}) {
            // Both ends of the range and one step beyond each: for 1 to 1000 that is 1, 1000, 0
            // and 1001.
            for (int value : {minimum, maximum, minimum - 1, maximum + 1}) {
                CodeParam p = base;
                // Setting a field has to succeed even for a value out of range; refusing it is
                // left to check().
                QVERIFY(CodeParamJson::setField(p, field, QString::number(value), nullptr));
                QString error;
                const bool inside = value >= minimum && value <= maximum;
                QCOMPARE(CodeParamJson::check(p, &error), inside);
                if (!inside)
                    QCOMPARE(error, QStringLiteral("style field \"%1\" must be from %2 to %3, not %4")
                                        .arg(field).arg(minimum).arg(maximum).arg(value));
            }
        }
    }

    // The window's records and what else the check refuses.
    void check_data()
    {
        QTest::addColumn<CodeParam>("param");
        QTest::addColumn<QString>("error");   // empty: accepted

        QTest::newRow("fresh") << CodeParam() << QString();
        QTest::newRow("ground start") << CodeParam::groundDefaults() << QString();
        QTest::newRow("rack start") << CodeParam::rackDefaults() << QString();
        CodeParam p;
        // 27 lies between the accepted 26 and 28, so a plain range test from 0 to 29 would let it
        // through.
        p.encodeFormat = 27;
        QTest::newRow("12x36") << p << "style field \"encodeFormat\" must be one of the symbol size "
                                        "numbers 0-26, 28, 29, not 27";
        // Back to a fresh record, so each row has one wrong field and its message cannot come from
        // the previous row.
        p = CodeParam();
        p.codeType = 2;
        QTest::newRow("kind 2") << p << "style field \"codeType\" must be 0 or 1, not 2";
        p = CodeParam();
        p.backgroundColor = -1;
        QTest::newRow("ground -1") << p << "style field \"backgroundColor\" must be 0 or 1, not -1";
        p = CodeParam();
        // The largest 32-bit value must be refused and printed as it is, without wrapping on the
        // way.
        p.textFontSize = std::numeric_limits<qint32>::max();
        QTest::newRow("huge caption")
            << p << "style field \"textFontSize\" must be from 1 to 1000, not 2147483647";
        p = CodeParam();
        p.smallCircleDia = 0;
        QTest::newRow("no small circle size")
            << p << "style field \"smallCircleDia\" must be from 1 to 1000, not 0";
    }

    void check()
    {
        QFETCH(CodeParam, param);
        QFETCH(QString, error);
        QString reason;
        QCOMPARE(CodeParamJson::check(param, &reason), error.isEmpty());
        // Holds for accepted records as well: there the reason must stay empty.
        QCOMPARE(reason, error);
    }
};

QIRA_TEST_MAIN(TestCodeParam)
#include "tst_codeparam.moc"
