// SPDX-License-Identifier: Apache-2.0
// Repeats of a run found from hashes and confirmed by the values: which
// values repeat, where they first occur, and that values only sharing a
// bucket are not taken for repeats.
#include <QTest>

#include <algorithm>

#include "core/values/repeatedvalues.h"
#include "testmain.h"

class TestRepeatedValues : public QObject
{
    Q_OBJECT

private slots:
    void repeatsOfARun_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");   // "value@p1,p2,...#count", first occurrence first
        QTest::newRow("none") << QStringList{"A", "B", "C"} << QStringList{};
        QTest::newRow("one pair") << QStringList{"A", "B", "A"} << QStringList{"A@0,2#2"};
        QTest::newRow("ordered by first place")
            << QStringList{"X", "B", "A", "B", "A", "X"} << QStringList{"X@0,5#2", "B@1,3#2", "A@2,4#2"};
        QTest::newRow("first four places of many")
            << QStringList{"Q", "Q", "R", "Q", "Q", "Q", "Q"} << QStringList{"Q@0,1,3,4#6"};
        QTest::newRow("case and Chinese count as written")
            << QStringList{"a", "A", "库1", "库1", "库2"} << QStringList{"库1@2,3#2"};
        QTest::newRow("empty values repeat too") << QStringList{"", "x", ""} << QStringList{"@0,2#2"};
    }

    void repeatsOfARun()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        RepeatedValues seen;
        seen.reserve(values.size());
        for (int i = 0; i < values.size(); ++i)
            seen.add(i, values.at(i));
        QVector<qint64> candidates = seen.candidates();
        QVERIFY(std::is_sorted(candidates.begin(), candidates.end()));
        // Read again in any order, as a second pass may deliver them.
        std::reverse(candidates.begin(), candidates.end());
        for (const qint64 p : candidates)
            seen.confirm(p, values.at(int(p)));
        qint64 repeated = -1;
        const QVector<RepeatedValues::Repeat> repeats = seen.repeats(10, &repeated);
        QCOMPARE(repeated, qint64(expected.size()));
        QStringList got;
        for (const RepeatedValues::Repeat &r : repeats) {
            QStringList places;
            for (const qint64 p : r.places)
                places << QString::number(p);
            got << QStringLiteral("%1@%2#%3").arg(r.value, places.join(QLatin1Char(','))).arg(r.count);
        }
        QCOMPARE(got, expected);
    }

    // Values that share a bucket but differ are no repeat; the limit lists
    // the first repeats and still counts all.
    void confirmedByTheValues()
    {
        RepeatedValues seen;
        seen.add(0, "A");
        seen.add(1, "A");
        seen.add(2, "B");
        seen.add(3, "B");
        seen.add(4, "C");
        seen.add(5, "C");
        QCOMPARE(seen.candidates(), (QVector<qint64>{0, 1, 2, 3, 4, 5}));
        // Read again, place 1 now holds something else (a file changed).
        for (const auto &[p, v] : std::vector<std::pair<qint64, QString>>{
                 {0, "A"}, {1, "Z"}, {2, "B"}, {3, "B"}, {4, "C"}, {5, "C"}})
            seen.confirm(p, v);
        qint64 repeated = 0;
        const QVector<RepeatedValues::Repeat> first = seen.repeats(1, &repeated);
        QCOMPARE(repeated, qint64(2));
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first().value, QStringLiteral("B"));
    }
};

QIRA_TEST_MAIN(TestRepeatedValues)
#include "tst_repeatedvalues.moc"
