// SPDX-License-Identifier: Apache-2.0
// The site map files: the CSV and the JSON hold the same records, the plan
// renders every positioned marker with its label or counts it in a note, the
// files (tables, plan, overview) go in beside the markers without replacing
// anything, and each record's files and page are the ones that hold its
// marker. The plan's scale and labels in detail: tst_siteplan.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "core/style/codeparam.h"
#include "core/style/codeparamjson.h"
#include "core/values/codevalues.h"
#include "csvreader.h"
#include "markerdecoder.h"
#include "core/render/markerrenderer.h"
#include "core/output/outputnames.h"
#include "core/values/placement.h"
#include "core/output/sheetpdf.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/output/sitemaptable.h"
#include "core/output/siteoverview.h"
#include "core/output/siteplan.h"
#include "core/output/siteplanlayout.h"

namespace {

// A file that cannot be opened reads as empty bytes, so a missing output shows up as a failed
// comparison with its expected contents and needs no check of its own.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates what was there, and a short write counts as failure just like a failed open.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Hidden entries are listed too, so a leftover temporary file with a leading dot would be noticed.
// Sorting by name lets callers compare the result with a literal list.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A mixed set: every mode, awkward text, known and unknown fields.
MarkerPlacements mixedSet()
{
    // The order of the appended runs matters: the tests below address records by index, and the
    // plan test counts positioned markers run by run. The first four records are the 2 by 2 grid,
    // turned 30 degrees about its start point.
    MarkerPlacements set;
    CodeParam ground = CodeParam::groundDefaults();
    const CodeRun grid = groundGridRun({0, 2, 100, 0, 2, 100}, "A", "B",
                                       {true, 30.0, RotationPivot::StartPoint, {}});
    set += grid.placements;
    set += crossRun(-500, 300, 70, 12.5, "C", "D").placements;
    set += obliqueRun({0, 0, 1000, 0, 300}, "E", "F").placements;
    set += rackRowRun(10, 2, -49).placements;
    // The four values from here on stress the writers: negative coordinates, a comma with quotes
    // and a CRLF, non-ASCII text, and a text starting with an equals sign. They must come back
    // from the CSV unchanged.
    set.append(Placement::fromValue("-49AB-1", PlacementMode::GroundSingle));
    set.append(Placement::fromValue("a,b \"quoted\"\r\nnext line", PlacementMode::GroundCsv));
    set.append(Placement::fromValue("货架一号", PlacementMode::RackSingle));
    set.append(Placement::fromValue("=1+1", PlacementMode::RackCsv));
    // The pointer stays valid only while the set is not resized, so all the appending is done
    // before this line.
    MarkerPlacement *all = set.data();
    for (int i = 0; i < set.size(); ++i) {
        Placement::setStyle(all[i], ground);
        // The moduli here differ from field to field so that set and unset fields meet in many
        // combinations. Read-back cycles Unknown, Yes, No for i = 0, 1, 2, which gives an empty
        // field, true and false in the tables.
        all[i].readBack = i % 3 == 0 ? ReadBack::Unknown : i % 3 == 1 ? ReadBack::Yes : ReadBack::No;
        if (i % 2 == 0)
            all[i].pngFile = QStringLiteral("D%1-W16-L16-2021-03-05-143210.png").arg(i);
        // Only odd indexes 1, 5, 9 and so on get an SVG name, so no record here has both a PNG and
        // an SVG. The comma and quotes in the name force CSV quoting outside the value column too.
        if (i % 4 == 1)
            all[i].svgFile = QStringLiteral("D%1, \"svg\".svg").arg(i);
        // Record 3 alone of this set has no page, which exercises the empty field in the CSV and
        // the null in the JSON.
        if (i != 3)
            all[i].pdfPage = i + 1;
        if (i % 3 != 2) {
            // Both numbers count from 1 with twelve cells to a sheet: i = 10 gives sheet 1, cell
            // 11, and i = 12 gives sheet 2, cell 1.
            all[i].sheet = i / 12 + 1;
            all[i].cell = i % 12 + 1;
        }
        if (i % 5 == 1)
            all[i].printer = QStringLiteral("Office, \"laser\" 2");
        if (i % 6 != 4)
            all[i].setId = QStringLiteral("1a2b3c4d");
    }
    return set;
}

// Runs a tool to its end and returns what it wrote to standard error, for use as a failure
// message. The exit code becomes -1 when the tool did not start, crashed or ran past two minutes,
// so a caller that checks for 0 catches those cases as well.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, args);
    const bool done = process.waitForFinished(120000);
    if (exitCode)
        *exitCode = done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardError());
}

// Returns a path whose parent is a plain file, for the test that needs each write to fail.
// Permission bits would not do, since root ignores them.
QString brokenDirectory(const QTemporaryDir &tmp)
{
    // A regular file as parent: nothing can be created below it, even as root.
    const QString file = tmp.filePath("plain-file");
    writeFile(file, "x");
    return file + "/dir";
}

// One label as drawn: the value is the text element's own characters, the page is the content of
// the tspan inside it. The page stays empty when there is no tspan.
struct PlanLabel
{
    QString value;
    QString page;
};

