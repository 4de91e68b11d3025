#include "testmain.h"

#include "imagesetsave.h"
#include "markerset.h"
#include "markerfiles.h"
#include "outputnames.h"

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

// One page rendered at 1440 dpi: a 170 pt page is exactly 3400 pixels, and a
// strip of a tenth of a point along an edge still covers whole pixels.
QImage renderPdfPage(const QString &pdf, int page, const QString &workDir)
{
    const QString prefix = workDir + "/page" + QString::number(page);
    run("pdftoppm", {"-r", "1440", "-f", QString::number(page), "-l", QString::number(page),
                     "-png", "-singlefile", pdf, prefix});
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

    void pngReadsBackPixelEqual()
    {
        QTemporaryDir tmp;
        const QImage marker = testMarker(1334, Qt::white);
        const QString path = tmp.filePath("m.png");
        QString error;
        QVERIFY2(MarkerFiles::writePng(marker, path, &error), qPrintable(error));
        const QImage back(path);
        QCOMPARE(back.size(), marker.size());
        QVERIFY(samePixels(back, marker));
    }

    void svgWrapsTheMarkerOnce_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("marker size") << 1334;
        QTest::newRow("small") << 40;
    }
    void svgWrapsTheMarkerOnce()
    {
        QFETCH(int, size);
        QTemporaryDir tmp;
        const QImage marker = testMarker(size, Qt::yellow);
        const QString path = tmp.filePath("m.svg");
        QString error;
        QVERIFY2(MarkerFiles::writeSvg(marker, path, &error), qPrintable(error));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString title, desc, viewBox;
        double widthMm = 0, heightMm = 0;
        QList<QImage> embedded;
        QStringList imageGeometry;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            const auto attrs = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                viewBox = attrs.value("viewBox").toString();
                widthMm = attrs.value("width").toString().remove("mm").toDouble();
                heightMm = attrs.value("height").toString().remove("mm").toDouble();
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
                embedded << QImage::fromData(QByteArray::fromBase64(href.mid(prefix.size()).toLatin1()), "PNG");
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(title, QString("SVG"));
        QCOMPARE(desc, QString("SVG File"));
        QCOMPARE(viewBox, QString("0 0 %1 %1").arg(size));
        // Size is the image's pixel size at the generator's default 72 dpi.
        QVERIFY2(qAbs(widthMm / 25.4 * 72 - size) < 0.01, qPrintable(QString::number(widthMm)));
        QVERIFY2(qAbs(heightMm / 25.4 * 72 - size) < 0.01, qPrintable(QString::number(heightMm)));
        QCOMPARE(embedded.size(), 1);
        QCOMPARE(imageGeometry, QStringList{QString("0 0 %1 %1").arg(size)});
        QVERIFY(samePixels(embedded.first(), marker));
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
        const QString path = tmp.filePath("m.pdf");
        QString error;
        QVERIFY2(MarkerFiles::writePdf(markers, path, &error), qPrintable(error));

        QCOMPARE(pdfPageCount(path), count);  // no blank last page
        QCOMPARE(pdfPageSizes(path, count), QStringList(QVector<QString>(count, "170 x 170").toList()));
        for (int i = 0; i < count; ++i) {
            const QImage page = renderPdfPage(path, i + 1, tmp.path());
            QCOMPARE(page.size(), QSize(3400, 3400));
            const QString mismatch = edgeMismatch(page, QColor(0, 0, 255));
            QVERIFY2(mismatch.isEmpty(), qPrintable(QString("page %1: %2").arg(i + 1).arg(mismatch)));
            // Set order: the body colour of marker i on page i.
            QVERIFY(near(page.pixelColor(800, 800), bodies.at(i)));
            // Scaled, not cropped: the frame is a tenth of the page.
            QVERIFY(near(page.pixelColor(320, 1600), QColor(0, 0, 255)));
            QVERIFY(near(page.pixelColor(360, 1600), bodies.at(i)));
        }
    }

    void writersReportAnUnwritableTarget()
    {
        QTemporaryDir tmp;
        const QString dir = brokenDirectory(tmp);
        const QImage marker = testMarker(60, Qt::white);
        QString error;
        QVERIFY(!MarkerFiles::writePng(marker, dir + "/a.png", &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!MarkerFiles::writeSvg(marker, dir + "/a.svg", &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!MarkerFiles::writePdf({marker}, dir + "/a.pdf", &error));
        QVERIFY(!error.isEmpty());
    }

    void saveWritesEveryMarkerInOrderWithItsOwnStamp()
    {
        QTemporaryDir tmp;
        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green)};
        QDateTime now(QDate(2021, 3, 5), QTime(14, 32, 9));
        // The clock moves on one second per reading.
        const auto clock = [&now] { now = now.addSecs(1); return now; };
        OutputPathReserver reserver;
        const SaveReport report = ImageSetSave::saveImages(tmp.path(), markerSet(markers), {"A", "B"},
                                                          true, true, reserver, clock);
        QVERIFY(report.ok());
        QCOMPARE(report.written, 4);
        const QString d = tmp.path() + "//";
        QCOMPARE(report.writtenPaths, QStringList({d + "A-2021-03-05-143210.png", d + "A-2021-03-05-143210.svg",
                                                   d + "B-2021-03-05-143211.png", d + "B-2021-03-05-143211.svg"}));
        QVERIFY(samePixels(QImage(report.writtenPaths.at(2)), markers.at(1)));
    }

    void saveKeepsSameNamesApartAndLeavesExistingFiles()
    {
        QTemporaryDir tmp;
        const QDateTime fixed(QDate(2021, 3, 5), QTime(14, 32, 10));
        const auto clock = [fixed] { return fixed; };
        QFile old(tmp.filePath("A-2021-03-05-143210.png"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green)};
        OutputPathReserver reserver;
        const SaveReport report = ImageSetSave::saveImages(tmp.path(), markerSet(markers), {"A", "A"},
                                                          true, false, reserver, clock);
        QCOMPARE(report.written, 2);
        const QString d = tmp.path() + "//";
        QCOMPARE(report.writtenPaths, QStringList({d + "A-2021-03-05-143210-2.png", d + "A-2021-03-05-143210-3.png"}));
        QVERIFY(samePixels(QImage(report.writtenPaths.at(0)), markers.at(0)));
        QVERIFY(samePixels(QImage(report.writtenPaths.at(1)), markers.at(1)));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));

        const SaveReport pdf1 = ImageSetSave::savePdf(tmp.path(), markerSet(markers), fixed, reserver);
        const SaveReport pdf2 = ImageSetSave::savePdf(tmp.path(), markerSet(markers), fixed, reserver);
        QCOMPARE(pdf1.writtenPaths, QStringList{d + "m_2021-03-05-143210.pdf"});
        QCOMPARE(pdf2.writtenPaths, QStringList{d + "m_2021-03-05-143210-2.pdf"});
        QCOMPARE(pdfPageCount(pdf1.writtenPaths.first()), 2);
    }

    void oneFailedFileDoesNotStopTheOthers()
    {
        QTemporaryDir tmp;
        const auto clock = [] { return QDateTime(QDate(2021, 3, 5), QTime(14, 32, 10)); };
        // A name longer than any file system allows fails on its own.
        const QString tooLong(300, QLatin1Char('x'));
        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green), testMarker(50, Qt::blue)};
        OutputPathReserver reserver;
        const SaveReport report = ImageSetSave::saveImages(tmp.path(), markerSet(markers), {"A", tooLong, "B"},
                                                          true, true, reserver, clock);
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
        const auto clock = [] { return QDateTime::currentDateTime(); };
        const QList<QImage> markers{testMarker(50, Qt::red), testMarker(50, Qt::green)};
        OutputPathReserver reserver;
        SaveReport report = ImageSetSave::saveImages(dir, markerSet(markers), {"A", "B"}, true, true, reserver, clock);
        report.add(ImageSetSave::savePdf(dir, markerSet(markers), QDateTime::currentDateTime(), reserver));
        QCOMPARE(report.written, 0);
        QCOMPARE(report.failed, 5);
        QVERIFY2(report.firstFailure.startsWith(dir + "//A-"), qPrintable(report.firstFailure));
    }

    void nothingTickedOrNothingToSaveWritesNothing()
    {
        QTemporaryDir tmp;
        OutputPathReserver reserver;
        const auto clock = [] { return QDateTime::currentDateTime(); };
        const SaveReport none = ImageSetSave::saveImages(tmp.path(), markerSet({testMarker(50, Qt::red)}), {"A"},
                                                        false, false, reserver, clock);
        const SaveReport empty = ImageSetSave::savePdf(tmp.path(), {}, QDateTime::currentDateTime(), reserver);
        QCOMPARE(none.written + none.failed + empty.written + empty.failed, 0);
        QVERIFY(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    }
};

QIRA_TEST_MAIN(TestMarkerFiles)
#include "tst_markerfiles.moc"
