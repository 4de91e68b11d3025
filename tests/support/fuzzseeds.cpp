// SPDX-License-Identifier: Apache-2.0
// Writes the fuzzers' seed corpus (fuzz/): small scan files and site maps
// made by the tests' own fixtures, one directory per fuzz target.
//   qira_fuzz_seeds DIR  ->  DIR/fuzz_scanimage, DIR/fuzz_pdfpage, DIR/fuzz_sitemap
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextCodec>

#include <cstdio>

#include "core/style/codeparam.h"
#include "core/values/placement.h"
#include "scanfixtures.h"
#include "core/output/sitemaptable.h"
#include "syntheticscan.h"

namespace {

// Builds small images, PDF files and site maps in memory and writes them out as files, sorted into
// three directories. The main function makes the directories and then runs one function per
// directory, and these pass their bytes to put. A file that can't be written is only counted here,
// so the remaining seeds are still written and the exit code reports the failure at the end.
int failures = 0;

void put(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(dir).filePath(name));
    // QFile buffers what it is given, so a full disk may show only when the buffer is flushed. A
    // short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        ++failures;
    }
}

// Only the size is taken from the image. The data must already be encoded the way the colour
// space, the bit depth and the filters in the extra dictionary text say.
QByteArray imageStream(const QImage &grey, const QByteArray &space, int bits,
                       const QByteArray &more, const QByteArray &data)
{
    return pdfStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(grey.width())
                         + " /Height " + QByteArray::number(grey.height()) + " /ColorSpace "
                         + space + " /BitsPerComponent " + QByteArray::number(bits) + " " + more,
                     data);
}

// The page's resources bind Im0 to object 3, so the image has to come first in the list. An object
// after it is number 4, which the ICC colour space in pdfSeeds relies on.
QByteArray onePage(const QList<QByteArray> &objects, const QByteArray &content,
                   const QByteArray &extra = QByteArray())
{
    PdfPageSpec page;
    page.content = content;
    page.resources = "/XObject << /Im0 3 0 R >>";
    page.extra = extra;
    return pdfFile(objects, {page});
}

