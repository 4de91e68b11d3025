// SPDX-License-Identifier: Apache-2.0
#include "testmain.h"

#include "markerset.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "core/output/outputnames.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const QString testStamp = QStringLiteral("2021-03-05-143210");

// The set saved as the window saves it: the outputs asked for, one stamp.
SaveReport saveSet(const QString &dir, const MarkerImageList &set, const QStringList &names, bool png,
                   bool svg, bool pdf, const QString &stamp = testStamp)
{
    SaveOutputs outputs(OutputRequest::window(dir, stamp, png, svg, pdf, false, false));
    MarkerPlacements placements(set.size());
    SaveReport report;
    for (const SaveOutputs::Stage stage : {SaveOutputs::Stage::Files, SaveOutputs::Stage::Pdf})
        if (outputs.has(stage))
            report.add(SetSave::feed(outputs, stage, set, names, placements));
    return report;
}

// A square test picture: a frame of its own colour around a body colour,
// with a gradient so that a scaled or shifted copy does not compare equal.
QImage testMarker(int size, QColor body, QColor frame = QColor(0, 0, 255))
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(frame);
    QPainter painter(&image);
    const int border = size / 10;
    painter.fillRect(border, border, size - 2 * border, size - 2 * border, body);
    for (int x = border; x < size - border; ++x)
        painter.fillRect(x, size / 2, 1, 3, QColor(x % 256, 255 - x % 256, 128));
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Page sizes in points, as pdfinfo reports them for pages 1 to n.
QStringList pdfPageSizes(const QString &pdf, int pages)
{
    const QString info = run("pdfinfo", {"-f", "1", "-l", QString::number(pages), pdf});
    QStringList sizes;
    const QRegularExpression line(R"(Page\s+\d+\s+size:\s+([\d.]+ x [\d.]+) pts)");
    auto it = line.globalMatch(info);
    while (it.hasNext())
        sizes.append(it.next().captured(1));
    return sizes;
}

int pdfPageCount(const QString &pdf)
{
    const QRegularExpression pages(R"(Pages:\s+(\d+))");
    return pages.match(run("pdfinfo", {pdf})).captured(1).toInt();
}

