// SPDX-License-Identifier: Apache-2.0
// One request per run kind: its size, its first values and its values one
// by one are those the run functions make for the same inputs, and the
// command line writes it as the tool's mode with those inputs.
#include "testmain.h"

#include "core/command/clicommand.h"
#include "core/values/runrequest.h"

Q_DECLARE_METATYPE(RunRequest)

namespace {

RunRequest grid(bool turned)
{
    RunRequest r;
    r.mode = PlacementMode::GroundGrid;
    r.grid = {-2000, 3, 1000, 500, 2, 1500};
    r.letters = QStringLiteral("AB");
    if (turned)
        r.rotation = {true, 30.0, RotationPivot::CentrePoint, {}};
    return r;
}

} // namespace

class TestRunRequest : public QObject
{
    Q_OBJECT

private slots:
    void valuesAreTheRunFunctions_data()
    {
        QTest::addColumn<RunRequest>("request");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("arguments");
        const RunRequest plain = grid(false), turned = grid(true);
        QTest::newRow("grid") << plain
                              << groundGridRun(plain.grid, "A", "B", plain.rotation).codes
                              << QStringList{"grid", "--x", "-2000:3:1000", "--y", "500:2:1500", "--letters", "AB"};
        QTest::newRow("turned grid") << turned
                                     << groundGridRun(turned.grid, "A", "B", turned.rotation).codes
                                     << QStringList{"grid", "--x", "-2000:3:1000", "--y", "500:2:1500", "--letters",
                                                    "AB", "--rotate", "30", "--pivot", "center"};
        RunRequest rack;
        rack.mode = PlacementMode::RackRow;
        rack.rack = {7, 4, 3};
        QTest::newRow("rack row") << rack << rackRowRun(7, 4, 3).codes << QStringList{"rack", "--x", "7:4:3"};
        RunRequest cross;
        cross.mode = PlacementMode::Cross;
        cross.cross = {1000, -500, 250, 45.5};
        cross.letters = QStringLiteral("CD");
        QTest::newRow("cross") << cross << crossRun(1000, -500, 250, 45.5, "C", "D").codes
                               << QStringList{"cross", "--center", "1000,-500", "--distance", "250", "--angle",
                                              "45.5", "--letters", "CD"};
        RunRequest line;
        line.mode = PlacementMode::Oblique;
        line.line = {0, 0, 3000, 4000, 1000};
        line.letters = QStringLiteral("EF");
        QTest::newRow("oblique") << line << obliqueRun(line.line, "E", "F").codes
                                 << QStringList{"oblique", "--from", "0,0", "--to", "3000,4000", "--distance",
                                                "1000", "--letters", "EF"};
        RunRequest values;
        values.mode = PlacementMode::RackSingle;
        values.values = QStringList{"R1", "--R2"};
        QTest::newRow("typed values") << values << values.values << QStringList{"values", "--", "R1", "--R2"};
    }
    void valuesAreTheRunFunctions()
    {
        QFETCH(RunRequest, request);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, arguments);
        QCOMPARE(runSize(request), qint64(codes.size()));
        const CodeRunSource source = runSource(request);
        QCOMPARE(source.size(), qint64(codes.size()));
        for (int i = 0; i < codes.size(); ++i) {
            const MarkerPlacement p = source.at(i);
            QCOMPARE(p.value, codes.at(i));
            QCOMPARE(p.mode, request.mode);
        }
        // Its first value, to measure the style before the run is made; the
        // grid's as the grid starts, before any turn.
        const QStringList first = firstCodes(request);
        if (request.mode != PlacementMode::Cross) {
            QCOMPARE(first.size(), 1);
            if (!request.rotation.enabled)
                QCOMPARE(first.first(), codes.first());
        }
        QCOMPARE(CliCommand::runArguments(request), arguments);
    }

    // How much of a set a run makes again: its values of its own code kind;
    // a CSV file, not yet read, counts what came from CSV files of its kind.
    void markersFromTheRun_data()
    {
        QTest::addColumn<RunRequest>("request");
        QTest::addColumn<qint64>("expected");
        RunRequest rack;
        rack.mode = PlacementMode::RackRow;
        rack.rack = {1, 3, 1};   // 1, 2, 3
        QTest::newRow("rack row") << rack << qint64(3);
        RunRequest typed;
        typed.mode = PlacementMode::GroundSingle;
        typed.values = QStringList{"2"};
        QTest::newRow("a ground value, not the rack's") << typed << qint64(1);
        RunRequest csv;
        csv.mode = PlacementMode::RackCsv;
        csv.csvPath = QStringLiteral("codes.csv");
        QTest::newRow("rack CSV") << csv << qint64(1);
        QTest::newRow("nothing to run") << RunRequest() << qint64(0);
        RunRequest huge = grid(false);
        huge.grid = {0, 100000, 1, 0, 100000, 1};
        QTest::newRow("too large to hold") << huge << qint64(-1);
    }
    void markersFromTheRun()
    {
        QFETCH(RunRequest, request);
        QFETCH(qint64, expected);
        const auto at = [](const char *value, PlacementMode mode) {
            MarkerPlacement p;
            p.value = QString::fromLatin1(value);
            p.mode = mode;
            return p;
        };
        // Rack 1, 2, 3, ground 2, a rack CSV's 9, and a record of no kind.
        const MarkerPlacements set{at("1", PlacementMode::RackRow), at("2", PlacementMode::RackSingle),
                                   at("3", PlacementMode::RackRow), at("2", PlacementMode::GroundSingle),
                                   at("9", PlacementMode::RackCsv), at("1", PlacementMode::Unknown)};
        QCOMPARE(markersFromRun(request, set), expected);
    }
};

QIRA_TEST_MAIN(TestRunRequest)
#include "tst_runrequest.moc"