// Run-length coded as literal runs of at most 128 bytes.
QByteArray runLength(const QByteArray &data)
{
    QByteArray out;
    for (int i = 0; i < data.size(); i += 128) {
        const QByteArray run = data.mid(i, 128);
        // The length byte holds the count less one. 300 bytes become runs of 128, 128 and 44 with
        // length bytes 127, 127 and 43, and with the end mark 304 bytes in all.
        out += char(run.size() - 1);
        out += run;
    }
    // 128 marks the end of the data in this coding; anything above it would announce a repeated
    // byte.
    out += char(128);
    return out;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void scanSeeds(const QString &dir)
{
    const QImage g = greyPattern(30, 12);
    put(dir, "grey-300dpi.png", pngWithPhys(g, ppm300, ppm300, 1));
    put(dir, "grey-no-phys.png", pngWithPhys(g, 0, 0, -1));
    put(dir, "rgb.png", pngWithPhys(rgbPattern(), ppm300, ppm300, 1));
    QImage alpha(3, 2, QImage::Format_ARGB32);
    // Black at about half opacity, so how a reader handles transparency decides what grey comes
    // out.
    alpha.fill(qRgba(0, 0, 0, 128));
    put(dir, "alpha.png", pngBytes(alpha));
    put(dir, "jfif-dpi.jpg", jpegWithDensity(g, 1, 300, 300));
    // Density unit 2 counts dots per centimetre: 118 is about 300 dpi across and 236 about 599 dpi
    // down, so the two axes differ.
    put(dir, "jfif-cm.jpg", jpegWithDensity(g, 2, 118, 236));
    // The JFIF header in both Exif files has unit 0, which gives only an aspect ratio, so the
    // resolution has to come from the Exif fields. Orientation 6 asks for a quarter turn when
    // shown.
    ExifFields exif;
    exif.x = 400;
    exif.y = 400;
    exif.unit = 2;
    exif.orientation = 6;
    put(dir, "exif-turned.jpg", jpegWithDensity(g, 0, 1, 1, &exif));
    // The same fields are used again, so 400 now counts per centimetre, which is 1016 dpi.
    // Orientation 0 lies outside the defined values 1 to 8.
    exif.bigEndian = true;
    exif.unit = 3;
    exif.orientation = 0;
    put(dir, "exif-big-endian.jpg", jpegWithDensity(g, 0, 1, 1, &exif));
    TiffFrame frame;
    frame.grey = g;
    frame.x = 300;
    frame.y = 300;
    frame.unit = 2;
    put(dir, "one-frame.tif", tiffFile({frame}));
    // A copy of the first frame with its own picture and unit. 118.11 per centimetre is 300 dpi
    // across, while y keeps its 300 and so means 762 dpi down.
    TiffFrame second = frame;
    second.grey = greyPattern(8, 5);
    second.unit = 3;
    second.x = 118.11;
    put(dir, "two-frames-big-endian.tif", tiffFile({frame, second}, true));
    put(dir, "grey.pdf",
        onePage({imageStream(g, "/DeviceGray", 8, QByteArray(), imageSamples(g))},
                "q 7.2 0 0 2.88 10 10 cm /Im0 Do Q"));
    // A marker as a scanner gives it back, at a low resolution to stay small.
    ScanTruth truth;
    truth.dpi = 50;
    // 50 dpi is 50 / 0.0254 = 1968.5 pixels per metre, hence the 1969 written to the PNG.
    const QImage label = syntheticLabel(QStringLiteral("1000AB2000"), CodeParam::groundDefaults(), truth, 2);
    put(dir, "marker-50dpi.png", pngWithPhys(label, 1969, 1969, 1));
}

void pdfSeeds(const QString &dir)
{
    const QImage g = greyPattern(30, 12);
    // The matrix sizes the image in points, 72 to the inch: 30 pixels over 7.2 pt and 12 over 2.88
    // pt are both 300 dpi. Change the pattern's size and these numbers must follow.
    const QByteArray draw300 = "q 7.2 0 0 2.88 10 10 cm /Im0 Do Q";
    const QByteArray samples = imageSamples(g);
    put(dir, "grey.pdf", onePage({imageStream(g, "/DeviceGray", 8, QByteArray(), samples)}, draw300));
    put(dir, "grey-flate.pdf",
        onePage({imageStream(g, "/DeviceGray", 8, "/Filter /FlateDecode", flate(samples))}, draw300));
    // A PDF lists filters in the order a reader undoes them, so the samples are run-length coded
    // first and turned into hex last. The > ends the hex data.
    put(dir, "grey-hex-runlength.pdf",
        onePage({imageStream(g, "/DeviceGray", 8, "/Filter [/ASCIIHexDecode /RunLengthDecode]",
                             runLength(samples).toHex() + ">")},
                draw300));
    const QImage rgb = rgbPattern();
    const QByteArray drawRgb = "q 1.44 0 0 0.96 0 0 cm /Im0 Do Q";
    put(dir, "rgb-flate.pdf",
        onePage({imageStream(rgb, "/DeviceRGB", 8, "/Filter [/FlateDecode]", flate(imageSamples(rgb)))},
                drawRgb));
    // The profile stream is only a placeholder text; its N entry still states three components.
    put(dir, "rgb-icc.pdf",
        onePage({imageStream(rgb, "[/ICCBased 4 0 R]", 8, "/Filter /FlateDecode", flate(imageSamples(rgb))),
                 pdfStream("/N 3", "profile")},
                drawRgb));
    // Decode [1 0] swaps black and white.
    put(dir, "calgray-decode.pdf",
        onePage({imageStream(g, "[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", 8, "/Decode [1 0]",
                             samples)},
                draw300));
    // The QImage supplies only the size; its pixels are never read. Rows of 10 one-bit pixels are
    // padded to 2 bytes, so two rows take 4.
    put(dir, "one-bit.pdf",
        onePage({imageStream(QImage(10, 2, QImage::Format_Grayscale8), "/DeviceGray", 1, QByteArray(),
                             QByteArray("\xA5\x40\x0F\xC0", 4))},
                "q 2.4 0 0 0.48 0 0 cm /Im0 Do Q"));
    put(dir, "jpeg.pdf",
        onePage({imageStream(g, "/DeviceGray", 8, "/Filter /DCTDecode", jpegWithDensity(g, 0, 1, 1))},
                draw300));
    PdfPageSpec formPage;
    formPage.content = "/Fm0 Do";
    formPage.resources = "/XObject << /Fm0 4 0 R >>";
    // The form is object 4 and finds the image through its own resources. Its matrix doubles the
    // 3.6 by 1.44 pt drawn inside, which gives 7.2 by 2.88 pt and 300 dpi again.
    const QByteArray form =
        pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [2 0 0 2 0 0]"
                  " /Resources << /XObject << /Im0 3 0 R >> >>",
                  "q 3.6 0 0 1.44 0 0 cm /Im0 Do Q");
    put(dir, "inside-a-form.pdf",
        pdfFile({imageStream(g, "/DeviceGray", 8, QByteArray(), samples), form}, {formPage}));
    // The matrix turns the image by 90 degrees. A user unit of 2 doubles every length, so the 30
    // pixels cover 14.4 pt and come to 150 dpi.
    put(dir, "crop-box-turned-user-unit.pdf",
        onePage({imageStream(g, "/DeviceGray", 8, QByteArray(), samples)},
                "q 0 7.2 -2.88 0 100 100 cm /Im0 Do Q", "/CropBox [0 0 72 36] /UserUnit 2"));
    PdfPageSpec two;
    // The first image is 4 pixels over 10 pt, 28.8 dpi, and the second is 300 dpi. The second page
    // has a default spec with no content set here.
    two.content = "q 10 0 0 10 0 0 cm /Im0 Do Q q 7.2 0 0 2.88 20 20 cm /Im1 Do Q";
    two.resources = "/XObject << /Im0 3 0 R /Im1 4 0 R >>";
    PdfPageSpec none;
    put(dir, "two-pages-two-images.pdf",
        pdfFile({imageStream(greyPattern(4, 4), "/DeviceGray", 8, QByteArray(), imageSamples(greyPattern(4, 4))),
                 imageStream(g, "/DeviceGray", 8, QByteArray(), samples)},
                {two, none}));
    put(dir, "no-pages.pdf", pdfFile({}, {}));
}

