// SPDX-License-Identifier: Apache-2.0
// The command-line tool's print check, run as a child process on sheets it
// made itself and a printer then rasterised.
#include "testmain.h"
#include "childprocess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

namespace {

using Outcome = ChildOutcome;

// The optional directory is where the child runs, so that bare file names in the arguments resolve
// there.
Outcome run(const QString &program, const QStringList &args, const QString &dir = QString())
{
    return runToEnd(program, args, dir);
}

// Calls that pass bare names such as page.png also pass the temporary directory. The others give
// full paths and leave it out.
Outcome cli(const QStringList &args, const QString &dir = QString())
{
    return run(QStringLiteral(QIRA_CLI), args, dir);
}

// A report that was not written reads as an empty object, so the comparison of its first field
// fails.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

// Qt Test runs initTestCase once before the other slots and runs none of them if it fails. It
// fills the shared temporary directory with the rasterised page, its map, the map of another set,
// a two-sheet map with its first sheet, and a list of eleven values. The tests treat these files
// as read-only and write their own output under other names, so they do not depend on each other's
// order.
class TestCliVerify : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString page;   // the sheet at 300 dpi, as pdftoppm writes it (resolution stated)
    QString setId;  // as the map names it

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        // Four places along X and three along Y make the 12 markers that the later counts expect,
        // all on one sheet.
        const Outcome made = cli({"grid", "--x", "0:4:1000", "--y", "0:3:1000", "--letters", "AB", "--sheets",
                                  "sheets.pdf", "--map", "map.csv", "--out", tmp.path(), "--quiet"});
        QCOMPARE(made.status, 0);
        // With -singlefile, pdftoppm adds no page number to the output name, so the file is
        // exactly page.png.
        const Outcome raster = run(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile",
                                                                "sheets.pdf", "page"},
                                   tmp.path());
        QCOMPARE(raster.status, 0);
        page = tmp.filePath(QStringLiteral("page.png"));
        QVERIFY(QFile::exists(page));
        // The map of the set, and the same map as if of another set.
        QFile map(tmp.filePath(QStringLiteral("map.csv")));
        QVERIFY(map.open(QIODevice::ReadOnly));
        QByteArray rows = map.readAll();
        const QList<QByteArray> lines = rows.split('\n');
        // The column is found by position, so its name is checked first. A column added before it
        // stops the test here instead of yielding a wrong id. Splitting at commas ignores quoting
        // and therefore needs rows with no comma inside an earlier field.
        QCOMPARE(lines.first().split(',').value(17), QByteArray("set_id"));
        // Without trimmed(), a carriage return at the end of the row could stay attached to the
        // last field.
        setId = QString::fromLatin1(lines.at(1).trimmed().split(',').value(17));
        // The length matches the eight digits put in its place below, so the other map differs in
        // the id alone and keeps its form.
        QCOMPARE(setId.size(), 8);
        QFile other(tmp.filePath(QStringLiteral("other-set.csv")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // The comma in front ties the match to the start of a field, and replace() changes every
        // row. The marker values stay as they are, so only the set id tells the two maps apart.
        other.write(rows.replace(',' + setId.toLatin1(), QByteArray(",00000000")));
        other.close();
        // A map of two sheets, the first of which is the page.
        const Outcome twoSheets = cli({"grid", "--x", "0:8:1000", "--y", "0:3:1000", "--letters", "AB", "--map",
                                       "two-sheets.csv", "--sheets", "two-sheets.pdf", "--out", tmp.path(),
                                       "--quiet"});
        QCOMPARE(twoSheets.status, 0);
        // The options -f 1 and -l 1 limit the output to the first of the two sheets, so half of
        // the 24 markers in the map are not on the image.
        const Outcome first = run(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile", "-f",
                                                               "1", "-l", "1", "two-sheets.pdf", "sheet-1-of-2"},
                                  tmp.path());
        QCOMPARE(first.status, 0);
        // Some values of the set, in a file of their own.
        QFile values(tmp.filePath(QStringLiteral("eleven.txt")));
        QVERIFY(values.open(QIODevice::WriteOnly));
        // Every marker of the page except the one at x 3, y 2, which is 3000AB2000. The page then
        // shows one value that this list does not name.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                if (x != 3 || y != 2)
                    values.write(QStringLiteral("%1AB%2\n").arg(x * 1000).arg(y * 1000).toUtf8());
    }

    void printedSheetPasses()
    {
        const QString report = tmp.filePath(QStringLiteral("report.json"));
        const QString annotate = tmp.filePath(QStringLiteral("checked"));
        // No --dpi is given: the page states its own resolution, and the scale below is measured
        // against that.
        const Outcome o = cli({"verify", page, "--map", tmp.filePath("map.csv"), "--report", report, "--annotate",
                               annotate});
        QVERIFY2(o.status == 0, o.out + o.err);
        const QJsonObject json = readJson(report);
        QCOMPARE(json.value("verdict").toString(), QStringLiteral("pass"));
        QCOMPARE(json.value("found").toArray().size(), 12);
        QVERIFY(json.value("missing").toArray().isEmpty());
        const QJsonObject image = json.value("images").toArray().first().toObject();
        QCOMPARE(image.value("markers").toArray().size(), 12);
        // Within 0.2 % of true size, so from 0.998 to 1.002. The page made 1 % narrow in
        // faultsFail lies well outside this.
        QVERIFY(std::abs(image.value("scale_x").toDouble() - 1) < 0.002);
        QVERIFY(std::abs(image.value("scale_y").toDouble() - 1) < 0.002);
        // The footer code names the map's set and the first page.
        QCOMPARE(image.value("set_id").toString(), setId);
        QCOMPARE(image.value("set_page").toInt(), 1);
        // Comparing with a one-element array also rules out any second set id.
        QCOMPARE(json.value("set_ids").toArray(), QJsonArray{setId});
        QVERIFY(json.value("notes").toArray().isEmpty());
        QVERIFY2(o.out.contains(QStringLiteral("sheet of set %1 page 1").arg(setId).toUtf8()), o.out);
        for (const QJsonValue &m : image.value("markers").toArray()) {
            const QJsonObject marker = m.toObject();
            // Sheets and cells count from 1, so a missing field, which reads as 0, fails too.
            QVERIFY(marker.value("sheet").toInt() == 1 && marker.value("cell").toInt() >= 1);
            QCOMPARE(marker.value("bit_errors").toInt(), 0);
        }
        // One annotated picture per image checked, and one image was given.
        QCOMPARE(QDir(annotate).entryList({"*.png"}, QDir::Files).size(), 1);
    }

    // Each fault of the print or the set fails the check with exit 1 and
    // says why.
    void faultsFail_data()
    {
        // The text selects a branch in faultsFail. A name without a branch of its own falls into
        // the last one, so a new fault needs a new branch there.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("printed 1 % narrow") << "narrow" << "X -1.0";
        QTest::newRow("a value not of the set") << "eleven" << "not of this set";
        QTest::newRow("a wrong resolution, beyond the tolerance") << "tolerance" << "beyond";
        QTest::newRow("a sheet of another set") << "other set" << "a sheet of another set";
    }
    void faultsFail()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        QString scan = page;
        QStringList expect{"--map", tmp.filePath("map.csv")};
        QStringList extra;
        if (fault == "narrow") {
            QImage image(page);
            // Adding 0.5 before the cast rounds to the nearest pixel: a width of 2480 gives 2455.2
            // and so 2455. The height is kept, so the fault is in X alone.
            const QImage narrow = image.scaled(int(image.width() * 0.99 + 0.5), image.height(), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation)
                                      .convertToFormat(QImage::Format_Grayscale8);
            QImage stated = narrow;
            // The original resolution is stated again on the smaller picture. Fewer pixels at the
            // same dots per metre then mean a narrower print, which is the fault to be found.
            stated.setDotsPerMeterX(image.dotsPerMeterX());
            stated.setDotsPerMeterY(image.dotsPerMeterY());
            scan = tmp.filePath(QStringLiteral("narrow.png"));
            QVERIFY(stated.save(scan));
        } else if (fault == "eleven") {
            expect = QStringList{"--expect", tmp.filePath("eleven.txt")};
        } else if (fault == "other set") {
            expect = QStringList{"--map", tmp.filePath("other-set.csv")};
        } else {
            // The page was rasterised at 300 dpi, so reading it as 297 makes it measure about 1 %
            // too large, 300 / 297 being 1.0101. That is beyond the tolerance of 0.3 set here.
            extra = QStringList{"--tolerance", "0.3", "--dpi", "297"};
        }
        const Outcome o = cli(QStringList{"verify", scan} + expect + extra);
        // Exactly 1, not just any failure, because 2 stands for input that could not be read and
        // would hide a check that never ran.
        QVERIFY2(o.status == 1, o.out + o.err);
        QVERIFY2(o.out.contains(said.toUtf8()), o.out);
    }

    // A PDF of scanned pages reads as its page images.
    void scannedPdfIsRead()
    {
        const QImage image(page);
        const QString pdf = tmp.filePath(QStringLiteral("scan.pdf"));
        {
            // The inner block ends the painter and then the writer, and only that completes the
            // PDF. The tool must not open the file before then.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            // Without margins the writer's width and height cover the whole page, so the drawn
            // image fills it and keeps its scale.
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(300);
            QPainter painter(&writer);
            painter.drawImage(QRect(0, 0, writer.width(), writer.height()), image);
        }
        const QString report = tmp.filePath(QStringLiteral("pdf-report.json"));
        const Outcome o = cli({"verify", pdf, "--map", tmp.filePath("map.csv"), "--report", report, "--quiet"});
        QVERIFY2(o.status == 0, o.out + o.err);
        const QJsonObject first = readJson(report).value("images").toArray().first().toObject();
        QCOMPARE(first.value("page").toInt(), 1);
        QCOMPARE(first.value("markers").toArray().size(), 12);
    }

    // Our own documents read directly (a dry run before printing). A page
    // of vectors holds no image and a sheet holds one per marker, so they
    // are drawn at 600 dpi; a 60 mm page's one image is read as a scan's.
    void ownDocumentsAreRead_data()
    {
        QTest::addColumn<QString>("option");
        // Adds --vector when the document is made. The check afterwards runs with the same
        // arguments either way.
        QTest::addColumn<bool>("vector");
        QTest::addColumn<int>("pages");
        // Three values give three pages with --pdf, one marker each, but share a single page with
        // --sheets.
        QTest::newRow("60 mm pages with a bleed, vector") << "--pdf" << true << 3;
        QTest::newRow("sheets, vector") << "--sheets" << true << 1;
        QTest::newRow("60 mm pages with a bleed") << "--pdf" << false << 3;
        QTest::newRow("sheets") << "--sheets" << false << 1;
    }
    void ownDocumentsAreRead()
    {
        QFETCH(QString, option);
        QFETCH(bool, vector);
        QFETCH(int, pages);
        // This hides the member of the same name, so each row has its own map and document and
        // leaves the shared map.csv untouched.
        QTemporaryDir tmp;
        QStringList args{"values", "1000AB2000", "1000AB3000", "1000AB4000", option, "doc.pdf", "--bleed",
                         "3", "--map", "map.csv", "--out", tmp.path(), "--quiet"};
        if (vector)
            args << QStringLiteral("--vector");
        const Outcome made = cli(args);
        QVERIFY2(made.status == 0, made.err.constData());
        const QString report = tmp.filePath(QStringLiteral("report.json"));
        const Outcome o = cli({"verify", tmp.filePath("doc.pdf"), "--map", tmp.filePath("map.csv"), "--report",
                               report, "--quiet"});
        QVERIFY2(o.status == 0, o.out + o.err);
        const QJsonArray images = readJson(report).value("images").toArray();
        QCOMPARE(images.size(), pages);
        // The sum over all images is compared, because the same three markers are spread over
        // three pages in one case and sit on one in the other.
        int markers = 0;
        for (const QJsonValue &image : images)
            markers += image.toObject().value("markers").toArray().size();
        QCOMPARE(markers, 3);
    }

    // One page of a larger set: --partial holds only that page's sheet to
    // the map and counts the rest; without it they are missing.
    void partialCheck_data()
    {
        QTest::addColumn<bool>("partial");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // The set has 24 markers and the first sheet 12. With --partial the other 12 are counted
        // apart and not as missing, so the check passes.
        QTest::newRow("partial") << true << 0 << "PASS: 12 of 24 expected markers found, 0 missing, 0 unreadable, "
                                                 "0 unexpected, 0 duplicates (partial: 12 of the set not on the images)";
        // Without the option the same 12 absent markers fail the check, and the output points to
        // --partial.
        QTest::newRow("whole set") << false << 1 << "--partial checks only the markers";
    }
    void partialCheck()
    {
        QFETCH(bool, partial);
        QFETCH(int, status);
        QFETCH(QString, said);
        QStringList args{"verify", tmp.filePath("sheet-1-of-2.png"), "--map", tmp.filePath("two-sheets.csv")};
        if (partial)
            args << "--partial";
        const Outcome o = cli(args);
        QVERIFY2(o.status == status, o.out + o.err);
        QVERIFY2(o.out.contains(said.toUtf8()), o.out);
    }

    // Inputs that cannot be read at all exit 2, a damaged page fails (1),
    // and neither ever passes.
    void unreadableAndDamagedInputs_data()
    {
        // Names the branch of the test that builds the input. The last branch, a cut PNG, also
        // takes any name not listed.
        QTest::addColumn<QString>("made");       // the input: what initTestCase's page becomes
        QTest::addColumn<QStringList>("more");   // further arguments
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");       // on stdout or stderr
        QTest::newRow("a JPEG declaring 60000 x 60000")
            << "liar" << QStringList() << 2 << "60000 x 60000 px, over the limit of 600 megapixels";
        // This row and the next enclose the size of the page, which is over 8 and within 9
        // megapixels. An A4 page at 300 dpi, 2480 x 3508, has about 8.7.
        QTest::newRow("the page over --max-megapixels 8")
            << "page" << QStringList{"--max-megapixels", "8"} << 2 << "over the limit of 8 megapixels";
        QTest::newRow("the page within --max-megapixels 9")
            << "page" << QStringList{"--max-megapixels", "9"} << 0 << "PASS";
        QTest::newRow("a text file") << "text" << QStringList() << 2 << "not an image or PDF";
        QTest::newRow("a PDF page without an image")
            << "empty pdf" << QStringList() << 2 << "the page holds no image";
        // The two cut files end differently: the JPEG is a damaged page that fails the check with
        // 1, while the PNG counts as unreadable and gives 2. Both must name the damage.
        QTest::newRow("the page as JPEG, 8 % missing")
            << "cut jpeg" << QStringList() << 1 << "the file is damaged";
        QTest::newRow("the page as PNG, 8 % missing")
            << "cut png" << QStringList() << 2 << "the file is damaged";
    }

    void unreadableAndDamagedInputs()
    {
        QFETCH(QString, made);
        QFETCH(QStringList, more);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QImage image(page);
        QByteArray jpeg;
        {
            // The block closes the buffer before the bytes in jpeg are used.
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, "JPEG", 90));
        }
        QFile png(page);
        QVERIFY(png.open(QIODevice::ReadOnly));
        const QByteArray pngBytes = png.readAll();
        QByteArray bytes;
        if (made == QLatin1String("liar")) {
            // The frame header (SOF0, as Qt writes it) declaring 60000 x 60000.
            const int sof = jpeg.indexOf("\xFF\xC0");
            // A JPEG starts with another marker, so a real match lies beyond 0, and -1 means that
            // none was found.
            QVERIFY(sof > 0);
            bytes = jpeg;
            // The frame header holds the marker in 2 bytes, the length in 2 and the precision in
            // 1, so height and width start at offset 5 with 2 bytes each. EA60 hexadecimal is
            // 60000, and 60000 x 60000 is 3600 megapixels against the limit of 600. The rest of
            // the file stays as it was.
            bytes.replace(sof + 5, 4, QByteArray("\xEA\x60\xEA\x60", 4));
        } else if (made == QLatin1String("page")) {
            bytes = pngBytes;
        } else if (made == QLatin1String("text")) {
            bytes = "value\n1000AB2000\n";
        } else if (made == QLatin1String("empty pdf")) {
            // The page object has no /Contents and no /Resources, so the document has a page but
            // nothing on it.
            bytes = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >> endobj\n"
                    "trailer << /Root 1 0 R >>\n%%EOF\n";
        } else if (made == QLatin1String("cut jpeg")) {
            // Keeps the first 92 % of the bytes. The start with its headers is whole and only the
            // end of the image data is lost.
            bytes = jpeg.left(jpeg.size() * 92 / 100);
        } else {
            bytes = pngBytes.left(pngBytes.size() * 92 / 100);
        }
        // The row's name makes the file name unique, with underscores for spaces. There is no
        // suffix such as .png or .pdf, so the kind of input has to be told from its content.
        const QString input = tmp.filePath(QStringLiteral("input-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const Outcome o = cli(QStringList{"verify", input, "--map", tmp.filePath("map.csv")} + more);
        QVERIFY2(o.status == status, (QByteArray::number(o.status) + o.out + o.err).constData());
        // Both streams are searched together, since the verdict of a check and the reason for a
        // refusal need not go to the same one.
        QVERIFY2((o.out + o.err).contains(said.toUtf8()), (o.out + o.err).constData());
        // Whatever the reason given, the word PASS may appear on stdout only in the row that
        // expects 0.
        QVERIFY(!o.out.contains("PASS") || status == 0);
    }

    void maxMegapixelsValidated_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("zero") << QStringList{"verify", "page.png", "--map", "map.csv", "--max-megapixels", "0"};
        // Joined with an equals sign, because -5 as a separate argument could be taken for an
        // option.
        QTest::newRow("negative") << QStringList{"verify", "page.png", "--map", "map.csv", "--max-megapixels=-5"};
        QTest::newRow("a fraction") << QStringList{"verify", "page.png", "--map", "map.csv", "--max-megapixels", "1.5"};
        // This row runs calibrate, so the limit is checked for that command as well as for verify.
        QTest::newRow("a word") << QStringList{"calibrate", "page.png", "--profile", "p.json", "--max-megapixels", "many"};
        // One above the largest value allowed, 100000.
        QTest::newRow("too many") << QStringList{"verify", "page.png", "--map", "map.csv", "--max-megapixels", "100001"};
    }

    void maxMegapixelsValidated()
    {
        QFETCH(QStringList, args);
        // In the shared directory page.png and map.csv exist, so the verify rows have nothing
        // wrong but the limit. The message checked below makes sure that this is what was refused.
        const Outcome o = cli(args, tmp.path());
        QCOMPARE(o.status, 2);
        QVERIFY2(o.err.contains("--max-megapixels takes a whole number of megapixels from 1 to 100000"),
                 qPrintable(o.err));
    }

    void usageAndUnreadableInput_data()
    {
        QTest::addColumn<QStringList>("args");
        // The first two rows leave out a required argument, and the last two name a file that does
        // not exist. All of them must end with 2 and not with 1, which would claim that a print
        // was checked and failed.
        QTest::newRow("no image") << QStringList{"verify", "--map", "map.csv"};
        QTest::newRow("no set") << QStringList{"verify", "page.png"};
        QTest::newRow("an image that is not there") << QStringList{"verify", "none.png", "--map", "map.csv"};
        QTest::newRow("a map that is not there") << QStringList{"verify", "page.png", "--map", "none.csv"};
    }
    void usageAndUnreadableInput()
    {
        QFETCH(QStringList, args);
        const Outcome o = cli(args, tmp.path());
        QCOMPARE(o.status, 2);
        // The texts are left open here. It only matters that the user is told something on stderr.
        QVERIFY(!o.err.isEmpty());
    }
};

QIRA_TEST_MAIN(TestCliVerify)
#include "tst_cliverify.moc"