// Labels of the plan and the number of marker squares, read as XML.
bool readPlan(const QByteArray &svg, QList<PlanLabel> *labels, int *squares, QString *error)
{
    // Labels are appended in document order, so the caller passes an empty list; the square count
    // is reset here. The group variable holds the id of the g element opened last, and a rect
    // counts as a marker only while that id is "markers". This keeps the frame or other rectangles
    // of the drawing out of the count.
    QXmlStreamReader xml(svg);
    QString group;
    *squares = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("g")) {
            group = xml.attributes().value("id").toString();
        } else if (xml.name() == QLatin1String("rect") && group == QLatin1String("markers")) {
            ++*squares;
        } else if (xml.name() == QLatin1String("text")
                   && xml.attributes().value("class") == QLatin1String("label")) {
            PlanLabel label;
            // The reader stands on the start tag of the text element, so one step brings it to the
            // characters. They must be taken before moving on to the tspan, because each step
            // discards the previous token's text.
            xml.readNext();
            label.value = xml.text().toString();
            if (xml.readNextStartElement() && xml.name() == QLatin1String("tspan"))
                label.page = xml.readElementText();
            labels->append(label);
        }
    }
    // The loop also ends on malformed or truncated XML, so reaching the end proves nothing by
    // itself; only the error state tells a whole document from a broken one.
    if (xml.hasError())
        *error = xml.errorString();
    return !xml.hasError();
}

} // namespace

namespace {

// The map files of a save stamped `stamp`, as the window writes them.
SaveReport saveMap(const QString &dir, MarkerPlacements placements, const QString &stamp,
                   const QString &setId = QString())
{
    // Of the five output switches only the last one, the map, is on. The placements are taken by
    // value because feeding a stage can write into the records, and the callers go on comparing
    // against their own set. No images or names are passed, since the map is made from the records
    // alone.
    OutputRequest request = OutputRequest::window(dir, stamp, false, false, false, false, true);
    request.setId = setId;
    SaveOutputs outputs(request);
    return SetSave::feed(outputs, SaveOutputs::Stage::Map, MarkerImageList(), QStringList(), placements);
}

} // namespace

