// SPDX-License-Identifier: Apache-2.0
// A set's id: the SHA-256 of its values in order and the style they are
// drawn in, as the header documents it, worked out here from that text; the
// window's save gives its set the same id; the footer code's text.
#include "testmain.h"

#include <QCryptographicHash>

#include <algorithm>
#include <memory>

#include "core/style/codeparamjson.h"
#include "core/render/markerimagelist.h"
#include "core/output/setidentity.h"
#include "core/output/setsave.h"
#include "core/output/sheetcode.h"
#include "core/symbol/symbolencoder.h"

namespace {

// The style line as the documentation spells it, written out field by field.
QByteArray styleLine(const CodeParam &p)
{
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("style {\"codeType\":%1,\"encodeFormat\":%2,\"bigCircleDia\":%3,\"textFontSize\":%4,"
                          "\"useSmallCircle\":%5,\"smallCircleDia\":%6,\"smallCircleLocation\":%7,"
                          "\"useInnerCircle\":%8,\"innerCircleDia\":%9,\"moduleSize\":%10,"
                          "\"backgroundColor\":%11,\"assistLineLength\":%12,\"printAxis\":%13}\n")
        .arg(p.codeType).arg(p.encodeFormat).arg(p.bigCircleDia).arg(p.textFontSize)
        .arg(flag(p.useSmallCircle)).arg(p.smallCircleDia).arg(p.smallCircleLocation)
        .arg(flag(p.useInnerCircle)).arg(p.innerCircleDia).arg(p.moduleSize).arg(p.backgroundColor)
        .arg(p.assistLineLength).arg(flag(p.printAxis))
        .toUtf8();
}

QVector<CodeParam> styles()
{
    CodeParam bigger = CodeParam::groundDefaults();
    bigger.moduleSize = 20;
    return {CodeParam::groundDefaults(), CodeParam::rackDefaults(), bigger};
}

// The documented text of markers `values`, marker i drawn in styles()[styleOf[i]].
QString documentedId(const QStringList &values, const QVector<int> &styleOf)
{
    QByteArray text;
    for (int i = 0; i < values.size(); ++i) {
        if (i == 0 || styleOf.at(i) != styleOf.at(i - 1))
            text += styleLine(styles().at(styleOf.at(i)));
        text += values.at(i).toUtf8() + '\n';
    }
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(8));
}

QString idOf(const QStringList &values, const QVector<int> &styleOf)
{
    SetIdentity identity;
    for (int i = 0; i < values.size(); ++i)
        identity.add(values.at(i), styles().at(styleOf.at(i)));
    return identity.id();
}

} // namespace