// One page rendered at the marker's own pixel size.
QImage renderPdfPage(const QString &pdf, int page, const QString &workDir)
{
    const QString prefix = workDir + "/page" + QString::number(page);
    run("pdftoppm", {"-scale-to-x", "1334", "-scale-to-y", "1334", "-f", QString::number(page),
                     "-l", QString::number(page), "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8
        && qAbs(a.blue() - b.blue()) < 8;
}

// Every pixel of the outermost rows and columns in the frame colour.
QString edgeMismatch(const QImage &page, QColor frame)
{
    const int w = page.width(), h = page.height();
    for (int i = 0; i < w; ++i) {
        for (const QPoint p : {QPoint(i, 0), QPoint(i, h - 1)})
            if (!near(page.pixelColor(p), frame))
                return QString("(%1,%2) is %3").arg(p.x()).arg(p.y()).arg(page.pixelColor(p).name());
    }
    for (int i = 0; i < h; ++i) {
        for (const QPoint p : {QPoint(0, i), QPoint(w - 1, i)})
            if (!near(page.pixelColor(p), frame))
                return QString("(%1,%2) is %3").arg(p.x()).arg(p.y()).arg(page.pixelColor(p).name());
    }
    return QString();
}

QString brokenDirectory(const QTemporaryDir &tmp)
{
    // A regular file as parent: nothing can be created below it, even as root.
    QFile file(tmp.filePath("plainfile"));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return tmp.filePath("plainfile/out");
}

} // namespace

class TestMarkerFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "pdftoppm"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), "poppler-utils are needed");
    }

    void pngIsTheStoredFileAndPrintsAt60mm()
    {
        QTemporaryDir tmp;
        MarkerImageList set;
        set.append(renderMarker("1000AB2000", CodeParam::groundDefaults()).image);
        set.append(testMarker(1334, Qt::white));   // kept unpacked: encoded when saved
        const SaveReport report = saveSet(tmp.path(), set, {"A", "B"}, true, false, false);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        QFile file(report.writtenPaths.at(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), set.pngData(0));
        const QImage marker(report.writtenPaths.at(0));
        QVERIFY(samePixels(marker, set.at(0)));
        // 1334 px over 60 mm.
        QCOMPARE(marker.dotsPerMeterX(), 22233);
        QCOMPARE(marker.dotsPerMeterY(), 22233);
        QVERIFY(samePixels(QImage(report.writtenPaths.at(1)), set.at(1)));
    }

    void svgWrapsThePngFileOnce_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("marker size") << 1334;
        QTest::newRow("small") << 40;
    }
    void svgWrapsThePngFileOnce()
    {
        QFETCH(int, size);
        QTemporaryDir tmp;
        const QImage marker = testMarker(size, Qt::yellow);
        const SaveReport report = saveSet(tmp.path(), markerSet({marker}), {"A"}, true, true, false);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        QFile pngFile(report.writtenPaths.at(0));
        QVERIFY(pngFile.open(QIODevice::ReadOnly));
        const QByteArray png = pngFile.readAll();

        QFile file(report.writtenPaths.at(1));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.peek(64).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg "));
        QXmlStreamReader xml(&file);
        QString title, desc, viewBox, width, height;
        QList<QByteArray> embedded;
        QStringList imageGeometry;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            const auto attrs = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                viewBox = attrs.value("viewBox").toString();
                width = attrs.value("width").toString();
                height = attrs.value("height").toString();
            } else if (xml.name() == QLatin1String("title")) {
                title = xml.readElementText();
            } else if (xml.name() == QLatin1String("desc")) {
                desc = xml.readElementText();
            } else if (xml.name() == QLatin1String("image")) {
                imageGeometry << QString("%1 %2 %3 %4").arg(attrs.value("x"), attrs.value("y"),
                                                          attrs.value("width"), attrs.value("height"));
                const QString href = attrs.value("http://www.w3.org/1999/xlink", "href").toString();
                const QString prefix = "data:image/png;base64,";
                QVERIFY2(href.startsWith(prefix), qPrintable(href.left(40)));
                embedded << QByteArray::fromBase64(href.mid(prefix.size()).toLatin1());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(title, QString("SVG"));
        QCOMPARE(desc, QString("SVG File"));
        QCOMPARE(viewBox, QString("0 0 %1 %1").arg(size));
        QCOMPARE(width, QString("60mm"));
        QCOMPARE(height, QString("60mm"));
        QCOMPARE(imageGeometry, QStringList{QString("0 0 %1 %1").arg(size)});
        QCOMPARE(embedded.size(), 1);
        // The PNG file's own bytes, not a second encoding.
        QVERIFY(embedded.first() == png);
        QVERIFY(samePixels(QImage::fromData(embedded.first(), "PNG"), marker));
    }

    void pdfHasOneFullPageMarkerPerImage_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one marker") << 1;
        QTest::newRow("three markers") << 3;
    }
    void pdfHasOneFullPageMarkerPerImage()
    {
        QFETCH(int, count);
        QTemporaryDir tmp;
        const QList<QColor> bodies{Qt::red, Qt::green, Qt::yellow};
        QList<QImage> markers;
        for (int i = 0; i < count; ++i)
            markers << testMarker(1334, bodies.at(i));
        const SaveReport report = saveSet(tmp.path(), markerSet(markers), QStringList(), false, false, true);
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        const QString path = report.writtenPaths.value(0);

        QCOMPARE(pdfPageCount(path), count);  // no blank last page
        QCOMPARE(pdfPageSizes(path, count), QStringList(QVector<QString>(count, "170.079 x 170.079").toList()));
        for (int i = 0; i < count; ++i) {
            const QImage page = renderPdfPage(path, i + 1, tmp.path());
            QCOMPARE(page.size(), QSize(1334, 1334));
            const QString mismatch = edgeMismatch(page, QColor(0, 0, 255));
            QVERIFY2(mismatch.isEmpty(), qPrintable(QString("page %1: %2").arg(i + 1).arg(mismatch)));
            // Set order: the body colour of marker i on page i.
            QVERIFY(near(page.pixelColor(667, 300), bodies.at(i)));
            // Scaled onto the page, not cropped: the frame is a tenth of it.
            QVERIFY(near(page.pixelColor(120, 300), QColor(0, 0, 255)));
            QVERIFY(near(page.pixelColor(150, 300), bodies.at(i)));
        }
    }

    // Every file of one save carries the save's one stamp, however long it takes.
    void saveWritesEveryMarkerInOrderWithTheSaveStamp()
    {
        QTemporaryDir tmp;
        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green)};
        const SaveReport report = saveSet(tmp.path(), markerSet(markers), {"A", "B"}, true, true, true);
        QVERIFY(report.ok());
        QCOMPARE(report.written, 5);
        const QString d = tmp.path() + "//";
        QCOMPARE(report.writtenPaths, QStringList({d + "A-2021-03-05-143210.png", d + "B-2021-03-05-143210.png",
                                                   d + "A-2021-03-05-143210.svg", d + "B-2021-03-05-143210.svg",
                                                   d + "m_2021-03-05-143210.pdf"}));
        QVERIFY(samePixels(QImage(report.writtenPaths.at(1)), markers.at(1)));
    }

    void saveKeepsSameNamesApartAndLeavesExistingFiles()
    {
        QTemporaryDir tmp;
        QFile old(tmp.filePath("A-2021-03-05-143210.png"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green)};
        const SaveReport report = saveSet(tmp.path(), markerSet(markers), {"A", "A"}, true, false, false);
        QCOMPARE(report.written, 2);
        const QString d = tmp.path() + "//";
        QCOMPARE(report.writtenPaths, QStringList({d + "A-2021-03-05-143210-2.png", d + "A-2021-03-05-143210-3.png"}));
        QVERIFY(samePixels(QImage(report.writtenPaths.at(0)), markers.at(0)));
        QVERIFY(samePixels(QImage(report.writtenPaths.at(1)), markers.at(1)));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));

        const SaveReport pdf1 = saveSet(tmp.path(), markerSet(markers), {"A", "A"}, false, false, true);
        const SaveReport pdf2 = saveSet(tmp.path(), markerSet(markers), {"A", "A"}, false, false, true);
        QCOMPARE(pdf1.writtenPaths, QStringList{d + "m_2021-03-05-143210.pdf"});
        QCOMPARE(pdf2.writtenPaths, QStringList{d + "m_2021-03-05-143210-2.pdf"});
        QCOMPARE(pdfPageCount(pdf1.writtenPaths.first()), 2);
    }

    void oneFailedFileDoesNotStopTheOthers()
    {
        QTemporaryDir tmp;
        // A name longer than any file system allows fails on its own.
        const QString tooLong(300, QLatin1Char('x'));
        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green), testMarker(50, Qt::blue)};
        const SaveReport report = saveSet(tmp.path(), markerSet(markers), {"A", tooLong, "B"}, true, true, false);
        QCOMPARE(report.written, 4);
        QCOMPARE(report.failed, 2);
        QVERIFY2(report.firstFailure.startsWith(tmp.path() + "//" + tooLong + "-2021-03-05-143210.png: "),
                 qPrintable(report.firstFailure));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 4);  // no empty leftovers
    }

    void unwritableDirectoryFailsEveryFileWithItsCount()
    {
        QTemporaryDir tmp;
        const QString dir = brokenDirectory(tmp);
        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green)};
        const SaveReport report = saveSet(dir, markerSet(markers), {"A", "B"}, true, true, true);
        QCOMPARE(report.written, 0);
        QCOMPARE(report.failed, 5);
        QVERIFY2(report.firstFailure.startsWith(dir + "//A-"), qPrintable(report.firstFailure));
    }

    void nothingTickedOrNothingToSaveWritesNothing()
    {
        QTemporaryDir tmp;
        const SaveReport none = saveSet(tmp.path(), markerSet({testMarker(50, Qt::red)}), {"A"}, false, false, false);
        const SaveReport empty = saveSet(tmp.path(), {}, {}, true, true, true);
        QCOMPARE(none.written + none.failed + empty.written + empty.failed, 0);
        QVERIFY(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    }
};

QIRA_TEST_MAIN(TestMarkerFiles)
#include "tst_markerfiles.moc"
