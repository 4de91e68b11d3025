// SPDX-License-Identifier: Apache-2.0
// Scans read for the print check: PNG, JPEG, TIFF (one page per frame) and
// PDF pages come out as grey with the resolution the file itself states,
// none when it states none or one that no scanner uses, and a file or page
// the check cannot read is refused with a reason naming it.
#include "testmain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bilevelpdf.h"
#include "core/verify/pdfrender.h"
#include "scanfixtures.h"
#include "core/verify/scanimage.h"
#include "core/verify/scanstructure.h"

#include <zlib.h>

namespace {

// `image` as Qt's own conversion makes it grey, from a plain RGB image.
QImage qtGrey(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Grayscale8);
}

ExifFields exif(double x, double y, int unit, bool bigEndian = false, int orientation = 0)
{
    ExifFields f;
    f.x = x;
    f.y = y;
    f.unit = unit;
    f.bigEndian = bigEndian;
    f.orientation = orientation;
    return f;
}

TiffFrame frame(const QImage &grey, double x, double y, int unit)
{
    TiffFrame f;
    f.grey = grey;
    f.x = x;
    f.y = y;
    f.unit = unit;
    return f;
}

QByteArray image(const QImage &grey, const QByteArray &space, int bits, const QByteArray &more,
                 const QByteArray &data)
{
    return pdfStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(grey.width())
                         + " /Height " + QByteArray::number(grey.height()) + " /ColorSpace " + space
                         + " /BitsPerComponent " + QByteArray::number(bits) + " " + more,
                     data);
}

QByteArray greyImage(const QImage &grey, const QByteArray &more = QByteArray())
{
    return image(grey, "/DeviceGray", 8, more, imageSamples(grey));
}

// One page drawing image /Im0 (object 3) with `content`.
QByteArray onePage(const QList<QByteArray> &objects, const QByteArray &content,
                   const QByteArray &mediaBox = "0 0 144 72",
                   const QByteArray &extra = QByteArray())
{
    PdfPageSpec page;
    page.mediaBox = mediaBox;
    page.content = content;
    page.resources = "/XObject << /Im0 3 0 R >>";
    page.extra = extra;
    return pdfFile(objects, {page});
}

// 30 x 12 pixels drawn at 300 dpi.
const QByteArray draw300 = "q 7.2 0 0 2.88 10 10 cm /Im0 Do Q";

// A JPEG whose frame header (SOF) declares another size than its data holds.
QByteArray withSofSize(QByteArray jpeg, int width, int height)
{
    int at = 2;
    while (at + 9 < jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width);
            return jpeg;
        }
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return QByteArray();
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray c;
    const quint32 n = quint32(data.size());
    c.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    c += type + data;
    const quint32 crc = quint32(crc32(crc32(0, nullptr, 0),
                                      reinterpret_cast<const Bytef *>(c.constData() + 4),
                                      uInt(c.size() - 4)));
    c.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return c;
}

// A grey PNG whose header (IHDR) declares width x height over ten rows of data.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray ihdr;
    for (quint32 v : {width, height})
        ihdr.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    ihdr.append("\x08\x00\x00\x00\x00", 5);
    QByteArray rows;
    for (int y = 0; y < 10; ++y)
        rows += '\0' + QByteArray(int(qMin<quint32>(width, 100000)), '\xff');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr)
        + pngChunk("IDAT", flate(rows)) + pngChunk("IEND", QByteArray());
}

// Grey frames told apart by their first pixel.
QVector<TiffFrame> countedFrames(int count)
{
    QVector<TiffFrame> frames;
    for (int i = 0; i < count; ++i) {
        QImage grey(2, 1, QImage::Format_Grayscale8);
        grey.fill(i % 256);
        frames.append({grey, 300, 300, 2});
    }
    return frames;
}

// 30 x 12 pixels of a gentle slope: a pixel out of place shows as a step.
QImage smoothGrey()
{
    QImage g(30, 12, QImage::Format_Grayscale8);
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            g.scanLine(y)[x] = uchar(40 + 6 * x + 2 * y);
    return g;
}

// The translated "the file is damaged: " that leads every such reason.
QString damagedLead()
{
    return ScanStructure::damaged(QString());
}

} // namespace

