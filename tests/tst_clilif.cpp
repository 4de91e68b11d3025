// SPDX-License-Identifier: Apache-2.0
// The tool's VDA LIF layout: valid against the required fields of LIF 1.0.0,
// its nodes where the site map puts the markers, a grid's edges.
#include "testmain.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "childprocess.h"

#include <cmath>

namespace {

// The stamp is fixed so that the export time in the layout can be foretold. It must keep the form
// yyyy-MM-dd-HHmmss, because nodesAreTheMapsPlacements parses it back with that pattern.
const QString stamp = QStringLiteral("2030-01-02-030405");

ChildOutcome runCli(const QStringList &args)
{
    return runToEnd(QStringLiteral(QIRA_CLI), args);
}

// Importing the module in a child Python proves both that python3 runs and that jsonschema is
// installed. The tests that check against the schema skip when this is false.
bool hasValidator()
{
    return runToEnd(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import jsonschema")})
               .status == 0;
}

// The validator's verdict on the file: empty when it is valid.
QString schemaErrors(const QString &file)
{
    // The schema itself is checked first, so a broken schema raises an exception instead of
    // accepting everything. At most five errors are printed, but the exit status counts them all.
    // An uncaught exception also ends Python with a nonzero status, so an unparsable layout counts
    // as invalid too.
    static const QString script = QStringLiteral(
        "import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "jsonschema.Draft7Validator.check_schema(schema)\n"
        "errors = list(jsonschema.Draft7Validator(schema).iter_errors(json.load(open(sys.argv[2], encoding='utf-8'))))\n"
        "for e in errors[:5]: print(list(e.absolute_path), e.message)\n"
        "sys.exit(1 if errors else 0)\n");
    // After -c and the script, the next two arguments become sys.argv[1], the schema, and
    // sys.argv[2], the layout. Their order matters to the script.
    const ChildOutcome o = runToEnd(QStringLiteral("python3"),
                                    {QStringLiteral("-c"), script, dataFile("lif-1.0.0.schema.json"), file});
    if (o.status == 0)
        return QString();
    // The exit status is appended so that the text is never empty on failure, even when the child
    // printed nothing. Callers rely on empty meaning valid.
    return QString::fromUtf8(o.out + o.err).trimmed() + QStringLiteral(" (exit %1)").arg(o.status);
}

QJsonObject readJson(const QString &path)
{
    // Text that does not parse gives a null document and so an empty object. The failure then
    // shows up in the caller's first comparison.
    return QJsonDocument::fromJson(readFile(path)).object();
}

QJsonObject layoutOf(const QJsonObject &lif)
{
    // With no layouts, at(0) yields an undefined value and toObject() an empty object, so a
    // missing layout reads as one without nodes or edges.
    return lif.value(QStringLiteral("layouts")).toArray().at(0).toObject();
}

// The site map's rows by value, each as column name -> text.
QMap<QString, QMap<QString, QString>> mapByValue(const QString &path)
{
    QString text = QString::fromUtf8(readFile(path));
    // A byte order mark left in place would become part of the first column's name, and lookups of
    // that column would find nothing.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    readRfc4180(text, &rows);
    QMap<QString, QMap<QString, QString>> out;
    // takeFirst() needs a non-empty list, so an empty map file returns early.
    if (rows.isEmpty())
        return out;
    const QStringList header = rows.takeFirst();
    for (const QStringList &row : rows) {
        QMap<QString, QString> named;
        // The shorter of header and row sets the limit. Columns a short row lacks stay out of the
        // map, and value() later returns an empty string for them, the same as for an empty field.
        for (int i = 0; i < header.size() && i < row.size(); ++i)
            named.insert(header.at(i), row.at(i));
        // The marker's text is the key, matching the nodeId in the layout. A repeated value would
        // replace the earlier row, so the lookup works for runs with distinct values.
        out.insert(named.value(QStringLiteral("value")), named);
    }
    return out;
}

} // namespace

// Each test runs the tool in a temporary directory of its own and judges it by exit status, stderr
// and the files it wrote. Qt Test calls a slot ending in _data first and then runs the slot of the
// same name once per row, fetching columns by name and type, so the two must agree. The last two
// tests need no Python and run even where the schema checks are skipped.
class TestCliLif : public QObject
{
    Q_OBJECT

private slots:
    // Every mode's layout passes the schema, and each marker with a floor
    // position is a node exactly where the site map puts it, heading and all.
    void nodesAreTheMapsPlacements_data()
    {
        QTest::addColumn<QStringList>("run");
        QTest::addColumn<int>("nodes");
        // An axis is given as start:count:step in mm, so this is 3 places along X times 2 along Y,
        // 6 nodes. The negative start puts the first row at Y -500.
        QTest::newRow("grid") << QStringList{"grid", "--x", "0:3:1200", "--y", "-500:2:1000",
                                             "--letters", "AB"} << 6;
        QTest::newRow("turned grid") << QStringList{"grid", "--x", "0:3:1000", "--y", "0:3:1000",
                                                    "--letters", "AB", "--rotate", "30"} << 9;
        // -200 degrees lies outside the half turn either way and is the same heading as 160
        // degrees. This row is meant for the branch of the test that compares headings modulo a
        // full turn.
        QTest::newRow("grid past a half turn") << QStringList{"grid", "--x", "0:2:1000", "--y", "0:2:1000",
                                                              "--letters", "AB", "--rotate", "-200"} << 4;
        QTest::newRow("cross") << QStringList{"cross", "--center", "2000,3000", "--distance", "500",
                                              "--angle", "45", "--letters", "AB"} << 5;
        // Three values but two nodes: 7 has no letters between two numbers and so no floor
        // position.
        QTest::newRow("ground values") << QStringList{"values", "100AB200", "7", "3AB4"} << 2;
    }
    void nodesAreTheMapsPlacements()
    {
        if (!hasValidator())
            QSKIP("python3-jsonschema is missing (bash scripts/install-deps.sh --tests installs it)");
        QFETCH(QStringList, run);
        QFETCH(int, nodes);
        QTemporaryDir dir;
        // Map and layout come from the same run, so both describe the same markers and carry the
        // same set id.
        const ChildOutcome o = runCli(run + QStringList{"--map", "map.csv", "--lif", "site.json",
                                                         "--stamp", stamp, "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        const QString file = dir.filePath(QStringLiteral("site.json"));
        const QString errors = schemaErrors(file);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        const QJsonObject lif = readJson(file);
        const QJsonObject meta = lif.value(QStringLiteral("metaInformation")).toObject();
        QCOMPARE(meta.value(QStringLiteral("lifVersion")).toString(), QStringLiteral("1.0.0"));
        QVERIFY(meta.value(QStringLiteral("creator")).toString().startsWith(QStringLiteral("qira-dmcode ")));
        // The stamp is local time; written in UTC.
        const QDateTime exported = QDateTime::fromString(meta.value(QStringLiteral("exportTimestamp")).toString(),
                                                         Qt::ISODate);
        // The text ending in Z parses as UTC and the stamp as local time, and QDateTime compares
        // the instants. Two hours ahead of UTC, 03:04:05 in the stamp equals 01:04:05Z in the
        // file. The next check is still needed, as a time with an offset could compare equal too.
        QCOMPARE(exported, QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd-HHmmss")));
        QVERIFY(meta.value(QStringLiteral("exportTimestamp")).toString().endsWith(QLatin1Char('Z')));

        const QMap<QString, QMap<QString, QString>> map = mapByValue(dir.filePath(QStringLiteral("map.csv")));
        const QJsonObject layout = layoutOf(lif);
        // The set id the map names in every row.
        QCOMPARE(layout.value(QStringLiteral("layoutId")).toString(), map.first().value(QStringLiteral("set_id")));
        QCOMPARE(meta.value(QStringLiteral("projectIdentification")).toString(),
                 map.first().value(QStringLiteral("set_id")));
        const QJsonArray nodeList = layout.value(QStringLiteral("nodes")).toArray();
        QCOMPARE(nodeList.size(), nodes);
        QCOMPARE(layout.value(QStringLiteral("edges")).toArray().size(), 0);
        for (const QJsonValue &v : nodeList) {
            const QJsonObject node = v.toObject();
            const QString id = node.value(QStringLiteral("nodeId")).toString();
            // QMap::value() returns an empty row for an unknown key, so the id is checked before
            // the row is used.
            QVERIFY2(map.contains(id), qPrintable(id));
            const QMap<QString, QString> row = map.value(id);
            // An empty string converts to 0.0, so without this check a node at X 0 would match a
            // row that has no position.
            QVERIFY(!row.value(QStringLiteral("x_m")).isEmpty());
            const QJsonObject at = node.value(QStringLiteral("nodePosition")).toObject();
            QCOMPARE(at.value(QStringLiteral("x")).toDouble(), row.value(QStringLiteral("x_m")).toDouble());
            QCOMPARE(at.value(QStringLiteral("y")).toDouble(), row.value(QStringLiteral("y_m")).toDouble());
            // Metres times 1000 can be off in the last binary digits. QCOMPARE allows doubles a
            // tiny relative difference, which absorbs that rounding.
            QCOMPARE(at.value(QStringLiteral("x")).toDouble() * 1000, row.value(QStringLiteral("x_mm")).toDouble());
            // This run passes neither --lif-map-id nor --lif-vehicle-type, so "floor" and
            // "default" are what the tool writes on its own.
            QCOMPARE(node.value(QStringLiteral("mapId")).toString(), QStringLiteral("floor"));
            const QJsonObject props = node.value(QStringLiteral("vehicleTypeNodeProperties")).toArray().at(0).toObject();
            QCOMPARE(props.value(QStringLiteral("vehicleTypeId")).toString(), QStringLiteral("default"));
            const QString mapTheta = row.value(QStringLiteral("theta_rad"));
            // Presence is compared both ways: a marker without a heading must have no theta at
            // all, because 0 would be a real heading.
            QCOMPARE(props.contains(QStringLiteral("theta")), !mapTheta.isEmpty());
            if (mapTheta.isEmpty())
                continue;
            const double theta = props.value(QStringLiteral("theta")).toDouble();
            QVERIFY(theta >= -M_PI && theta <= M_PI);
            // The same heading; the map's own angle only when it is already within a half turn.
            const double mapped = mapTheta.toDouble();
            // For -200 degrees the map could hold -3.4907 while the layout holds 2.7925. They
            // differ by 6.2832, a full turn, and remainder() brings that to about 0. A plain
            // comparison would refuse the pair.
            if (std::abs(mapped) <= M_PI)
                QCOMPARE(theta, mapped);
            else
                QVERIFY2(std::abs(std::remainder(theta - mapped, 2 * M_PI)) < 1e-12, qPrintable(mapTheta));
        }
    }

    // The schema is not a formality: it refuses a layout missing what LIF requires.
    void schemaRefusesWhatLifRequires_data()
    {
        QTest::addColumn<QString>("from");   // text of the written layout ...
        QTest::addColumn<QString>("to");     // ... replaced by this
        // Renaming the key removes the required one while the text stays well-formed JSON.
        QTest::newRow("no lifVersion") << "\"lifVersion\"" << "\"version\"";
        QTest::newRow("layout version not a whole number") << "\"layoutVersion\": \"1\"" << "\"layoutVersion\": \"1.0\"";
        // The key stays and only its array is emptied, so the schema must ask for at least one
        // entry. The text to find relies on the default vehicle type and on an unturned grid's
        // heading of 0.
        QTest::newRow("no vehicle type properties")
            << "\"vehicleTypeNodeProperties\": [{\"vehicleTypeId\": \"default\", \"theta\": 0}]"
            << "\"vehicleTypeNodeProperties\": []";
        // The grid has one row at Y 0, so this text matches its node positions, and replace()
        // changes each occurrence.
        QTest::newRow("position without y") << ", \"y\": 0}" << "}";
        QTest::newRow("edge without rotationAllowed") << ", \"rotationAllowed\": true" << "";
        // The line break and six spaces are part of the text to find, so this row depends on how
        // the tool indents the layout.
        QTest::newRow("no stations") << ",\n      \"stations\": []" << "";
    }
    void schemaRefusesWhatLifRequires()
    {
        if (!hasValidator())
            QSKIP("python3-jsonschema is missing (bash scripts/install-deps.sh --tests installs it)");
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        // Two points one step apart are the smallest grid with an edge, which the rotationAllowed
        // row needs.
        const ChildOutcome o = runCli({"grid", "--x", "0:2:1000", "--y", "0:1:1000", "--letters", "AB",
                                       "--lif", "site.json", "--lif-edges", "grid", "--stamp", stamp,
                                       "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        const QString file = dir.filePath(QStringLiteral("site.json"));
        // The untouched layout has to pass first, so that the refusal at the end can only come
        // from the replacement.
        QVERIFY(schemaErrors(file).isEmpty());
        QByteArray text = readFile(file);
        // If the tool's formatting changes and the text is no longer there, the test stops here
        // and shows the layout, before it would go on with an unchanged file.
        QVERIFY2(text.contains(from.toUtf8()), text.constData());
        text.replace(from.toUtf8(), to.toUtf8());
        // The changed text must still parse. Otherwise the validator would fail on the syntax and
        // prove nothing about the schema.
        QVERIFY(!QJsonDocument::fromJson(text).isNull());
        const QString broken = dir.filePath(QStringLiteral("broken.json"));
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        // Closing writes out the buffered bytes before the child process opens the file.
        out.close();
        QVERIFY(!schemaErrors(broken).isEmpty());
    }

    // A grid's edges: both ways between each pair of neighbours present in
    // the run, between nodes one step apart, each pair once.
    void gridEdgesJoinNeighbours_data()
    {
        QTest::addColumn<QStringList>("run");
        // Directed edges, so twice the number of neighbouring pairs.
        QTest::addColumn<int>("edges");
        QTest::addColumn<double>("stepMm");
        // 3 x 2: 2 x 2 pairs along X, 3 x 1 along Y.
        QTest::newRow("3 x 2") << QStringList{"--x", "0:3:1000", "--y", "0:2:1000"} << 14 << 1000.0;
        // Three pairs in each of 3 rows and two in each of 4 columns make 17 pairs, so 34 edges.
        // Turning the grid must change neither the count nor the step.
        QTest::newRow("4 x 3, turned 30")
            << QStringList{"--x", "0:4:800", "--y", "0:3:800", "--rotate", "30"} << 2 * (3 * 3 + 4 * 2) << 800.0;
        QTest::newRow("one point") << QStringList{"--x", "5:1:1000", "--y", "5:1:1000"} << 0 << 1000.0;
        // Four points in a line have 3 pairs and so 6 edges. With a count of 1 the X step plays no
        // part, and the expected distance is the Y step.
        QTest::newRow("one column") << QStringList{"--x", "0:1:1000", "--y", "0:4:500"} << 6 << 500.0;
        // Places 1..4 of the 3 x 2 grid: (0,1) (1,0) (1,1) (2,0); pairs
        // (1,0)-(1,1), (0,1)-(1,1), (1,0)-(2,0).
        QTest::newRow("a slice") << QStringList{"--x", "0:3:1000", "--y", "0:2:1000", "--range", "1:4"} << 6
                                 << 1000.0;
    }
    void gridEdgesJoinNeighbours()
    {
        if (!hasValidator())
            QSKIP("python3-jsonschema is missing (bash scripts/install-deps.sh --tests installs it)");
        QFETCH(QStringList, run);
        QFETCH(int, edges);
        QFETCH(double, stepMm);
        QTemporaryDir dir;
        // The map id ends in a backslash, which comes right before the closing quote in JSON. Left
        // unescaped, it would swallow that quote.
        const ChildOutcome o = runCli(QStringList{"grid", "--letters", "AB"} + run
                                      + QStringList{"--lif", "site.json", "--lif-edges", "grid",
                                                    "--lif-vehicle-type", "tugger", "--lif-map-id", "hall \"2\" 东\\",
                                                    "--stamp", stamp, "--out", dir.path(), "--quiet"});
        QVERIFY2(o.status == 0, o.err.constData());
        const QString file = dir.filePath(QStringLiteral("site.json"));
        const QString errors = schemaErrors(file);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        const QJsonObject layout = layoutOf(readJson(file));
        QMap<QString, QPointF> at;
        for (const QJsonValue &v : layout.value(QStringLiteral("nodes")).toArray()) {
            const QJsonObject n = v.toObject();
            // Escaped where JSON needs it, read back as given.
            QCOMPARE(n.value(QStringLiteral("mapId")).toString(), QString::fromUtf8("hall \"2\" 东\\"));
            const QJsonObject p = n.value(QStringLiteral("nodePosition")).toObject();
            at.insert(n.value(QStringLiteral("nodeId")).toString(),
                      {p.value(QStringLiteral("x")).toDouble(), p.value(QStringLiteral("y")).toDouble()});
        }
        const QJsonArray list = layout.value(QStringLiteral("edges")).toArray();
        QCOMPARE(list.size(), edges);
        QSet<QString> ids;
        QSet<QPair<QString, QString>> pairs;
        for (const QJsonValue &v : list) {
            const QJsonObject e = v.toObject();
            const QString a = e.value(QStringLiteral("startNodeId")).toString();
            const QString b = e.value(QStringLiteral("endNodeId")).toString();
            // An unknown id would give the point (0, 0) from value(), so both ends are looked up
            // before the distance is taken.
            QVERIFY2(at.contains(a) && at.contains(b), qPrintable(a + " " + b));
            ids.insert(e.value(QStringLiteral("edgeId")).toString());
            pairs.insert({a, b});
            const QJsonObject props = e.value(QStringLiteral("vehicleTypeEdgeProperties")).toArray().at(0).toObject();
            QCOMPARE(props.value(QStringLiteral("vehicleTypeId")).toString(), QStringLiteral("tugger"));
            // The default of false makes a missing or non-boolean property fail as well.
            QCOMPARE(props.value(QStringLiteral("rotationAllowed")).toBool(false), true);
            // One grid step apart; a turned grid's points are truncated to whole mm.
            const QPointF d = at.value(a) - at.value(b);
            // Positions are in metres, hence the factor 1000. Truncation moves a coordinate by
            // less than 1 mm, so a difference along one axis by less than 2 mm and the length by
            // less than 2.83 mm, which the limit of 3 covers.
            QVERIFY2(std::abs(std::hypot(d.x(), d.y()) * 1000 - stepMm) < 3, qPrintable(a + " " + b));
        }
        // Sets drop repeats, so sizes equal to the edge count prove that no edge id and no
        // directed pair occurs twice.
        QCOMPARE(ids.size(), edges);
        QCOMPARE(pairs.size(), edges);
        // Together with the count this shows that each connection runs both ways: 14 edges of the
        // 3 x 2 grid are 7 pairs and their reverses.
        for (const auto &p : pairs)
            QVERIFY(pairs.contains({p.second, p.first}));
    }

    // Markers with no floor position (a rack row's) get no node and are
    // named; the layout is still written.
    void markersWithoutPositionAreNamed()
    {
        QTemporaryDir dir;
        const ChildOutcome o = runCli({"values", "4711", "12AB34", "815", "--lif", "site.json",
                                       "--stamp", stamp, "--out", dir.path(), "--quiet"});
        // A marker without a position is reported but is no failure, so the run still ends with 0.
        // The messages appear on stderr in spite of --quiet.
        QCOMPARE(o.status, 0);
        QVERIFY2(o.err.contains("\"4711\" has no floor position"), o.err.constData());
        QVERIFY2(o.err.contains("\"815\" has no floor position"), o.err.constData());
        QVERIFY(!o.err.contains("12AB34"));
        const QJsonArray nodes = layoutOf(readJson(dir.filePath(QStringLiteral("site.json"))))
                                     .value(QStringLiteral("nodes")).toArray();
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(nodes.at(0).toObject().value(QStringLiteral("nodeId")).toString(), QStringLiteral("12AB34"));
    }

    // A taken name is kept: the layout goes to the next free one.
    void takenNameIsKept()
    {
        QTemporaryDir dir;
        QFile taken(dir.filePath(QStringLiteral("site.json")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
        taken.close();
        const ChildOutcome o = runCli({"values", "1AB2", "--lif", "site.json", "--stamp", stamp,
                                       "--out", dir.path(), "--quiet"});
        QCOMPARE(o.status, 0);
        // The old content must be unchanged, which rules out both overwriting and appending.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("site.json"))), QByteArray("mine"));
        // The name actually used is reported even with --quiet, since it differs from the one
        // asked for.
        QVERIFY2(o.err.contains("site-2.json"), o.err.constData());
        QCOMPARE(layoutOf(readJson(dir.filePath(QStringLiteral("site-2.json"))))
                     .value(QStringLiteral("nodes")).toArray().size(), 1);
    }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class, as done below. The
// included name must follow the name of this file.
QIRA_TEST_MAIN(TestCliLif)
#include "tst_clilif.moc"