// Qt Test calls the private slots one by one, and a slot with a _data twin runs once per row of
// that table. The class has no fields, and each test that writes files makes its own temporary
// directory, so tests can be run singly or reordered.
class TestSiteMap : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails. A machine without
    // the renderers thus reports the missing tool by name, where the tests themselves would only
    // show an exit code of -1.
    void initTestCase()
    {
        for (const char *tool : {"rsvg-convert", "pdftoppm"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(QString("%1 is needed (librsvg2-bin, poppler-utils)").arg(tool)));
    }

    void metres_data()
    {
        QTest::addColumn<qint64>("mm");
        QTest::addColumn<QString>("metres");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("whole metres") << qint64(2000) << "2";
        QTest::newRow("half") << qint64(1500) << "1.5";
        // The fraction has to be padded to three digits: 49 mm is 0.049, and joining the bare
        // remainder to the whole part would give 0.49. Trailing zeros are dropped, as in 1500 mm
        // giving 1.5.
        QTest::newRow("below one metre") << qint64(49) << "0.049";
        QTest::newRow("negative") << qint64(-300) << "-0.3";
        // Dividing -1 by 1000 as integers gives 0, which has no sign, so the minus must come from
        // the millimetres and not from the whole metres.
        QTest::newRow("negative below a metre") << qint64(-1) << "-0.001";
        // 4,800,000,000 is more than an unsigned 32-bit number can hold (4,294,967,295), so a
        // narrowing anywhere on the way would change the result.
        QTest::newRow("past 32 bits") << qint64(4800000000) << "4800000";
        // This number has no positive counterpart in 64 bits, so simply negating it to print the
        // digits would overflow.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min()
                                       << "-9223372036854775.808";
    }

    void metres()
    {
        QFETCH(qint64, mm);
        QFETCH(QString, metres);
        QCOMPARE(SiteMapTable::metresText(mm), metres);
    }

    // Read with an RFC 4180 parser and with QJsonDocument, the two files give
    // the same records, and both give what the placements hold.
    void csvAndJsonSameRecords()
    {
        const MarkerPlacements set = mixedSet();
        const QByteArray csv = SiteMapTable::csv(set);
        // The byte order mark is three bytes long. It is checked here and cut off before parsing,
        // or it would become part of the first header name.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QList<QStringList> records;
        int errorAt = -1;
        QVERIFY2(readRfc4180(QString::fromUtf8(csv.mid(3)), &records, &errorAt),
                 qPrintable(QString("stopped at %1").arg(errorAt)));
        // Later checks address columns by their position in this list: 11 is png_file, 13
        // pdf_page, 14 sheet, 15 cell, 17 set_id. A column inserted before the end shifts these
        // numbers here and in the tests that read saved maps.
        const QStringList header{"value", "mode", "x_mm", "y_mm", "angle_deg", "x_m", "y_m",
                                 "theta_rad", "symbol_size", "symbol_side_mm", "read_back",
                                 "png_file", "svg_file", "pdf_page", "sheet", "cell", "printer",
                                 "set_id", "style_symbol_side_mm", "symbol_height_mm", "module_mm",
                                 "symbol_modules", "zpl_file", "zpl_label", "label_symbol_side_mm",
                                 "label_symbol_height_mm", "label_module_dots"};
        // Asking with value() yields an empty list when no record was parsed, so the test fails in
        // the comparison and does not stop on an out of range index.
        QCOMPARE(records.value(0), header);
        QCOMPARE(records.size(), set.size() + 1);

        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(SiteMapTable::json(set), &parseError);
        QCOMPARE(parseError.error, QJsonParseError::NoError);
        QVERIFY(doc.isObject());
        const QJsonArray rows = doc.object().value("markers").toArray();
        QCOMPARE(rows.size(), set.size());

        // These columns must be JSON strings even where the text could pass for a number. Of the
        // rest, read_back is a boolean and the others are numbers.
        const QStringList textColumns{"value", "mode", "symbol_size", "symbol_modules", "zpl_file", "png_file", "svg_file", "printer",
                                      "set_id"};
        for (int r = 0; r < set.size(); ++r) {
            const QStringList csvRow = records.at(r + 1);
            const QJsonObject o = rows.at(r).toObject();
            QCOMPARE(csvRow.size(), header.size());
            // Equal key counts, together with the look-up of each header name below, show that the
            // JSON has exactly the CSV's columns. An unset field must be present as null: a
            // missing key reads as undefined, which fails the isNull check.
            QCOMPARE(o.keys().size(), header.size());
            for (int c = 0; c < header.size(); ++c) {
                const QString &key = header.at(c);
                const QString &field = csvRow.at(c);
                const QJsonValue v = o.value(key);
                const QByteArray where = QString("row %1, %2: '%3'").arg(r).arg(key, field).toUtf8();
                // An empty CSV field stands for null in the JSON. The value column is exempt,
                // since an empty value is still a text and has to be a string there.
                if (field.isEmpty() && key != "value") {
                    QVERIFY2(v.isNull(), where.constData());
                } else if (textColumns.contains(key)) {
                    QVERIFY2(v.isString() && v.toString() == field, where.constData());
                } else if (key == "read_back") {
                    QVERIFY2(v.isBool() && (v.toBool() ? "true" : "false") == field, where.constData());
                } else {
                    // The comparison is exact, with no tolerance, so both writers must give digits
                    // that parse to the same double.
                    bool ok = false;
                    const double number = field.toDouble(&ok);
                    QVERIFY2(ok && v.isDouble() && v.toDouble() == number, where.constData());
                }
            }
            // What the record says.
            const MarkerPlacement &p = set.at(r);
            // Up to here the two files were only compared with each other, and a mistake common to
            // both would pass. From here on the fields are held against the placement itself.
            QCOMPARE(csvRow.at(0), p.value);
            QCOMPARE(csvRow.at(1), Placement::modeName(p.mode));
            // Coordinates are whole millimetres written as plain integers, and a marker without a
            // position has an empty field, which keeps it apart from one at 0.
            QCOMPARE(csvRow.at(2), p.xMm ? QString::number(*p.xMm) : QString());
            QCOMPARE(csvRow.at(3), p.yMm ? QString::number(*p.yMm) : QString());
            QCOMPARE(csvRow.at(11), p.pngFile);
            QCOMPARE(csvRow.at(12), p.svgFile);
            if (p.pdfPage)
                QCOMPARE(o.value("pdf_page").toDouble(), double(*p.pdfPage));
            else
                QVERIFY(o.value("pdf_page").isNull());
            QCOMPARE(csvRow.at(14), p.sheet ? QString::number(*p.sheet) : QString());
            QCOMPARE(csvRow.at(15), p.cell ? QString::number(*p.cell) : QString());
            QCOMPARE(csvRow.at(16), p.printer);
            QCOMPARE(csvRow.at(17), p.setId);
            if (p.xMm)
                QCOMPARE(o.value("x_m").toDouble(), double(*p.xMm) / 1000.0);
            // Angles are stored in degrees, so 30 must give 30 * pi / 180 = 0.5235987755982988
            // radians.
            if (p.angleDeg)
                QCOMPARE(o.value("theta_rad").toDouble(), *p.angleDeg * 3.141592653589793 / 180.0);
        }
        // A few fields spelt out.
        QCOMPARE(records.at(2).mid(0, 8), (QStringList{"49MB86", "ground_grid", "-49", "86", "30",
                                                       "-0.049", "0.086", "0.5235987755982988"}));
        QCOMPARE(records.at(1).at(8), QString("14x14"));
        // The page prints 14 modules of 36 px on 1334 px over 60 mm; the style says 23.
        QCOMPARE(CodeParam::groundDefaults().moduleSize, 23);
        // 14 modules of 36 px make 504 px, and 504 / 1334 * 60 mm = 22.6687 mm.
        QCOMPARE(records.at(1).at(9), QString("22.6687"));
        // The style's nominal 23 mm and the measured size stand in separate columns. One module is
        // 36 / 1334 * 60 = 1.6192 mm.
        QCOMPARE(records.at(1).mid(18, 4), (QStringList{"23", "22.6687", "1.6192", "14x14"}));
    }

    // The JSON map says what it is and in what units and frame, then which
    // set, style, printer and labels; its markers follow, its files last.
    void jsonHeadDescribesTheMap()
    {
        SiteMapTable::JsonHeader header;
        header.setId = QStringLiteral("0f1e2d3c");
        CodeParam style = CodeParam::rackDefaults();
        style.moduleSize = 17;
        header.style = style;
        header.printer.name = QStringLiteral("office laser");
        header.printer.scaleX = 0.996;
        header.printer.scaleY = 1.002;
        LabelGrid grid;
        grid.dpi = 300;
        grid.widthMm = 101.6;
        grid.heightMm = 152.4;
        header.labels = grid;
        const QByteArray bytes = SiteMapTable::json(mixedSet(), header, QJsonObject{{"pdf", "m.pdf"}});
        // The order of the keys is checked on the raw bytes because it is lost on parsing:
        // QJsonObject keeps its keys sorted, which would put "files" ahead of "format".
        QVERIFY(bytes.startsWith("{\n    \"format\": \"qira-dmcode site map\",\n    \"version\": 2,\n"));
        // Each marker an object indented inside the array, as QJsonDocument would.
        QVERIFY(bytes.contains("\"markers\": [\n        {\n            \"angle_deg\""));
        QVERIFY(bytes.contains("\n        },\n        {\n            \""));
        QVERIFY(bytes.endsWith("\n    ],\n    \"files\": {\n        \"pdf\": \"m.pdf\"\n    }\n}\n"));
        const QJsonObject map = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(map.value("units").toObject(),
                 (QJsonObject{{"length", "mm"}, {"angle", "deg"}, {"x_m/y_m", "m"}, {"theta_rad", "rad"}}));
        const QJsonObject frame = map.value("frame").toObject();
        for (const char *key : {"x", "y", "angle", "origin"})
            QVERIFY2(frame.value(key).isString(), key);
        // The frame in the words a fleet manager's import reads.
        QCOMPARE(frame.value("x").toString(), QStringLiteral("east/right"));
        QCOMPARE(frame.value("y").toString(), QStringLiteral("north/up"));
        QCOMPARE(frame.value("angle").toString(), QStringLiteral("counter-clockwise from +x"));
        QCOMPARE(frame.value("origin").toString(), QStringLiteral("the grid's (0, 0)"));
        QCOMPARE(map.value("set_id").toString(), header.setId);
        CodeParam read;
        QString error;
        // The style object is passed through the normal style reader, so a style taken out of a
        // map must load like one of its own. Both sides are then compared as compact JSON text.
        QVERIFY2(CodeParamJson::fromJson(QJsonDocument(map.value("style").toObject()).toJson(), read, &error),
                 qPrintable(error));
        QCOMPARE(CodeParamJson::toCompactJson(read), CodeParamJson::toCompactJson(style));
        // Comparing whole objects also fails on an extra key. The header above sets no measuring
        // date, and the key must still be there as null.
        QCOMPARE(map.value("printer").toObject(),
                 (QJsonObject{{"name", "office laser"}, {"scale_x", 0.996}, {"scale_y", 1.002},
                              {"measured", QJsonValue::Null}}));
        QCOMPARE(map.value("labels").toObject(),
                 (QJsonObject{{"dpi", 300}, {"width_mm", 101.6}, {"height_mm", 152.4}}));
        QCOMPARE(map.value("markers").toArray().size(), mixedSet().size());
        QCOMPARE(map.value("files").toObject(), (QJsonObject{{"pdf", "m.pdf"}}));

        // Without any of them: nulls, the keys still there.
        const QJsonObject bare = QJsonDocument::fromJson(SiteMapTable::json({})).object();
        for (const char *key : {"set_id", "style", "printer", "labels"})
            QVERIFY2(bare.contains(key) && bare.value(key).isNull(), key);
        QCOMPARE(bare.value("markers").toArray().size(), 0);
    }

    // Every positioned marker is a square; its label (value, XML escaped,
    // and PDF page) is on the plan, or counted in the note where it would
    // overlap. The markers here lie close together, the escaped one apart.
    void planRenders()
    {
        QTemporaryDir tmp;
        MarkerPlacements set = mixedSet();
        set.append(Placement::fromValue("7AB7 & <b>", PlacementMode::GroundSingle));  // no place
        set.append(Placement::fromValue("3000AB3000", PlacementMode::GroundSingle));
        // The text is replaced after the position was read from "3000AB3000", so the marker keeps
        // its place well away from the others and its label has room.
        set.last().value = QStringLiteral("7AB8 & <b>\x01");   // text the XML must escape
        int positioned = 0;
        for (const MarkerPlacement &p : set)
            positioned += p.hasPosition() ? 1 : 0;
        // Four from the grid, five from the cross, five from the oblique run, then "-49AB-1" and
        // "3000AB3000". The rack markers and the free texts have no position and must not be
        // drawn.
        QCOMPARE(positioned, 4 + 5 + 5 + 1 + 1);

        const QByteArray svg = SitePlan::svg(set);
        QList<PlanLabel> labels;
        int squares = 0;
        QString error;
        QVERIFY2(readPlan(svg, &labels, &squares, &error), qPrintable(error));
        QCOMPARE(squares, positioned);
        // Walks set and labels side by side: a marker whose value equals the next unused label
        // takes it, any other counts as left out. This works because labels are drawn in the order
        // of the set, and the check after the loop that all labels were used up fails if one is
        // foreign or out of order.
        int k = 0, missing = 0;
        for (const MarkerPlacement &p : set) {
            if (!p.hasPosition())
                continue;
            QString value = p.value;
            // XML 1.0 does not allow the control character U+0001, not even as a character
            // reference, so the plan has to show the replacement character in its place.
            value.replace(QChar(1), QChar(0xFFFD));
            if (k < labels.size() && labels.at(k).value == value) {
                QCOMPARE(labels.at(k).page,
                         p.pdfPage ? QString("p. %1").arg(*p.pdfPage) : QString("p. \u2013"));
                ++k;
            } else {
                ++missing;
            }
        }
        QCOMPARE(k, labels.size());
        QCOMPARE(labels.last().value, QString("7AB8 & <b>\uFFFD"));
        QVERIFY(labels.size() >= 2);
        const QRegularExpression note("Values left out for (\\d+) of (\\d+) markers");
        const QRegularExpressionMatch m = note.match(QString::fromUtf8(svg));
        // With no note in the plan the number left out is taken as 0, so a note that is absent
        // while labels are missing fails here.
        QCOMPARE(m.hasMatch() ? m.captured(1).toInt() : 0, missing);
        if (missing > 0)
            QCOMPARE(m.captured(2).toInt(), positioned);

        const QString path = tmp.filePath("plan.svg");
        const QString png = tmp.filePath("plan.png");
        QVERIFY(writeFile(path, svg));
        int exitCode = -1;
        // Rendering with a separate program checks more than well-formed XML: the file has to be
        // an SVG that another reader can draw.
        const QString stderrText = run("rsvg-convert", {"-o", png, path}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(stderrText));
        const QImage picture(png);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() > 100 && picture.height() > 100);
        // Something is drawn: dark pixels of lines and texts.
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        int dark = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                dark += qGray(grey.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY(dark > 200);
    }

    // To scale: the page size is in millimetres and the viewBox as wide, so
    // a user unit is a paper millimetre; two markers 10 m apart are 10 m / N
    // apart on it, a marker square 60 mm / N, N the scale the title states.
    void planToScale()
    {
        MarkerPlacements set;
        set.append(Placement::fromValue("0AB0", PlacementMode::GroundSingle));
        set.append(Placement::fromValue("10000AB0", PlacementMode::GroundSingle));
        QXmlStreamReader xml(SitePlan::svg(set));
        // Stops on the root element, whose attributes must be read before the reader moves on.
        QVERIFY(xml.readNextStartElement());
        const QString width = xml.attributes().value("width").toString();
        QVERIFY(width.endsWith("mm"));
        const QStringList box = xml.attributes().value("viewBox").toString().split(' ');
        QCOMPARE(box.size(), 4);
        // Compared as text, so the width and the viewBox must be written with the same digits.
        QCOMPARE(box.at(2) + "mm", width);
        QCOMPARE(box.at(0), QString("0"));
        double scale = 0;
        QList<QPointF> centres;
        double edge = 0;
        QString group;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("g")) {
                group = a.value("id").toString();
            } else if (xml.name() == QLatin1String("title")) {
                const QString title = xml.readElementText();
                QVERIFY2(title.startsWith("Site plan 1:"), qPrintable(title));
                // "Site plan 1:" is 12 characters long, so "Site plan 1:20" leaves 20.
                scale = title.mid(12).toDouble();
            } else if (xml.name() == QLatin1String("rect") && group == QLatin1String("markers")) {
                edge = a.value("width").toDouble();
                centres << QPointF(a.value("x").toDouble() + edge / 2, a.value("y").toDouble() + edge / 2);
            }
        }
        // At 1:10 the markers alone would be 1000 mm apart, more than the 841 mm of A1's long
        // side. At 1:20 they are 500 mm apart and each square is 60 / 20 = 3 mm wide.
        QCOMPARE(scale, 20.0);   // 10 m at 1:10 with its margins is wider than A1
        QCOMPARE(centres.size(), 2);
        QCOMPARE(centres.at(1).x() - centres.at(0).x(), 10000 / scale);
        QCOMPARE(centres.at(1).y(), centres.at(0).y());
        QCOMPARE(edge, 60 / scale);
        QVERIFY(box.at(2).toDouble() > 10000 / scale && box.at(2).toDouble() <= 841);
    }

    // A set with rack markers only has nothing to place, and therefore no extent to derive a scale
    // from. The plan must still be a well-formed SVG that the renderer accepts, with no squares
    // and no labels.
    void planWithoutPositionsRenders()
    {
        QTemporaryDir tmp;
        MarkerPlacements set{Placement::fromValue("R1", PlacementMode::RackSingle)};
        QList<PlanLabel> labels;
        int squares = -1;
        QString error;
        const QByteArray svg = SitePlan::svg(set);
        QVERIFY2(readPlan(svg, &labels, &squares, &error), qPrintable(error));
        QVERIFY(labels.isEmpty());
        QCOMPARE(squares, 0);
        QVERIFY(writeFile(tmp.filePath("p.svg"), svg));
        int exitCode = -1;
        run("rsvg-convert", {"-o", tmp.filePath("p.png"), tmp.filePath("p.svg")}, &exitCode);
        QCOMPARE(exitCode, 0);
    }

    void filesGoInBesideTheMarkers()
    {
        QTemporaryDir tmp;
        const MarkerPlacements set = mixedSet();
        // No set id is given, so the records keep the ids they came with; that is why the saved
        // tables can be compared with ones made directly from the set.
        const SaveReport report = saveMap(tmp.path(), set, "2021-03-05-143210");
        QVERIFY(report.ok());
        QCOMPARE(report.written, 4);
        // The double slash is part of the paths as the report gives them, and those are compared
        // as text. The file system treats it as a single one.
        const QString stem = tmp.path() + "//map_2021-03-05-143210";
        // The table comes first in the order of writing, because the JSON and the plan refer to it
        // by the name it was finally given.
        QCOMPARE(report.writtenPaths,
                 (QStringList{stem + ".csv", stem + ".json", stem + ".svg", stem + ".png"}));
        QCOMPARE(readAll(stem + ".csv"), SiteMapTable::csv(set));
        // Its tail names the table written before it.
        QCOMPARE(readAll(stem + ".json"),
                 SiteMapTable::json(set, {}, QJsonObject{{"map_csv", "map_2021-03-05-143210.csv"}}));
        // The plan's note on left-out labels names the table beside it.
        const SitePlanLayout layout = SitePlanLayout::make(set, "map_2021-03-05-143210.csv");
        QCOMPARE(readAll(stem + ".svg"), SitePlan::svg(layout));
        QCOMPARE(readAll(stem + ".png"), SiteOverview::png(layout));
        // The exact listing also shows that no temporary file stays behind.
        QCOMPARE(entries(tmp.path()), (QStringList{"map_2021-03-05-143210.csv",
                                                   "map_2021-03-05-143210.json",
                                                   "map_2021-03-05-143210.png",
                                                   "map_2021-03-05-143210.svg"}));
    }

    // A save names its set in every row, whatever the records held; the
    // JSON stays an array of row objects, the id a field of each.
    void saveNamesItsSetInEveryRow()
    {
        QTemporaryDir tmp;
        // Some of these records carry another set's id and some carry none; both kinds must end up
        // with the id of this save.
        const MarkerPlacements set = mixedSet();
        const QString id = QStringLiteral("0f1e2d3c");
        QVERIFY(saveMap(tmp.path(), set, "2021-03-05-143210", id).ok());
        const QString stem = tmp.path() + "//map_2021-03-05-143210";
        QList<QStringList> records;
        QVERIFY(readRfc4180(QString::fromUtf8(readAll(stem + ".csv").mid(3)), &records));
        QCOMPARE(records.size(), set.size() + 1);
        QCOMPARE(records.first().at(17), QString("set_id"));
        const QJsonObject map = QJsonDocument::fromJson(readAll(stem + ".json")).object();
        QCOMPARE(map.value("set_id").toString(), id);
        const QJsonArray rows = map.value("markers").toArray();
        QCOMPARE(rows.size(), set.size());
        for (int r = 0; r < set.size(); ++r) {
            QCOMPARE(records.at(r + 1).at(17), id);
            // Columns 0 to 16 lie before set_id and must be the same as in the records passed in:
            // only the id is replaced.
            QCOMPARE(records.at(r + 1).mid(0, 17), SiteMapTable::fields(set.at(r)).mid(0, 17));
            QCOMPARE(rows.at(r).toObject().value("set_id").toString(), id);
        }
    }

    void takenNamesAreNotReplaced()
    {
        QTemporaryDir tmp;
        const MarkerPlacements set = mixedSet();
        const QString stem = tmp.path() + "//map_2021-03-05-143210";
        // Two table names and one picture name are taken beforehand, while the JSON and SVG names
        // are free.
        QVERIFY(writeFile(stem + ".csv", "someone else's"));
        QVERIFY(writeFile(stem + "-2.csv", "and another"));
        QVERIFY(writeFile(stem + ".png", "a picture"));

        const SaveReport first = saveMap(tmp.path(), set, "2021-03-05-143210");
        // Each file type is numbered by itself: the table skips to -3, the picture to -2, and the
        // other two keep the plain name. Files of one save can therefore carry different numbers.
        QCOMPARE(first.writtenPaths,
                 (QStringList{stem + "-3.csv", stem + ".json", stem + ".svg", stem + "-2.png"}));
        QCOMPARE(readAll(stem + ".csv"), QByteArray("someone else's"));
        QCOMPARE(readAll(stem + "-2.csv"), QByteArray("and another"));
        QCOMPARE(readAll(stem + ".png"), QByteArray("a picture"));
        QCOMPARE(readAll(stem + "-3.csv"), SiteMapTable::csv(set));
        // The note names the table as it was written.
        QVERIFY(readAll(stem + ".svg").contains("; see map_2021-03-05-143210-3.csv</text>"));

        // The same second again: every file numbered on, nothing replaced.
        const SaveReport second = saveMap(tmp.path(), set, "2021-03-05-143210");
        // Each type takes the next free number after the first save, so nothing written then is
        // touched.
        QCOMPARE(second.writtenPaths,
                 (QStringList{stem + "-4.csv", stem + "-2.json", stem + "-2.svg", stem + "-3.png"}));
        // The first JSON names the table by the name it got.
        QCOMPARE(readAll(stem + ".json"),
                 SiteMapTable::json(set, {}, QJsonObject{{"map_csv", "map_2021-03-05-143210-3.csv"}}));
        // No temporary file is left behind.
        QCOMPARE(entries(tmp.path()).size(), 4 + 2 + 2 + 3);
    }

    void unwritableDirectoryFails()
    {
        QTemporaryDir tmp;
        const QString dir = brokenDirectory(tmp);
        const SaveReport report =
            saveMap(dir, mixedSet(), "2021-03-05-010203");
        // A failure does not end the stage: each of the four files is tried and counted. The
        // message kept is the first one, which belongs to the table because it is written first.
        QCOMPARE(report.written, 0);
        QCOMPARE(report.failed, 4);
        QVERIFY(report.firstFailure.startsWith(dir + "//map_2021-03-05-010203.csv: "));
    }

    // Each record names its own marker's files; one whose file failed
    // names none, and the others keep theirs.
    void recordsNameTheirOwnFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("pngFiles");

        const QString s = "-2021-03-05-143210";
        // The number follows the stamp, and the second "DA-W1" gets -2 although another name lies
        // between the two.
        QTest::newRow("shared names numbered")
            << QStringList{"DA-W1", "DB-W1", "DA-W1"}
            << QStringList{"DA-W1" + s + ".png", "DB-W1" + s + ".png", "DA-W1" + s + "-2.png"};
        // A name of 300 characters exceeds the 255 that common file systems allow, so that file
        // cannot be created. The third record must still get its own -2 file, with no shift caused
        // by the failure before it.
        QTest::newRow("a failed file leaves only its own record empty")
            << QStringList{"DA-W1", QString(300, 'x'), "DA-W1"}
            << QStringList{"DA-W1" + s + ".png", "", "DA-W1" + s + "-2.png"};
        // A slash would otherwise point into a subdirectory; it and the colon each become an
        // underscore.
        QTest::newRow("unsafe characters in the name")
            << QStringList{"D1/2:3-W1"} << QStringList{"D1_2_3-W1" + s + ".png"};
        // A name shaped like a time stamp must be kept whole, with the real stamp added after it
        // and the number after that.
        QTest::newRow("name that looks like a stamp")
            << QStringList{"D2021-01-01-000000", "D2021-01-01-000000"}
            << QStringList{"D2021-01-01-000000" + s + ".png", "D2021-01-01-000000" + s + "-2.png"};
    }
    void recordsNameTheirOwnFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, pngFiles);
        QTemporaryDir tmp;
        MarkerImageList images;
        // One picture serves for all names, since only the file names are under test here.
        const QImage marker = renderMarker("1AB1", CodeParam::groundDefaults()).image;
        for (int i = 0; i < names.size(); ++i)
            images.append(marker);
        MarkerPlacements set(names.size());
        SaveOutputs outputs(OutputRequest::window(tmp.path(), "2021-03-05-143210", true, true, false, false, false));
        // The result is not checked because one row contains a file that is meant to fail. The
        // stage writes the names of the created files into the set, which is what the loop below
        // reads.
        SetSave::feed(outputs, SaveOutputs::Stage::Files, images, names, set);
        QStringList png, svg;
        for (const MarkerPlacement &p : set) {
            png << p.pngFile;
            svg << p.svgFile;
            QVERIFY(!p.pdfPage);
            QVERIFY(!p.sheet && !p.cell);
        }
        QCOMPARE(png, pngFiles);
        // replaceInStrings changes pngFiles in place, so the comparison with the PNG names has to
        // come first. The empty entry of a failed file stays empty, which means its SVG must have
        // failed as well.
        QCOMPARE(svg, pngFiles.replaceInStrings(".png", ".svg"));
    }

    // A real save: every record's PNG file, SVG file, PDF page and sheet cell
    // hold the marker of its value. The values share their first eight
    // characters, so the files share a name stem; there are more than a
    // sheet holds.
    void pagesAndFilesHoldTheirMarker()
    {
        QTemporaryDir tmp;
        // Together with the ten added below these are 14 markers, so twelve fill the first sheet
        // and two go onto the second. The loop's first value is "0AB0" again, which puts a
        // duplicate into the set.
        QStringList values{"10000000AB1", "10000000AB2", "0AB0", "10000000AB3"};
        for (int i = 0; i < 10; ++i)
            values << QString("%1AB%2").arg(i * 100).arg(i * 200);
        const CodeParam param = CodeParam::groundDefaults();
        MarkerImageList images;
        QStringList names;
        MarkerPlacements set;
        for (const QString &v : values) {
            const MarkerResult r = renderMarker(v, param);
            QVERIFY(r.ok());
            images.append(r.image);
            names << r.name;
            set.append(Placement::fromValue(v, PlacementMode::GroundCsv));
            Placement::setStyle(set.last(), param);
        }
        OutputRequest request = OutputRequest::window(tmp.path(), "2022-01-02-030405", true, true,
                                                      true, true, true);
        request.sheetInfo = {QString(), QDateTime(), "50 mm", QFont()};
        SaveOutputs outputs(request);
        // The map stage is left for later: each stage here records its files, pages or cells in
        // the set, and the map can only list what is already there.
        for (const SaveOutputs::Stage stage : {SaveOutputs::Stage::Files, SaveOutputs::Stage::Pdf,
                                               SaveOutputs::Stage::Sheets})
            QVERIFY(SetSave::feed(outputs, stage, images, names, set).ok());
        const SaveReport pdf = outputs.report(SaveOutputs::Stage::Pdf);
        const SaveReport sheets = outputs.report(SaveOutputs::Stage::Sheets);
        // Both sheets are pages of a single PDF, so one file is written.
        QCOMPARE(sheets.written, 1);
        // The sheets as printed, one picture per sheet.
        QList<QImage> sheetPages;
        for (int s = 1; s <= 2; ++s) {
            const QString prefix = tmp.filePath(QString("sheet%1").arg(s));
            int exitCode = -1;
            run("pdftoppm", {"-r", "150", "-f", QString::number(s), "-l", QString::number(s),
                             "-png", "-singlefile", sheets.writtenPaths.first(), prefix}, &exitCode);
            QCOMPARE(exitCode, 0);
            sheetPages << QImage(prefix + ".png");
        }

        // Uses the same outputs object and the same set as the earlier stages, so the map
        // describes the files written above.
        const SaveReport map = SetSave::feed(outputs, SaveOutputs::Stage::Map, images, names, set);
        QVERIFY(map.ok());
        QList<QStringList> records;
        QVERIFY(readRfc4180(QString::fromUtf8(readAll(map.writtenPaths.at(0)).mid(3)), &records));
        QCOMPARE(records.size(), values.size() + 1);
        for (int i = 0; i < values.size(); ++i) {
            const QStringList row = records.at(i + 1);
            QCOMPARE(row.at(0), values.at(i));
            const QImage png(tmp.filePath(row.at(11)));
            // Decoding the picture proves that the named file holds this very marker; comparing
            // names alone would not reveal two files that were swapped.
            QCOMPARE(QString::fromUtf8(decodeMarker(png).bytes), values.at(i));
            QVERIFY(QFileInfo(tmp.filePath(row.at(12))).size() > 0);
            // Each marker has a page of its own in the PDF, numbered from 1 in the order of the
            // set.
            QCOMPARE(row.at(13), QString::number(i + 1));
            const QString prefix = tmp.filePath(QString("page%1").arg(i + 1));
            int exitCode = -1;
            run("pdftoppm", {"-r", "200", "-f", row.at(13), "-l", row.at(13), "-png",
                             "-singlefile", pdf.writtenPaths.first(), prefix}, &exitCode);
            QCOMPARE(exitCode, 0);
            QCOMPARE(QString::fromUtf8(decodeMarker(QImage(prefix + ".png")).bytes), values.at(i));
            // The sheet's cell, with a little of the gap around it.
            const int sheet = row.at(14).toInt(), cell = row.at(15).toInt();
            QVERIFY(sheet >= 1 && sheet <= 2 && cell >= 1 && cell <= 12);
            // The record counts cells from 1 and cellRectMm from 0. The rectangle is widened by 2
            // mm on each side.
            const QRectF mm = SheetPdf::cellRectMm(cell - 1).adjusted(-2, -2, 2, 2);
            // Pixels per millimetre, about 5.9; the 150 must be the resolution the sheets were
            // rendered at above, or the cut would miss the cell.
            const double px = 150 / 25.4;
            const QImage cut = sheetPages.at(sheet - 1).copy(
                QRectF(mm.topLeft() * px, mm.size() * px).toRect());
            QCOMPARE(QString::fromUtf8(decodeMarker(cut).bytes), values.at(i));
        }
        // A coordinate of zero is a real position and must be written as 0, not left empty.
        QCOMPARE(records.at(3).mid(0, 4), (QStringList{"0AB0", "ground_csv", "0", "0"}));
        // Ten kilometres in millimetres must be written out in digits, not as 1e+07.
        QCOMPARE(records.at(1).mid(2, 2), (QStringList{"10000000", "1"}));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class; without it the program would not link.
QIRA_TEST_MAIN(TestSiteMap)
#include "tst_sitemap.moc"