// A sheet or cell of 0 leaves what fromValue set. The set id is fixed, so it doesn't vary from run
// to run.
MarkerPlacement placed(const QString &value, const QString &size, int module, int sheet, int cell)
{
    MarkerPlacement p = Placement::fromValue(value, PlacementMode::GroundCsv);
    p.symbolSize = size;
    p.moduleSizeMm = module;
    if (sheet > 0)
        p.sheet = sheet;
    if (cell > 0)
        p.cell = cell;
    p.setId = QStringLiteral("0a1b2c3d");
    return p;
}

void mapSeeds(const QString &dir)
{
    // As the save writes it: values that need quoting, every kind of size.
    const MarkerPlacements saved = {
        placed(QStringLiteral("1000AB2000"), QStringLiteral("14x14"), 21, 1, 1),
        placed(QStringLiteral("A,1"), QStringLiteral("8x18"), 40, 1, 2),
        placed(QStringLiteral("say \"hi\""), Placement::symbolSizeText(27), 21, 1, 3),
        placed(QStringLiteral("two\r\nlines"), QStringLiteral("144x144"), 1000, 2, 12),
        placed(QString::fromUtf8("地码 7"), QStringLiteral("16x48"), 5, 0, 0)};
    put(dir, "saved.csv", SiteMapTable::csv(saved));
    put(dir, "saved.json", SiteMapTable::json(saved));
    put(dir, "older.csv", "value,symbol_size,module_size\r\nA,10x10,7\r\n");
    put(dir, "older.json", "[{\"value\": \"A\", \"symbol_size\": \"10x10\", \"module_size\": 9}]");
    // Columns in another order, one that is unknown, bare LF line ends, an empty cell number and a
    // size written as a symbol name.
    put(dir, "resaved.csv",
        "cell,Value,extra,module_size,symbol_size,set_id\n3,X1,foo,21,16x16,123\n,X2,,30,"
        "DmtxSymbol12x12,FFFF0000\n");
    // Qt's UTF-16 codec puts a byte order mark in front, which tells a reader the encoding.
    put(dir, "utf16.csv",
        QTextCodec::codecForName("UTF-16")->fromUnicode(
            QString::fromUtf8("value,symbol_size,module_size\r\n货架 1,8x32,12\r\n")));
    // A byte order mark before the JSON, numbers given as text, a null cell and a set id given as
    // a number. The value 007 keeps its zeros only if it stays text.
    put(dir, "json-text-numbers.json",
        "\xEF\xBB\xBF\n  [{\"value\": \"007\", \"symbol_size\": \"10x10\", \"module_size\": \"12\","
        " \"sheet\": \"2\", \"cell\": null, \"set_id\": 8749280}]");
    put(dir, "quote-not-closed.csv", "value,symbol_size,module_size,sheet,cell\r\n\"B,14x14,21,1,2\r\n");
    // Mixed line ends, a blank line in the middle and no line end after the last value.
    put(dir, "values.txt", "\xEF\xBB\xBF" + QString::fromUtf8("地码\r\n\r\nB\nC").toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the argument count is checked, because Qt takes its own options out of argv and
    // lowers argc.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qira_fuzz_seeds DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString scan = root.filePath("fuzz_scanimage"), pdf = root.filePath("fuzz_pdfpage"),
                  map = root.filePath("fuzz_sitemap");
    for (const QString &dir : {scan, pdf, map}) {
        // Also succeeds when the directory is already there, so the seeds can be written again
        // over an earlier run.
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(dir));
            return 1;
        }
    }
    scanSeeds(scan);
    pdfSeeds(pdf);
    mapSeeds(map);
    return failures ? 1 : 0;
}