class TestSetIdentity : public QObject
{
    Q_OBJECT

private slots:
    // The documented text hashed, for every kind of set.
    void idIsTheDocumentedHash_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QVector<int>>("styleOf");
        QTest::newRow("one marker") << QStringList{"0AB0"} << QVector<int>{0};
        QTest::newRow("a grid's first") << QStringList{"0AB0", "0AB1000", "1000AB0"} << QVector<int>{0, 0, 0};
        QTest::newRow("rack style") << QStringList{"R-1", "R-2"} << QVector<int>{1, 1};
        QTest::newRow("style changes and changes back")
            << QStringList{"A", "B", "C", "D"} << QVector<int>{0, 2, 2, 0};
        QTest::newRow("Chinese and spaces") << QStringList{"货架一号", "a b", ""} << QVector<int>{1, 1, 1};
    }
    void idIsTheDocumentedHash()
    {
        QFETCH(QStringList, values);
        QFETCH(QVector<int>, styleOf);
        const QString id = idOf(values, styleOf);
        QCOMPARE(id, documentedId(values, styleOf));
        QVERIFY(SetIdentity::isId(id));
        if (std::all_of(styleOf.cbegin(), styleOf.cend(), [](int s) { return s == 0; }))
            QCOMPARE(SetIdentity::of(values, styles().first()), id);
    }

    // Fixed figures, worked out once outside the program: the style line
    // of the ground defaults, the id of two markers in it and of no marker.
    void knownVectors()
    {
        QCOMPARE(QByteArray("style " + CodeParamJson::toCompactJson(CodeParam::groundDefaults()) + '\n'),
                 QByteArray("style {\"codeType\":0,\"encodeFormat\":2,\"bigCircleDia\":42,\"textFontSize\":46,"
                            "\"useSmallCircle\":true,\"smallCircleDia\":11,\"smallCircleLocation\":21,"
                            "\"useInnerCircle\":false,\"innerCircleDia\":4,\"moduleSize\":23,"
                            "\"backgroundColor\":0,\"assistLineLength\":6,\"printAxis\":true}\n"));
        QCOMPARE(SetIdentity::of({"0AB0", "0AB1000"}, CodeParam::groundDefaults()), QString("08816ae2"));
        QCOMPARE(SetIdentity().id(), QString("e3b0c442"));
    }

    // What makes another set: order, a value, the style, one marker more.
    void anotherSetAnotherId_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QVector<int>>("styleOf");
        QTest::newRow("order") << QStringList{"B", "A", "C"} << QVector<int>{0, 0, 0};
        QTest::newRow("a value") << QStringList{"A", "B", "D"} << QVector<int>{0, 0, 0};
        QTest::newRow("the style") << QStringList{"A", "B", "C"} << QVector<int>{2, 2, 2};
        QTest::newRow("one marker's style") << QStringList{"A", "B", "C"} << QVector<int>{0, 0, 2};
        QTest::newRow("one more") << QStringList{"A", "B", "C", "C"} << QVector<int>{0, 0, 0, 0};
        QTest::newRow("joined values") << QStringList{"AB", "C"} << QVector<int>{0, 0};
    }
    void anotherSetAnotherId()
    {
        QFETCH(QStringList, values);
        QFETCH(QVector<int>, styleOf);
        QVERIFY(idOf(values, styleOf) != idOf({"A", "B", "C"}, {0, 0, 0}));
    }

    // Streamed: the id so far is that of the markers so far, and asking for
    // it does not change what follows.
    void idSoFar()
    {
        SetIdentity identity;
        const QStringList values{"1", "2", "3", "4"};
        for (int i = 0; i < values.size(); ++i) {
            identity.add(values.at(i), styles().first());
            QCOMPARE(identity.id(), SetIdentity::of(values.mid(0, i + 1), styles().first()));
            QCOMPARE(identity.count(), qint64(i + 1));
        }
    }

    // The window's save: each entry in the style it was drawn in (the
    // window's style where it keeps none), the name where a marker has no value.
    void windowSetsId()
    {
        MarkerImageList images;
        const auto rack = std::make_shared<const CodeParam>(CodeParam::rackDefaults());
        images.append(MarkerImageList::Entry{QByteArray(), true, nullptr});
        images.append(MarkerImageList::Entry{QByteArray(), true, rack});
        images.append(MarkerImageList::Entry{QByteArray(), true, rack});
        const QStringList names{"D0AB0-W504-L504", "DR-1-W504-L504", "DNAMED-W504-L504"};
        MarkerPlacements placements(3);
        placements[0].value = "0AB0";
        placements[1].value = "R-1";
        QCOMPARE(SetSave::setId(images, names, placements, CodeParam::groundDefaults()),
                 documentedId({"0AB0", "R-1", "DNAMED-W504-L504"}, {0, 1, 1}));
    }

    void idForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isId");
        QTest::newRow("an id") << "0a1b2c3d" << true;
        QTest::newRow("upper case") << "0A1B2C3D" << false;
        QTest::newRow("short") << "0a1b2c3" << false;
        QTest::newRow("long") << "0a1b2c3d4" << false;
        QTest::newRow("not hex") << "0a1b2c3g" << false;
    }
    void idForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, isId);
        QCOMPARE(SetIdentity::isId(text), isId);
    }

    // The footer code's text, and only that, reads back as id and page.
    void footerCodeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("setId");   // empty: not a footer code
        QTest::addColumn<int>("page");
        QTest::newRow("written") << SheetCode::text("1a2b3c4d", 3) << "1a2b3c4d" << 3;
        QTest::newRow("a long run's page") << SheetCode::text("00000000", 83334) << "00000000" << 83334;
        QTest::newRow("a marker's value") << QByteArray("1000AB2000") << QString() << 0;
        QTest::newRow("no page") << QByteArray("QS1a2b3c4d/") << QString() << 0;
        QTest::newRow("page 0") << QByteArray("QS1a2b3c4d/0") << QString() << 0;
        QTest::newRow("not an id") << QByteArray("QS1A2B3C4D/1") << QString() << 0;
        QTest::newRow("more after") << QByteArray("QS1a2b3c4d/1x") << QString() << 0;
    }
    void footerCodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, setId);
        QFETCH(int, page);
        QString id;
        int read = 0;
        QCOMPARE(SheetCode::parse(bytes, &id, &read), !setId.isEmpty());
        QCOMPARE(id, setId);
        QCOMPARE(read, page);
    }

    // The longest text (letters only in the id, a ten-digit page) still
    // fits the one size every footer code has.
    void footerCodeFitsItsSize()
    {
        const SymbolModules symbol =
            encodeModules(SheetCode::text("abcdefab", 2147483647), SheetCode::encodeFormat);
        QVERIFY(!symbol.isNull());
        QCOMPARE(symbol.image.size(), QSize(SheetCode::modules, SheetCode::modules));
    }
};

QIRA_TEST_MAIN(TestSetIdentity)
#include "tst_setidentity.moc"