class TestScanImage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int written = 0;

    QString write(const QByteArray &bytes, const char *suffix)
    {
        const QString path =
            dir.filePath(QStringLiteral("scan%1.%2").arg(++written).arg(QLatin1String(suffix)));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void imageFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("grey");      // the pixels expected
        QTest::addColumn<double>("dpiX");
        QTest::addColumn<double>("dpiY");

        const QImage g = greyPattern(40, 20);
        QTest::newRow("png, pHYs 300 dpi")
            << pngWithPhys(g, ppm300, ppm300, 1) << g << 300.0 << 300.0;
        QTest::newRow("png, pHYs 600 x 300 dpi")
            << pngWithPhys(g, 2 * ppm300, ppm300, 1) << g << 600.0 << 300.0;
        QTest::newRow("png without pHYs") << pngWithPhys(g, 0, 0, -1) << g << 0.0 << 0.0;
        QTest::newRow("png, pHYs aspect only")
            << pngWithPhys(g, ppm300, ppm300, 0) << g << 0.0 << 0.0;
        QTest::newRow("png, 72 dpi is none") << pngWithPhys(g, 2835, 2835, 1) << g << 0.0 << 0.0;
        QTest::newRow("png, 96 dpi is none") << pngWithPhys(g, 3780, 3780, 1) << g << 0.0 << 0.0;
        QTest::newRow("png rgb") << pngWithPhys(rgbPattern(), ppm300, ppm300, 1)
                                 << qtGrey(rgbPattern()) << 300.0 << 300.0;
        QImage alpha(3, 1, QImage::Format_ARGB32);
        alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
        alpha.setPixel(1, 0, qRgba(0, 0, 0, 255));
        alpha.setPixel(2, 0, qRgba(255, 255, 255, 255));
        QImage paper(3, 1, QImage::Format_Grayscale8);
        paper.scanLine(0)[0] = 255;
        paper.scanLine(0)[1] = 0;
        paper.scanLine(0)[2] = 255;
        QTest::newRow("png, transparent is paper")
            << pngWithPhys(alpha, 0, 0, -1) << paper << 0.0 << 0.0;

        // JPEG pixels are what the JPEG decoder gives.
        const QByteArray jpeg = jpegWithDensity(g, 1, 300, 300);
        const QImage jg = QImage::fromData(jpeg).convertToFormat(QImage::Format_Grayscale8);
        const ExifFields e400 = exif(400, 400, 2), e100cm = exif(100, 100, 3),
                         eBig = exif(600, 300, 2, true), eNoUnit = exif(300, 300, 0),
                         e300 = exif(300, 300, 2);
        QTest::newRow("jpeg, JFIF 300 dpi") << jpeg << jg << 300.0 << 300.0;
        QTest::newRow("jpeg, JFIF dots per cm")
            << jpegWithDensity(g, 2, 118, 236) << jg << 299.72 << 599.44;
        QTest::newRow("jpeg, JFIF without density")
            << jpegWithDensity(g, 0, 1, 1) << jg << 0.0 << 0.0;
        QTest::newRow("jpeg, EXIF inch")
            << jpegWithDensity(g, 0, 1, 1, &e400) << jg << 400.0 << 400.0;
        QTest::newRow("jpeg, EXIF cm")
            << jpegWithDensity(g, 0, 1, 1, &e100cm) << jg << 254.0 << 254.0;
        QTest::newRow("jpeg, EXIF big-endian")
            << jpegWithDensity(g, 0, 1, 1, &eBig) << jg << 600.0 << 300.0;
        QTest::newRow("jpeg, EXIF without unit")
            << jpegWithDensity(g, 0, 1, 1, &eNoUnit) << jg << 0.0 << 0.0;
        QTest::newRow("jpeg, JFIF 72 dpi, EXIF 300")
            << jpegWithDensity(g, 1, 72, 72, &e300) << jg << 300.0 << 300.0;
        QTest::newRow("jpeg, JFIF 300 dpi over EXIF")
            << jpegWithDensity(g, 1, 300, 300, &e400) << jg << 300.0 << 300.0;
        QTest::newRow("jpeg, 72 dpi is none") << jpegWithDensity(g, 1, 72, 72) << jg << 0.0 << 0.0;

        QTest::newRow("tiff, inch") << tiffFile({frame(g, 300, 300, 2)}) << g << 300.0 << 300.0;
        QTest::newRow("tiff, cm") << tiffFile({frame(g, 118.11, 59.055, 3)}) << g << 300.0 << 150.0;
        QTest::newRow("tiff, big-endian")
            << tiffFile({frame(g, 600, 600, 2)}, true) << g << 600.0 << 600.0;
        QTest::newRow("tiff without resolution")
            << tiffFile({frame(g, 0, 0, 0)}) << g << 0.0 << 0.0;
        QTest::newRow("tiff, unit none") << tiffFile({frame(g, 300, 300, 1)}) << g << 0.0 << 0.0;
        QTest::newRow("tiff, no unit") << tiffFile({frame(g, 300, 300, 0)}) << g << 0.0 << 0.0;
        QTest::newRow("tiff, 96 dpi is none") << tiffFile({frame(g, 96, 96, 2)}) << g << 0.0 << 0.0;
    }

    void imageFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, grey);
        QFETCH(double, dpiX);
        QFETCH(double, dpiY);
        QVERIFY(!bytes.isEmpty());
        const QString path = write(bytes, "img");
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.pageCount(), 1);
        const ScanImage scan = source.page(0, &error);
        QVERIFY2(!scan.image.isNull(), qPrintable(error));
        QCOMPARE(scan.file, path);
        QCOMPARE(scan.page, 0);
        QCOMPARE(scan.image.format(), QImage::Format_Grayscale8);
        QCOMPARE(scan.image, grey);
        QVERIFY2(qAbs(scan.dpiX - dpiX) < 0.01, qPrintable(QString::number(scan.dpiX)));
        QVERIFY2(qAbs(scan.dpiY - dpiY) < 0.01, qPrintable(QString::number(scan.dpiY)));
    }

    // Qt's own TIFF writer states the resolution in dots per cm.
    void qtWrittenTiff()
    {
        QImage image = greyPattern(16, 8);
        image.setDotsPerMeterX(ppm300);
        image.setDotsPerMeterY(2 * ppm300);
        const QString path = dir.filePath(QStringLiteral("qt.tif"));
        QVERIFY(image.save(path, "TIFF"));
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        QCOMPARE(scan.image, image);
        QVERIFY2(qAbs(scan.dpiX - 300) < 0.05 && qAbs(scan.dpiY - 600) < 0.05,
                 qPrintable(QStringLiteral("%1 x %2").arg(scan.dpiX).arg(scan.dpiY)));
    }

    // A photo stored turned, with the EXIF tag that says so, comes out upright,
    // its axes' resolutions with it.
    void turnedPhoto()
    {
        const ExifFields turned = exif(300, 150, 2, false, 6);
        const QString path = write(jpegWithDensity(greyPattern(40, 20), 0, 1, 1, &turned), "jpg");
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        QCOMPARE(scan.image.size(), QSize(20, 40));
        QCOMPARE(scan.dpiX, 150.0);
        QCOMPARE(scan.dpiY, 300.0);
    }

    void tiffFrames()
    {
        const QVector<TiffFrame> frames = {frame(greyPattern(10, 6), 300, 300, 2),
                                           frame(greyPattern(7, 9), 0, 0, 0),
                                           frame(greyPattern(12, 4), 236.22, 236.22, 3)};
        const QString path = write(tiffFile(frames), "tif");
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.pageCount(), 3);
        const double dpi[] = {300, 0, 600};
        // Read out of order: each frame on its own.
        for (int i : {2, 0, 1}) {
            const ScanImage scan = source.page(i, &error);
            QVERIFY2(!scan.image.isNull(), qPrintable(error));
            QCOMPARE(scan.page, i + 1);
            QCOMPARE(scan.image, frames.at(i).grey);
            QVERIFY2(qAbs(scan.dpiX - dpi[i]) < 0.01 && qAbs(scan.dpiY - dpi[i]) < 0.01,
                     qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(scan.dpiX)));
        }
        QVERIFY(source.page(3, &error).image.isNull());
        QVERIFY(!error.isEmpty());
    }

    void pdfPages_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QImage>("grey");
        QTest::addColumn<double>("dpiX");
        QTest::addColumn<double>("dpiY");

        const QImage g = greyPattern(30, 12);
        QTest::newRow("grey") << onePage({greyImage(g)}, draw300) << g << 300.0 << 300.0;
        QTest::newRow("grey, drawn taller")
            << onePage({greyImage(g)}, "q 7.2 0 0 5.76 0 0 cm /Im0 Do Q") << g << 300.0 << 150.0;
        const QByteArray flateGrey =
            image(g, "/DeviceGray", 8, "/Filter /FlateDecode", flate(imageSamples(g)));
        QTest::newRow("grey, Flate") << onePage({flateGrey}, draw300) << g << 300.0 << 300.0;
        const QImage rgb = rgbPattern();
        const QByteArray rgbSamples = flate(imageSamples(rgb));
        const QByteArray drawRgb = "q 1.44 0 0 0.96 0 0 cm /Im0 Do Q";
        QTest::newRow("rgb, Flate")
            << onePage({image(rgb, "/DeviceRGB", 8, "/Filter [/FlateDecode]", rgbSamples)}, drawRgb)
            << qtGrey(rgb) << 300.0 << 300.0;
        QTest::newRow("ICC based rgb")
            << onePage({image(rgb, "[/ICCBased 4 0 R]", 8, "/Filter /FlateDecode", rgbSamples),
                        pdfStream("/N 3", "profile")},
                       drawRgb)
            << qtGrey(rgb) << 300.0 << 300.0;
        QTest::newRow("ICC based grey")
            << onePage({image(g, "[/ICCBased 4 0 R]", 8, QByteArray(), imageSamples(g)),
                        pdfStream("/N 1", "profile")},
                       draw300)
            << g << 300.0 << 300.0;
        QTest::newRow("calibrated grey")
            << onePage({image(g, "[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", 8, QByteArray(),
                              imageSamples(g))},
                       draw300)
            << g << 300.0 << 300.0;

        // 10 x 2 bits, each row padded to whole bytes; 0 is black.
        QImage bits(10, 2, QImage::Format_Grayscale8);
        const QByteArray packed("\xA5\x40\x0F\xC0", 4);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool set = quint8(packed.at(2 * y + x / 8)) & (0x80 >> (x % 8));
                bits.scanLine(y)[x] = set ? 255 : 0;
            }
        }
        QTest::newRow("1-bit grey")
            << onePage({image(bits, "/DeviceGray", 1, QByteArray(), packed)},
                       "q 2.4 0 0 0.48 0 0 cm /Im0 Do Q")
            << bits << 300.0 << 300.0;
        QImage inverted = g;
        inverted.invertPixels();
        QTest::newRow("grey, Decode inverted")
            << onePage({greyImage(g, "/Decode [1 0]")}, draw300) << inverted << 300.0 << 300.0;
        const QByteArray jpeg = jpegWithDensity(g, 0, 1, 1);
        QTest::newRow("JPEG")
            << onePage({image(g, "/DeviceGray", 8, "/Filter /DCTDecode", jpeg)}, draw300)
            << QImage::fromData(jpeg).convertToFormat(QImage::Format_Grayscale8) << 300.0 << 300.0;

        // Drawn at twice the size it says, by the form around it.
        PdfPageSpec formPage;
        formPage.content = "/Fm0 Do";
        formPage.resources = "/XObject << /Fm0 4 0 R >>";
        const QByteArray form =
            pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [2 0 0 2 0 0]"
                      " /Resources << /XObject << /Im0 3 0 R >> >>",
                      "q 3.6 0 0 1.44 0 0 cm /Im0 Do Q");
        QTest::newRow("inside a form")
            << pdfFile({greyImage(g), form}, {formPage}) << g << 300.0 << 300.0;

        QTest::newRow("not drawn: the crop box")
            << onePage({greyImage(g)}, QByteArray(), "0 0 14.4 5.76", "/CropBox [0 0 7.2 2.88]")
            << g << 300.0 << 300.0;
        const QImage upright = greyPattern(12, 30);
        QTest::newRow("not drawn: the page lies across")
            << onePage({greyImage(upright)}, QByteArray(), "0 0 7.2 2.88") << upright << 300.0
            << 300.0;
        QTest::newRow("drawn turned")
            << onePage({greyImage(g)}, "q 0 7.2 -2.88 0 100 100 cm /Im0 Do Q") << g << 300.0
            << 300.0;
        QTest::newRow("drawn mirrored")
            << onePage({greyImage(g)}, "q -7.2 0 0 2.88 100 10 cm /Im0 Do Q")
            << g.mirrored(true, false) << 300.0 << 300.0;
        PdfPageSpec two;
        two.content = "q 10 0 0 10 0 0 cm /Im0 Do Q q 7.2 0 0 2.88 20 20 cm /Im1 Do Q";
        two.resources = "/XObject << /Im0 3 0 R /Im1 4 0 R >>";
        QTest::newRow("the largest image")
            << pdfFile({greyImage(greyPattern(4, 4)), greyImage(g)}, {two}) << g << 300.0 << 300.0;
        QTest::newRow("state restored")
            << onePage({greyImage(g)}, "q 0.5 0 0 0.5 0 0 cm Q q 7.2 0 0 2.88 0 0 cm /Im0 Do Q")
            << g << 300.0 << 300.0;
        QTest::newRow("user unit")
            << onePage({greyImage(g)}, "q 3.6 0 0 1.44 0 0 cm /Im0 Do Q", "0 0 144 72",
                       "/UserUnit 2")
            << g << 300.0 << 300.0;
        QTest::newRow("30 dpi is none")
            << onePage({greyImage(g)}, "q 72 0 0 28.8 0 0 cm /Im0 Do Q") << g << 0.0 << 0.0;
    }

    void pdfPages()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QImage, grey);
        QFETCH(double, dpiX);
        QFETCH(double, dpiY);
        const QString path = write(pdf, "pdf");
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.pageCount(), 1);
        const ScanImage scan = source.page(0, &error);
        QVERIFY2(!scan.image.isNull(), qPrintable(error));
        QCOMPARE(scan.page, 1);
        QCOMPARE(scan.image.format(), QImage::Format_Grayscale8);
        QCOMPARE(scan.image, grey);
        QVERIFY2(qAbs(scan.dpiX - dpiX) < 0.01 && qAbs(scan.dpiY - dpiY) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(scan.dpiX).arg(scan.dpiY)));
    }

    void pdfRefusals_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QString>("named");   // what the reason names besides the file

        const QImage g = greyPattern(30, 12);
        const QByteArray data = imageSamples(g);
        // Image /Im0 of `space` and `bits` with the further entries `more`, drawn.
        auto drawn = [&](const QByteArray &space, int bits, const QByteArray &more,
                         const QByteArray &samples) {
            return onePage({image(g, space, bits, more, samples)}, draw300);
        };
        QTest::newRow("data cut short")
            << drawn("/DeviceGray", 8, QByteArray(), data.left(data.size() - 1)) << damagedLead();
        QTest::newRow("bad JPEG") << drawn("/DeviceGray", 8, "/Filter /DCTDecode", "no jpeg")
                                  << damagedLead();
        QTest::newRow("no image") << pdfFile({}, {PdfPageSpec()}) << QString();
        // Over the limit by its /Width and /Height, however few its samples.
        QTest::newRow("image over the limit")
            << onePage({pdfStream("/Type /XObject /Subtype /Image /Width 60000 /Height 60000"
                                  " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                  "x")},
                       draw300)
            << "60000 x 60000";
    }

    void pdfRefusals()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QString, named);
        const QString path = write(pdf, "pdf");
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        QVERIFY(scan.image.isNull());
        QCOMPARE(scan.page, 1);
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
    }

    // Two pictures of a size on a page are no single scan: the page is drawn
    // whole at 600 dpi, both in it (beside "the largest image", where the
    // other is a small one).
    void pagesOfSeveralPicturesAreDrawn()
    {
        const QImage g = greyPattern(30, 12);
        PdfPageSpec two;
        two.content = "q 7.2 0 0 2.88 10 10 cm /Im0 Do Q q 7.2 0 0 2.88 60 10 cm /Im1 Do Q";
        two.resources = "/XObject << /Im0 3 0 R /Im1 4 0 R >>";
        ScanSource source(write(pdfFile({greyImage(g), greyImage(g.mirrored(true, false))}, {two}), "pdf"));
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        QVERIFY2(!scan.image.isNull(), qPrintable(error));
        QCOMPARE(scan.image.size(), QSize(1200, 600));   // 144 x 72 pt at 600 dpi
        QVERIFY(qAbs(scan.dpiX - 600) < 0.01 && qAbs(scan.dpiY - 600) < 0.01);
        // Both pictures are there, 50 pt apart, each 60 x 24 px.
        const auto darkIn = [&scan](const QRect &r) {
            int dark = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    dark += qGray(scan.image.pixel(x, y)) < 128;
            return dark;
        };
        const int bottom = 600 - int(10 / 72.0 * 600);
        const QRect first(int(10 / 72.0 * 600), bottom - 24, 60, 24);
        const int left = darkIn(first), right = darkIn(first.translated(int(50 / 72.0 * 600), 0));
        // The same pattern mirrored: as dark, but for the edges' rounding.
        QVERIFY2(left > 100 && qAbs(left - right) * 20 < left, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
    }

    // Each page on its own, in any order: one page's refusal stops no other.
    void pdfPageByPage()
    {
        const QImage g = greyPattern(30, 12);
        PdfPageSpec empty, drawn, cutShort;
        drawn.content = cutShort.content = draw300;
        drawn.resources = "/XObject << /Im0 3 0 R >>";
        cutShort.resources = "/XObject << /Im0 4 0 R >>";
        const QByteArray cut = imageSamples(g);
        const QString path = write(
            pdfFile({greyImage(g), image(g, "/DeviceGray", 8, QByteArray(), cut.left(cut.size() / 2))},
                    {empty, drawn, cutShort}),
            "pdf");
        ScanSource source(path);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.pageCount(), 3);
        for (int i : {2, 1, 0, 1}) {
            error.clear();
            const ScanImage scan = source.page(i, &error);
            QCOMPARE(scan.page, i + 1);
            QCOMPARE(scan.image.isNull(), i != 1);
            QCOMPARE(error.isEmpty(), i == 1);
        }
        QCOMPARE(source.page(1, &error).image, g);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("value,symbol_size\r\n1,14x14\r\n") << true;
        QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;") << true;
        QTest::newRow("broken pdf") << QByteArray("%PDF-1.7\nthis is no PDF\n") << true;
        QTest::newRow("pdf without pages") << pdfFile({}, {}) << true;
        // BigTIFF directories that claim more entries or lie further than any
        // file holds (found by fuzzing: the table's size overflowed).
        QTest::newRow("bigtiff, a directory of 2^60 entries")
            << QByteArray("II+\0\x08\0\0\0\x10\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10", 24) << true;
        QTest::newRow("bigtiff, a directory past the end")
            << QByteArray("MM\0+\0\x08\0\0\xff\xff\xff\xff\xff\xff\xff\xff", 16) << true;
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString path =
            exists ? write(bytes, "scan") : dir.filePath(QStringLiteral("none.png"));
        ScanSource source(path);
        QString error;
        QVERIFY(!source.open(&error));
        QCOMPARE(source.pageCount(), 0);
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY(source.page(0, &error).image.isNull());
    }

    // The header reads; the pixels do not.
    void brokenImageData()
    {
        const QByteArray png = pngWithPhys(greyPattern(40, 20), ppm300, ppm300, 1);
        const QString path = write(png.left(png.size() / 2), "png");
        ScanSource source(path);
        QString error;
        if (source.open(&error)) {
            QVERIFY(source.page(0, &error).image.isNull());
        }
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    }
    // Images coded in a way our own reading leaves are drawn by poppler at
    // the resolution they are placed at: the scan's own pixels.
    void pdfDrawnByPoppler_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("tolerance");   // grey levels
        const QImage g = smoothGrey();
        QByteArray cmyk, wide, indexed, palette;
        for (int y = 0; y < g.height(); ++y) {
            for (int x = 0; x < g.width(); ++x) {
                const char v = char(qGray(g.pixel(x, y)));
                cmyk += QByteArray(3, '\0') + char(255 - uchar(v));
                wide += v;
                wide += v;   // 16 bits: v * 257
                indexed += v;
            }
        }
        for (int i = 0; i < 256; ++i)
            palette += QByteArray(3, char(i));
        // At 300 dpi, 30 pixels in from the left and the bottom.
        auto drawn = [&](const QByteArray &space, int bits, const QByteArray &samples) {
            return onePage({image(g, space, bits, QByteArray(), samples)},
                           "q 7.2 0 0 2.88 7.2 7.2 cm /Im0 Do Q");
        };
        // Poppler's own CMYK to RGB is no plain 1 - K.
        QTest::newRow("CMYK") << drawn("/DeviceCMYK", 8, cmyk) << 32;
        QTest::newRow("16 bits") << drawn("/DeviceGray", 16, wide) << 1;
        QTest::newRow("indexed")
            << drawn("[/Indexed /DeviceRGB 255 <" + palette.toHex() + ">]", 8, indexed) << 1;
    }

    void pdfDrawnByPoppler()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(int, tolerance);
        const QImage g = smoothGrey();
        ScanSource source(write(pdf, "pdf"));
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        QVERIFY2(!scan.image.isNull(), qPrintable(error));
        QVERIFY2(scan.damage.isEmpty(), qPrintable(scan.damage));
        QCOMPARE(scan.image.format(), QImage::Format_Grayscale8);
        QCOMPARE(qRound(scan.dpiX), 300);
        QCOMPARE(qRound(scan.dpiY), 300);
        // The page (144 x 72 pt) at 300 dpi.
        QCOMPARE(scan.image.size(), QSize(600, 300));
        const QImage drawn = scan.image.copy(30, 300 - 30 - 12, 30, 12);
        int worst = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 30; ++x)
                worst = qMax(worst, qAbs(qGray(drawn.pixel(x, y)) - qGray(g.pixel(x, y))));
        QVERIFY2(worst <= tolerance, qPrintable(QString::number(worst)));
    }

    // A large page is drawn in bands of rows, to keep memory near the grey
    // page's size: the same pixels as the page drawn whole.
    void popplerBandsDrawTheWholePage_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<bool>("bilevel");
        QByteArray cmyk;
        const QImage g = smoothGrey();
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                cmyk += QByteArray(3, '\0') + char(255 - qGray(g.pixel(x, y)));
        QTest::newRow("CMYK, QPainter")
            << onePage({image(g, "/DeviceCMYK", 8, QByteArray(), cmyk)}, "q 7.2 0 0 2.88 7.2 7.2 cm /Im0 Do Q")
            << false;
        QString error;
        QTest::newRow("CCITT G4, Splash") << (bilevelPdfTools() ? bilevelPdf(greyPattern(203, 97), 300, &error)
                                                                : QByteArray())
                                          << true;
    }

    void popplerBandsDrawTheWholePage()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(bool, bilevel);
        if (pdf.isEmpty())
            QSKIP("tiffcp and tiff2pdf (libtiff-tools) are not installed");
        PdfRender render(write(pdf, "pdf"));
        const PdfRender::Page whole = render.render(0, 300, 300, bilevel, 600);
        QVERIFY2(!whole.image.isNull(), qPrintable(whole.error));
        // Bands of a few rows, the last one shorter.
        const PdfRender::Page banded = render.render(0, 300, 300, bilevel, 600, qint64(whole.image.width()) * 7);
        QVERIFY2(!banded.image.isNull(), qPrintable(banded.error));
        QCOMPARE(banded.image.size(), whole.image.size());
        QCOMPARE(banded.image, whole.image);
    }

    // An office scanner's black-and-white PDF: CCITT group 4 or JBIG2, the
    // page the size of the scan, read at the scan's own resolution.
    void pdfBilevelPage_data()
    {
        QTest::addColumn<bool>("jbig2");
        QTest::addColumn<double>("dpi");
        QTest::newRow("CCITT G4, 200 dpi") << false << 200.0;
        QTest::newRow("CCITT G4, 300 dpi") << false << 300.0;
        QTest::newRow("CCITT G4, 600 dpi") << false << 600.0;
        QTest::newRow("JBIG2, 300 dpi") << true << 300.0;
        QTest::newRow("JBIG2, 400 dpi") << true << 400.0;
    }

    void pdfBilevelPage()
    {
        QFETCH(bool, jbig2);
        QFETCH(double, dpi);
        if (!bilevelPdfTools())
            QSKIP("tiffcp and tiff2pdf (libtiff-tools) are not installed");
        const QImage g = greyPattern(203, 97);
        QString error;
        const QByteArray pdf = jbig2 ? bilevelJbig2Pdf(g, dpi, &error) : bilevelPdf(g, dpi, &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        QVERIFY(pdf.contains(jbig2 ? "/JBIG2Decode" : "/CCITTFaxDecode"));
        ScanSource source(write(pdf, "pdf"));
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        QVERIFY2(!scan.image.isNull(), qPrintable(error));
        QVERIFY2(scan.damage.isEmpty(), qPrintable(scan.damage));
        QVERIFY2(qAbs(scan.dpiX - dpi) < 0.01 && qAbs(scan.dpiY - dpi) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(scan.dpiX).arg(scan.dpiY)));
        QCOMPARE(scan.image.size(), g.size());
        QCOMPARE(scan.image, bilevel(g));
    }

    // Data a decoder cannot make sense of fails the page as damaged.
    void pdfDamaged_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        const QImage g = greyPattern(30, 12);
        auto drawn = [&](const QByteArray &space, int bits, const QByteArray &more,
                         const QByteArray &samples) {
            return onePage({image(g, space, bits, more, samples)}, draw300);
        };
        QByteArray jpeg = jpegWithDensity(g, 1, 300, 300);
        // The first block's type turned to the one Deflate reserves.
        QByteArray flated = flate(imageSamples(g));
        flated[2] = char(0xFF);
        QTest::newRow("CCITT") << drawn("/DeviceGray", 1, "/Filter /CCITTFaxDecode", "x");
        QTest::newRow("JPEG 2000") << drawn("/DeviceRGB", 8, "/Filter [/JPXDecode]", "x");
        QTest::newRow("unknown filter")
            << drawn("/DeviceGray", 8, "/Filter /NoSuchDecode", imageSamples(g));
        QTest::newRow("JPEG cut short")
            << drawn("/DeviceGray", 8, "/Filter /DCTDecode", jpeg.left(jpeg.size() * 92 / 100));
        QTest::newRow("Flate data corrupt") << drawn("/DeviceGray", 8, "/Filter /FlateDecode", flated);
    }

    void pdfDamaged()
    {
        QFETCH(QByteArray, pdf);
        ScanSource source(write(pdf, "pdf"));
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        const ScanImage scan = source.page(0, &error);
        const QString said = scan.image.isNull() ? error : scan.damage;
        QVERIFY2(said.contains(damagedLead()), qPrintable(said));
    }

    // Sizes are checked from the header, before any pixel is decoded.
    void overThePixelLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxMegapixels");
        QTest::addColumn<QString>("size");
        const QByteArray jpeg = jpegWithDensity(greyPattern(64, 48), 1, 300, 300);
        QVector<TiffFrame> frames{frame(greyPattern(4, 3), 300, 300, 2)};
        QByteArray tiff = tiffFile(frames);
        QTest::newRow("JPEG declaring 60000 x 60000")
            << withSofSize(jpeg, 60000, 60000) << qint64(600) << "60000 x 60000";
        QTest::newRow("PNG declaring 50000 x 50000")
            << pngDeclaring(50000, 50000) << qint64(600) << "50000 x 50000";
        QTest::newRow("a real JPEG over a low limit")
            << jpegWithDensity(greyPattern(1000, 1001), 1, 300, 300) << qint64(1) << "1000 x 1001";
        // ImageWidth and ImageLength, as tiffFile writes them, turned huge.
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::ReadOnly);
        const ScanStructure::TiffFrames walked = ScanStructure::tiffFrames(&buffer, 10);
        QCOMPARE(walked.frames.size(), 1);
        QByteArray huge = tiff;
        const int entries = uchar(huge[int(walked.frames[0].ifdOffset)]);
        for (int i = 0; i < entries; ++i) {
            const int at = int(walked.frames[0].ifdOffset) + 2 + i * 12;
            const int tag = uchar(huge[at]) | uchar(huge[at + 1]) << 8;
            if (tag == 256 || tag == 257) {
                huge[at + 2] = 4;   // LONG
                huge[at + 3] = 0;
                const quint32 v = 70000;
                for (int b = 0; b < 4; ++b)
                    huge[at + 8 + b] = char(v >> (8 * b));
            }
        }
        QTest::newRow("TIFF declaring 70000 x 70000") << huge << qint64(600) << "70000 x 70000";
    }

    void overThePixelLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxMegapixels);
        QFETCH(QString, size);
        QVERIFY(!bytes.isEmpty());
        ScanLimits limits;
        limits.maxMegapixels = maxMegapixels;
        const QString path = write(bytes, "scan");
        ScanSource source(path, limits);
        QString error;
        QVERIFY(!source.open(&error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(size), qPrintable(error));
        QVERIFY2(error.contains(QString::number(maxMegapixels)), qPrintable(error));
    }

    // Frames are counted by walking the IFD chain; past the limit the file
    // is refused with the count, and frame k reads as frame k.
    void frameLimit_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("opens");
        QTest::newRow("1000 frames") << 1000 << true;
        QTest::newRow("1001 frames") << 1001 << false;
    }

    void frameLimit()
    {
        QFETCH(int, frames);
        QFETCH(bool, opens);
        const QString path = write(tiffFile(countedFrames(frames)), "tif");
        ScanSource source(path);
        QString error;
        QCOMPARE(source.open(&error), opens);
        if (!opens) {
            QVERIFY2(error.contains(QString::number(frames)), qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("1000")), qPrintable(error));
            return;
        }
        QCOMPARE(source.pageCount(), frames);
        for (int k : {frames - 1, 0, 517}) {
            const ScanImage scan = source.page(k, &error);
            QVERIFY2(!scan.image.isNull(), qPrintable(error));
            QCOMPARE(scan.page, k + 1);
            QCOMPARE(qGray(scan.image.pixel(0, 0)), k % 256);
            QCOMPARE(qRound(scan.dpiX), 300);
        }
    }

    void pdfPageLimit()
    {
        const QList<PdfPageSpec> pages = QVector<PdfPageSpec>(1001).toList();
        const QString path = write(pdfFile({}, pages), "pdf");
        ScanSource source(path);
        QString error;
        QVERIFY(!source.open(&error));
        QVERIFY2(error.contains(QStringLiteral("1001")), qPrintable(error));
    }

    // A chain that comes back on itself ends where it does.
    void tiffChainLoop()
    {
        QByteArray tiff = tiffFile(countedFrames(3));
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::ReadOnly);
        const ScanStructure::TiffFrames walked = ScanStructure::tiffFrames(&buffer, 10);
        QCOMPARE(walked.count, qint64(3));
        buffer.close();
        const int last = int(walked.frames[2].ifdOffset);
        const int next = last + 2 + uchar(tiff[last]) * 12;
        const quint32 first = quint32(walked.frames[0].ifdOffset);
        for (int b = 0; b < 4; ++b)
            tiff[next + b] = char(first >> (8 * b));
        ScanSource source(write(tiff, "tif"));
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.pageCount(), 3);
    }

    // A cut or corrupt file never reads as whole: its page is null with the
    // damage as the reason, or holds what could be read and says so.
    void damagedImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damaged");
        const QImage g = greyPattern(120, 80);
        const QByteArray jpeg = jpegWithDensity(g, 1, 300, 300);
        const QByteArray png = pngWithPhys(g, ppm300, ppm300, 1);
        const QByteArray tiff = tiffFile({frame(g, 300, 300, 2)});
        QTest::newRow("JPEG whole") << jpeg << false;
        for (int missing : {1, 3, 8, 30})
            QTest::newRow(qPrintable(QStringLiteral("JPEG %1 % missing").arg(missing)))
                << jpeg.left(jpeg.size() * (100 - missing) / 100) << true;
        QTest::newRow("JPEG without its EOI") << jpeg.left(jpeg.size() - 2) << true;
        QTest::newRow("PNG whole") << png << false;
        QTest::newRow("PNG without IEND") << png.left(png.size() - 12) << true;
        QTest::newRow("PNG 8 % missing") << png.left(png.size() * 92 / 100) << true;
        QByteArray flipped = png;
        flipped[png.indexOf("IDAT") + 10] = char(~uchar(flipped[png.indexOf("IDAT") + 10]));
        QTest::newRow("PNG with a flipped byte") << flipped << true;
        QTest::newRow("TIFF whole") << tiff << false;
        // The pixels follow the directory: a cut takes some of them.
        QTest::newRow("TIFF 8 % missing") << tiff.left(tiff.size() * 92 / 100) << true;
    }

    void damagedImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damaged);
        const QString path = write(bytes, "scan");
        ScanSource source(path);
        QString error;
        if (!source.open(&error)) {
            QVERIFY2(damaged, qPrintable(error));
            return;
        }
        const ScanImage scan = source.page(0, &error);
        const QString said = scan.image.isNull() ? error : scan.damage;
        if (!damaged) {
            QVERIFY2(!scan.image.isNull(), qPrintable(error));
            QVERIFY2(scan.damage.isEmpty(), qPrintable(scan.damage));
            return;
        }
        QVERIFY2(said.contains(damagedLead()), qPrintable(said.isEmpty() ? QStringLiteral("whole") : said));
    }
};

QIRA_TEST_MAIN(TestScanImage)
#include "tst_scanimage.moc"
