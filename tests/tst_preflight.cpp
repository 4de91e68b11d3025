// SPDX-License-Identifier: Apache-2.0
// What a print shop's preflight asks of both PDFs, read from qpdf's JSON of
// the file: PDF/X-4 (version, output intent with a grey printer profile,
// XMP agreeing with the information, trailer ID), trim and bleed boxes
// nested on every page, every font embedded, nothing but grey, nothing
// transparent; and what the shop's RIPs make of them: Ghostscript, poppler
// and mupdf draw every page, and every marker reads from each drawing. The
// 60 mm page with a bleed still prints a 60 mm marker.
#include "testmain.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QtEndian>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <vector>

#include "core/render/markerbackdrop.h"
#include "markerdecoder.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "core/verify/printcheck.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/output/sheetpdf.h"
#include "sheetset.h"

namespace {

// PDF user space has 72 units to the inch. A 60 mm side is therefore 170.08 units, and a 3 mm
// bleed is 8.50.
constexpr double ptPerMm = 72.0 / 25.4;
// Size of the sample set. It is also the page count of the 60 mm document, the image count
// expected of a raster document and the number of cells read from the one sheet.
constexpr int markers = 3;

// Ground style with just the background changed: 1 is black, 0 is white. The same function styles
// the set, the request and the print check's expectation, which must agree.
CodeParam styleOf(bool black)
{
    CodeParam style = CodeParam::groundDefaults();
    style.backgroundColor = black ? 1 : 0;
    return style;
}

// Renders the sample markers and packs them in index order, so entry i holds gridTestCode(i). The
// decoding tests rely on that order.
MarkerImageList setOf(const CodeParam &style)
{
    MarkerImageList set;
    const auto shared = std::make_shared<const CodeParam>(style);
    for (int i = 0; i < markers; ++i) {
        const MarkerResult r = renderMarker(gridTestCode(i), style);
        MarkerImageList::Entry entry = MarkerImageList::pack(r.image);
        // pack receives only the image, so the style is attached afterwards. The entries share one
        // immutable copy.
        entry.style = shared;
        set.append(entry);
    }
    return set;
}

// The document one save writes: the 60 mm pages or the sheets.
QString save(const QString &dir, bool sheets, bool black, bool vector, double bleed)
{
    const CodeParam style = styleOf(black);
    const MarkerImageList set = setOf(style);
    // Exactly one of the two PDF kinds is requested, through the pair !sheets and sheets. The
    // stage passed to SetSave::feed below has to match it.
    OutputRequest request = OutputRequest::window(dir, QStringLiteral("2026-11-05-143211"), false, false,
                                                  !sheets, sheets, false);
    request.bleedMm = bleed;
    request.vector = vector;
    request.style = style;
    QStringList names;
    // Names, placements and the image set run in parallel: index i must mean the same marker in
    // each of them.
    MarkerPlacements placements(markers);
    for (int i = 0; i < markers; ++i) {
        names << gridTestCode(i);
        placements[i].value = gridTestCode(i);
    }
    SaveOutputs outputs(request);
    const SaveReport report = SetSave::feed(outputs, sheets ? SaveOutputs::Stage::Sheets : SaveOutputs::Stage::Pdf,
                                            set, names, placements);
    // A failed save gives an empty string, which callers check before they open anything.
    return report.ok() ? report.writtenPaths.value(0) : QString();
}

// qpdf's JSON (version 2) of the file, streams decoded and inline.
struct QpdfJson
{
    // Keys have the form "obj:5 0 R"; the trailer sits in the same map under its own key.
    QJsonObject objects;   // "obj:N 0 R" -> { value | stream }
    QJsonObject trailer;
    QString version;
    QStringList pages;     // "N 0 R"

    // Looks up an indirect reference such as "5 0 R". A missing object or an absent reference
    // gives an empty QJsonObject, so chained lookups end in empty values that the checks then
    // report.
    QJsonObject object(const QJsonValue &ref) const
    {
        return objects.value(QStringLiteral("obj:") + ref.toString()).toObject();
    }
    // The dictionary of a stream lies one level deeper, under stream and dict, while that of a
    // plain object is its value. Callers need not know which kind a reference leads to.
    QJsonObject dict(const QJsonValue &ref) const
    {
        const QJsonObject o = object(ref);
        return o.contains(QStringLiteral("stream")) ? o.value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject()
                                                    : o.value(QStringLiteral("value")).toObject();
    }
    // Stream bytes arrive as base64 text in the JSON. An object that is not a stream gives an
    // empty array.
    QByteArray data(const QJsonValue &ref) const
    {
        return QByteArray::fromBase64(
            object(ref).value(QStringLiteral("stream")).toObject().value(QStringLiteral("data")).toString().toLatin1());
    }
};

// Asks qpdf for one JSON text with the streams included and the general-purpose filters such as
// Flate undone, so that content can be searched as plain operators. If the run yields no JSON, the
// fields stay empty and the version check reports it.
QpdfJson readJson(const QString &pdf)
{
    const ProgramRun run = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-stream-data=inline"),
                                                               QStringLiteral("--decode-level=generalized"), pdf});
    QpdfJson json;
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray qpdf = root.value(QStringLiteral("qpdf")).toArray();
    // The qpdf member is an array of two: a header with the PDF version, then the map of objects.
    json.version = qpdf.at(0).toObject().value(QStringLiteral("pdfversion")).toString();
    json.objects = qpdf.at(1).toObject();
    json.trailer = json.objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
    for (const QJsonValue &p : root.value(QStringLiteral("pages")).toArray())
        json.pages << p.toObject().value(QStringLiteral("object")).toString();
    return json;
}

// Strips the text prefix, so "u:PDF/X-4" becomes "PDF/X-4". Byte strings keep their "b:", and a
// missing value becomes an empty string.
QString text(const QJsonValue &v)
{
    // qpdf writes strings as "u:..." (text) or "b:..." (hex bytes).
    const QString s = v.toString();
    return s.startsWith(QLatin1String("u:")) ? s.mid(2) : s;
}

// Reads [x0 y0 x1 y1] into a rectangle. PDF's y axis points up, so top() holds the lower edge
// here; the comparisons treat both axes alike and are not affected. Anything but four entries
// gives a null rectangle, which the page check refuses.
QRectF box(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 4)
        return QRectF();
    return QRectF(QPointF(a.at(0).toDouble(), a.at(1).toDouble()), QPointF(a.at(2).toDouble(), a.at(3).toDouble()));
}

// Equal edges count as within, which a page without bleed needs, since its boxes coincide. The
// slack of 0.001 point absorbs decimals rounded on writing.
bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 1e-3 && inner.top() >= outer.top() - 1e-3
        && inner.right() <= outer.right() + 1e-3 && inner.bottom() <= outer.bottom() + 1e-3;
}

// "D:20261105143211+08'00'" as XMP writes it: "2026-11-05T14:32:11+08:00".
QString xmpDate(const QString &pdfDate)
{
    // The time zone offset is compulsory. A date without it gives an empty string, which the
    // comparison with the XMP then reports as a problem.
    const QRegularExpression d(QStringLiteral(R"(^D:(\d{4})(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)([+-])(\d\d)'(\d\d)'$)"));
    const auto m = d.match(pdfDate);
    if (!m.hasMatch())
        return QString();
    // All nine parts go into a single arg call, which replaces the markers in one pass, so
    // inserted text is never taken for a marker itself.
    return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
        .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6),
             m.captured(7), m.captured(8), m.captured(9));
}

// The XMP packet's simple properties by qualified name, dc:title's default.
QHash<QString, QString> xmpProperties(const QByteArray &packet, QString *error)
{
    QHash<QString, QString> found;
    QXmlStreamReader xml(packet);
    // Stack of the open elements. The reader stops with an error on mismatched tags, so each end
    // element finds its own start on top.
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.qualifiedName().toString();
        } else if (xml.isEndElement()) {
            path.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !path.isEmpty()) {
            // A title's text sits in a list item nested inside dc:title, so its innermost element
            // would be the item. Looking for dc:title anywhere on the path files the text under
            // the property's name.
            const QString key = path.contains(QStringLiteral("dc:title")) ? QStringLiteral("dc:title") : path.last();
            // Appended rather than assigned, because the reader may deliver one element's text in
            // several pieces.
            found[key] += xml.text().toString();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return found;
}

// Every problem a preflight would find, one line each; empty when none.
QStringList preflight(const QString &pdf, bool sheets, bool vector, double bleedMm)
{
    // Problems are collected instead of stopping at the first, so one failing row shows everything
    // wrong with its document.
    QStringList problems;
    const auto need = [&](bool ok, const QString &what) {
        if (!ok)
            problems << what;
    };
    const QpdfJson json = readJson(pdf);
    need(json.version == QLatin1String("1.6"), QStringLiteral("version %1").arg(json.version));

    const QJsonArray id = json.trailer.value(QStringLiteral("/ID")).toArray();
    need(id.size() == 2 && !id.at(0).toString().isEmpty(), QStringLiteral("no trailer /ID"));

    const QJsonObject catalog = json.dict(json.trailer.value(QStringLiteral("/Root")));
    const QJsonObject info = json.dict(json.trailer.value(QStringLiteral("/Info")));
    need(text(info.value(QStringLiteral("/GTS_PDFXVersion"))) == QLatin1String("PDF/X-4"), QStringLiteral("no PDF/X-4 in the information"));
    // /Trapped has to be a PDF name, which the JSON gives with its slash. It is compared directly,
    // without text(), so a string reading False would not pass.
    need(info.value(QStringLiteral("/Trapped")).toString() == QLatin1String("/False"), QStringLiteral("/Trapped not /False"));
    for (const char *key : {"/Title", "/CreationDate", "/ModDate", "/Producer"})
        need(!text(info.value(QLatin1String(key))).isEmpty(), QStringLiteral("no %1").arg(QLatin1String(key)));

    // The output intent and its profile: a grey printer.
    const QJsonArray intents = catalog.value(QStringLiteral("/OutputIntents")).toArray();
    need(intents.size() == 1, QStringLiteral("%1 output intents").arg(intents.size()));
    // at(0) of an empty array gives an undefined value and so an empty intent. The checks after it
    // then report their own lines instead of failing to run.
    const QJsonObject intent = intents.at(0).toObject();
    need(intent.value(QStringLiteral("/S")).toString() == QLatin1String("/GTS_PDFX"), QStringLiteral("intent not GTS_PDFX"));
    need(!text(intent.value(QStringLiteral("/OutputConditionIdentifier"))).isEmpty(), QStringLiteral("no OutputConditionIdentifier"));
    need(!text(intent.value(QStringLiteral("/Info"))).isEmpty(), QStringLiteral("no intent Info"));
    const QJsonValue profileRef = intent.value(QStringLiteral("/DestOutputProfile"));
    const QByteArray profile = json.data(profileRef);
    need(json.dict(profileRef).value(QStringLiteral("/N")).toInt() == 1, QStringLiteral("profile /N is not 1"));
    // These are fields of the 128-byte ICC header: device class at byte 12, colour space at 16,
    // signature at 36, and the profile's total size in the first four bytes, big-endian. The
    // length test comes first so that the four bytes exist when they are read, and the size
    // comparison catches a profile that was cut short or padded.
    need(profile.size() > 128 && profile.mid(12, 4) == "prtr" && profile.mid(16, 4) == "GRAY"
             && profile.mid(36, 4) == "acsp"
             && qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(profile.constData())) == quint32(profile.size()),
         QStringLiteral("the profile is not a grey printer's"));

    // The metadata says what the information says.
    QString xmlError;
    const QHash<QString, QString> xmp = xmpProperties(json.data(catalog.value(QStringLiteral("/Metadata"))), &xmlError);
    need(xmlError.isEmpty(), QStringLiteral("XMP: %1").arg(xmlError));
    // Dates are brought into the XMP spelling before comparing, as the two places write the same
    // moment differently.
    const QString created = xmpDate(text(info.value(QStringLiteral("/CreationDate"))));
    const QString modified = xmpDate(text(info.value(QStringLiteral("/ModDate"))));
    const struct
    {
        const char *property;
        QString expected;
    } agree[] = {{"pdfxid:GTS_PDFXVersion", QStringLiteral("PDF/X-4")},
                 {"dc:title", text(info.value(QStringLiteral("/Title")))},
                 {"xmp:CreateDate", created},
                 {"xmp:ModifyDate", modified},
                 {"xmp:MetadataDate", modified},
                 {"pdf:Producer", text(info.value(QStringLiteral("/Producer")))},
                 {"pdf:Trapped", QStringLiteral("False")},
                 {"pdf:Keywords", text(info.value(QStringLiteral("/Keywords")))}};
    // Two empty texts would compare equal, so an empty expectation counts as a problem by itself:
    // a title missing from both places must not pass. Keywords are exempt and may be empty in
    // both.
    for (const auto &a : agree)
        need(xmp.value(QLatin1String(a.property)) == a.expected && (!a.expected.isEmpty() || QByteArray(a.property) == "pdf:Keywords"),
             QStringLiteral("XMP %1 \"%2\", expected \"%3\"").arg(QLatin1String(a.property), xmp.value(QLatin1String(a.property)), a.expected));
    for (const char *property : {"xmpMM:DocumentID", "xmpMM:InstanceID"})
        need(xmp.value(QLatin1String(property)).startsWith(QLatin1String("uuid:")), QStringLiteral("no %1").arg(QLatin1String(property)));

    // Boxes nested on every page: trim within bleed within media.
    const QRectF a4(0, 0, SheetPdf::pageWidthMm * ptPerMm, SheetPdf::pageHeightMm * ptPerMm);
    // Box figures are in points, so the page's side and the bleed are converted once here.
    const double side = 60 * ptPerMm, bleed = bleedMm * ptPerMm;
    for (const QString &ref : json.pages) {
        const QJsonObject page = json.dict(ref);
        const QRectF media = box(page.value(QStringLiteral("/MediaBox")));
        const QRectF bleedBox = box(page.value(QStringLiteral("/BleedBox")));
        const QRectF trim = box(page.value(QStringLiteral("/TrimBox")));
        need(!trim.isNull() && !bleedBox.isNull() && within(trim, bleedBox) && within(bleedBox, media),
             QStringLiteral("page %1: boxes not nested").arg(ref));
        // The 60 mm page grows outward by its bleed while the trim stays 60 mm. With 3 mm, the
        // trim starts at 8.50 points and the media is 66 mm or 187.09 points wide. Sheets ignore
        // the bleed: their boxes all equal the full page.
        const QRectF expectedTrim = sheets ? a4 : QRectF(bleed, bleed, side, side);
        const QRectF expectedMedia = sheets ? a4 : expectedTrim.adjusted(-bleed, -bleed, bleed, bleed);
        // A hundredth of a point is about 0.0035 mm, enough to forgive rounded decimals and far
        // below a visible shift.
        const auto same = [](const QRectF &a, const QRectF &b) {
            return std::abs(a.left() - b.left()) < 0.01 && std::abs(a.top() - b.top()) < 0.01
                && std::abs(a.right() - b.right()) < 0.01 && std::abs(a.bottom() - b.bottom()) < 0.01;
        };
        need(same(trim, expectedTrim) && same(media, expectedMedia) && same(bleedBox, media),
             QStringLiteral("page %1: trim %2 x %3 at %4, media %5 x %6").arg(ref).arg(trim.width()).arg(trim.height())
                 .arg(trim.left()).arg(media.width()).arg(media.height()));
    }

    // Nothing but grey, nothing transparent, every font embedded.
    static const QStringList colourSpaces{"/DeviceRGB", "/DeviceCMYK", "/CalRGB", "/CalGray", "/Lab", "/ICCBased",
                                          "/Separation", "/DeviceN", "/Indexed", "/Pattern"};
    // These are dictionary keys, and their mere presence is reported, whatever the value. PDF/X-4
    // itself permits transparency; the rule kept here is stricter.
    static const QStringList transparency{"/SMask", "/SMaskInData", "/Group", "/CA", "/ca", "/BM"};
    // Matches a colour operator only as a word of its own: "0 0 0 1 k" is reported, "0 g" is not.
    // gs is on the list because a graphics state can bring in opacity and blend modes without
    // naming them in the content.
    static const QRegularExpression colourOperator(QStringLiteral(R"((?:^|\s)(rg|RG|k|K|cs|CS|sc|SC|scn|SCN|gs)(?=\s|$))"));
    // Descends through nested arrays and dictionaries. References are plain strings in the JSON
    // and are not followed, so loops such as page and parent cannot trap it; the loop over all
    // objects reaches their targets anyway. It is a std::function because a lambda cannot call
    // itself by name.
    const std::function<void(const QJsonValue &, const QString &)> walk = [&](const QJsonValue &v, const QString &where) {
        if (v.isString())
            need(!colourSpaces.contains(v.toString()), QStringLiteral("%1: %2").arg(where, v.toString()));
        else if (v.isArray())
            for (const QJsonValue &e : v.toArray())
                walk(e, where);
        else if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                need(!transparency.contains(it.key()), QStringLiteral("%1: %2").arg(where, it.key()));
                walk(it.value(), where);
            }
        }
    };
    int fonts = 0, images = 0;
    for (auto it = json.objects.begin(); it != json.objects.end(); ++it) {
        // Skips the trailer, which shares the map with the numbered objects.
        if (!it.key().startsWith(QLatin1String("obj:")))
            continue;
        const QString ref = it.key().mid(4);
        const QJsonObject dict = json.dict(ref);
        walk(dict, ref);
        images += dict.value(QStringLiteral("/Subtype")).toString() == QLatin1String("/Image");
        if (dict.value(QStringLiteral("/Type")).toString() == QLatin1String("/Font")) {
            ++fonts;
            // A Type 3 font carries its glyphs as drawing procedures in its own dictionary and
            // needs no font file. Other fonts need one of the three font file entries in their
            // descriptor.
            const bool type3 = dict.value(QStringLiteral("/Subtype")).toString() == QLatin1String("/Type3");
            const QJsonObject descriptor = json.dict(dict.value(QStringLiteral("/FontDescriptor")));
            need((type3 && !dict.value(QStringLiteral("/CharProcs")).toObject().isEmpty())
                     || descriptor.contains(QStringLiteral("/FontFile")) || descriptor.contains(QStringLiteral("/FontFile2"))
                     || descriptor.contains(QStringLiteral("/FontFile3")),
                 QStringLiteral("font %1 not embedded").arg(ref));
        }
        // Content (pages, forms, glyphs): grey operators only.
        const bool content = it.value().toObject().contains(QStringLiteral("stream"))
            && dict.value(QStringLiteral("/Subtype")).toString() != QLatin1String("/Image")
            && dict.value(QStringLiteral("/Type")).toString() != QLatin1String("/Metadata")
            && !dict.contains(QStringLiteral("/N"));
        // Only streams with drawing operators are searched. Image samples, the XMP text and
        // streams with an /N entry, as the ICC profile has, are left out, since their bytes could
        // resemble an operator by chance.
        if (content) {
            const QString drawing = QString::fromLatin1(json.data(ref));
            // Only the first forbidden operator of each stream is named, which is enough to find
            // the place.
            const auto m = colourOperator.match(drawing);
            need(!m.hasMatch(), QStringLiteral("%1 uses %2").arg(ref, m.captured(1)));
        }
    }
    // A vector marker is paths, a raster one its image.
    need(vector ? images == 0 : images == markers, QStringLiteral("%1 images").arg(images));
    // Captions on the sheets are real text, so at least one font must have been counted there.
    need(!sheets || fonts > 0, QStringLiteral("the sheets show no text"));
    // The 60 mm page's caption is the marker's own, in its pixels or outlines.
    need(sheets || fonts == 0, QStringLiteral("a 60 mm page with a font"));
    return problems;
}

// Page `page` (1-based) of `pdf` drawn by `renderer` at `dpi`, grey.
QImage render(const QString &renderer, const QString &pdf, int page, int dpi, const QString &dir)
{
    // Renderer and page are both part of the file name, so drawings of one document in the same
    // directory do not overwrite each other. The two poppler tools append .png to the name they
    // are given, which is why they get it with the last four characters removed.
    const QString out = dir + QStringLiteral("/%1-%2.png").arg(renderer).arg(page);
    const QString p = QString::number(page), r = QString::number(dpi);
    if (renderer == QLatin1String("cairo"))
        runProgram(QStringLiteral("pdftocairo"), {"-r", r, "-gray", "-png", "-f", p, "-l", p, "-singlefile", pdf,
                                                  out.chopped(4)});
    else if (renderer == QLatin1String("poppler"))
        runProgram(QStringLiteral("pdftoppm"), {"-r", r, "-gray", "-png", "-f", p, "-l", p, "-singlefile", pdf,
                                                out.chopped(4)});
    else if (renderer == QLatin1String("ghostscript"))
        runProgram(QStringLiteral("gs"), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r" + r,
                                          "-dFirstPage=" + p, "-dLastPage=" + p, "-sOutputFile=" + out, pdf});
    else
        runProgram(QStringLiteral("mutool"), {"draw", "-q", "-r", r, "-c", "gray", "-o", out, pdf, p});
    // Exit codes are not examined here. A program that wrote no file leaves a null image, and
    // converting that gives a null image again for the caller to notice.
    return QImage(out).convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// Each test saves a document through the real output path into a temporary directory of its own,
// then studies the file with outside programs. The first looks at structure and at decoding after
// several renderers, the second compares single modules with the raster image, and the third
// measures printed lengths.
class TestPreflight : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the remaining tests when it fails, so a missing tool gives
    // one clear message instead of a failure in every row.
    void initTestCase()
    {
        for (const char *tool : {"qpdf", "pdftoppm", "gs", "mutool"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is needed (scripts/install-deps.sh --tests)").arg(QLatin1String(tool))));
    }

    // Four two-way choices make 16 rows. The sheets are given a bleed as well, to prove that it
    // leaves their page unchanged.
    void documentPassesPreflight_data()
    {
        QTest::addColumn<bool>("sheets");
        QTest::addColumn<bool>("black");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<double>("bleed");
        for (const bool sheets : {false, true})
            for (const bool black : {false, true})
                for (const bool vector : {false, true})
                    for (const double bleed : {0.0, 3.0})
                        QTest::addRow("%s, %s ground, %s, bleed %g", sheets ? "sheets" : "60 mm PDF",
                                      black ? "black" : "white", vector ? "vector" : "raster", bleed)
                            << sheets << black << vector << bleed;
    }
    void documentPassesPreflight()
    {
        QFETCH(bool, sheets);
        QFETCH(bool, black);
        QFETCH(bool, vector);
        QFETCH(double, bleed);
        QTemporaryDir tmp;
        // The structural check comes before any drawing, so a malformed document is described by
        // its problems and not by an unreadable marker.
        const QString pdf = save(tmp.path(), sheets, black, vector, bleed);
        QVERIFY(!pdf.isEmpty());
        const QStringList problems = preflight(pdf, sheets, vector, bleed);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        // Every RIP draws every page, and every marker reads from each.
        constexpr int dpi = 300;
        const double pxPerMm = dpi / 25.4;
        for (const char *renderer : {"poppler", "ghostscript", "mupdf"}) {
            // The sheets put the whole set on page 1, while the 60 mm document has one page per
            // marker. The index below maps either layout back to the marker's place in the set.
            for (int page = 1; page <= (sheets ? 1 : markers); ++page) {
                const QImage drawn = render(QLatin1String(renderer), pdf, page, dpi, tmp.path());
                QVERIFY2(!drawn.isNull(), renderer);
                for (int m = 0; m < (sheets ? markers : 1); ++m) {
                    const int index = sheets ? m : page - 1;
                    QImage marker = drawn;
                    if (sheets) {
                        // The cell is cut out with 3 mm to spare on each side, so the decoder sees
                        // a single marker with its surroundings. Millimetres become pixels at 300
                        // / 25.4 = 11.81 per mm.
                        const QRectF cell = SheetPdf::cellRectMm(m).adjusted(-3, -3, 3, 3);
                        marker = drawn.copy(qRound(cell.left() * pxPerMm), qRound(cell.top() * pxPerMm),
                                            qRound(cell.width() * pxPerMm), qRound(cell.height() * pxPerMm));
                    }
                    // The decoded bytes must equal the code expected at this position, so markers
                    // drawn in the wrong order fail even if each one is readable.
                    const DecodedMarker decoded = decodeMarker(marker);
                    QVERIFY2(decoded.found && decoded.bytes == gridTestCode(index).toLatin1(),
                             qPrintable(QStringLiteral("%1, page %2, marker %3").arg(QLatin1String(renderer)).arg(page).arg(index)));
                }
            }
        }
    }

    // The vector page drawn at the marker's own resolution (1334 px over
    // 60 mm) puts every module where the PNG has it, whatever the symbol's
    // size, and reads back.
    void vectorPageHasThePngModules_data()
    {
        // Three symbol sizes are covered because module edges fall on different pixels in each; a
        // scaling error could stay hidden in one of them.
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<bool>("black");
        QTest::newRow("10x10, white") << 0 << false;
        QTest::newRow("16x16, black") << 3 << true;
        QTest::newRow("24x24, white") << 7 << false;
    }
    void vectorPageHasThePngModules()
    {
        QFETCH(int, encodeFormat);
        QFETCH(bool, black);
        CodeParam style = styleOf(black);
        style.encodeFormat = encodeFormat;
        const QString value = QStringLiteral("A1");
        // This image serves twice: it is packed into the set that is saved, and it is the
        // reference that the drawn page is compared with.
        const MarkerResult raster = renderMarker(value, style);
        QVERIFY(raster.ok());
        MarkerImageList set;
        MarkerImageList::Entry entry = MarkerImageList::pack(raster.image);
        entry.style = std::make_shared<const CodeParam>(style);
        set.append(entry);
        QTemporaryDir tmp;
        OutputRequest request = OutputRequest::window(tmp.path(), QStringLiteral("2026-11-05-143211"), false, false,
                                                      true, false, false);
        request.vector = true;
        MarkerPlacements placements(1);
        placements[0].value = value;
        SaveReport report;
        {
            // The inner scope ends the life of outputs before pdftoppm opens the file; only the
            // report is needed afterwards.
            SaveOutputs outputs(request);
            report = SetSave::feed(outputs, SaveOutputs::Stage::Pdf, set, {value}, placements);
        }
        QVERIFY2(report.ok(), qPrintable(report.firstFailure));
        const QString out = tmp.filePath(QStringLiteral("page"));
        // Both sides are forced to 1334 pixels instead of giving a resolution, so the drawing has
        // exactly the size of the reference image and pixels can be compared one to one.
        runProgram(QStringLiteral("pdftoppm"), {"-scale-to-x", "1334", "-scale-to-y", "1334", "-gray", "-png",
                                                "-singlefile", report.writtenPaths.value(0), out});
        const QImage drawn = QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
        // This also guards the loops below, which use the same coordinates in both images: a size
        // mismatch ends the test before any pixel is read.
        QCOMPARE(drawn.size(), raster.image.size());
        const QRect place = MarkerBackdrop::symbolPlace(QSize(raster.symbolWidth, raster.symbolHeight), MarkerCanvas());
        // Each pixel is reduced to dark or light at 128 before comparing, so a grey shade on a
        // module's edge counts only if it falls on the other side. QRect's bottom and right are
        // the last pixels inside, hence the inclusive bounds.
        int differing = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                differing += (drawn.constScanLine(y)[x] < 128) != (raster.image.constScanLine(y)[x] < 128);
        // No differing pixel is tolerated within the symbol's area; the rest of the marker is not
        // compared.
        QCOMPARE(differing, 0);
        const DecodedMarker decoded = decodeMarker(drawn);
        QVERIFY(decoded.found && decoded.bytes == value.toLatin1());
    }

    // With a bleed, the printed square is still 60 mm: the assist lines run
    // from edge to edge of the marker and no further, the bleed is the
    // marker's ground, and the print check reads the page as it reads a
    // marker without one.
    void bleedKeepsTheMarkerSize_data()
    {
        QTest::addColumn<bool>("black");
        QTest::addColumn<bool>("vector");
        for (const bool black : {false, true})
            for (const bool vector : {false, true})
                QTest::addRow("%s ground, %s", black ? "black" : "white", vector ? "vector" : "raster") << black << vector;
    }
    void bleedKeepsTheMarkerSize()
    {
        QFETCH(bool, black);
        QFETCH(bool, vector);
        constexpr double bleedMm = 3;
        constexpr int dpi = 600;
        QTemporaryDir tmp;
        const QString pdf = save(tmp.path(), false, black, vector, bleedMm);
        QVERIFY(!pdf.isEmpty());
        // Drawn by poppler's cairo backend, which gives the page's edges
        // their coverage: the marker's edges are found to a fraction of a
        // pixel.
        const QImage page = render(QStringLiteral("cairo"), pdf, 1, dpi, tmp.path());
        const double pxPerMm = dpi / 25.4;
        // At 600 dpi there are 23.62 pixels per mm, so the 66 mm page is 1559.06 pixels wide and
        // becomes an image of 1560.
        const double sidePx = (60 + 2 * bleedMm) * pxPerMm;
        // poppler rounds the page's pixels up.
        QVERIFY2(std::abs(page.width() - sidePx) <= 1, qPrintable(QString::number(page.width())));
        // The lines' ink, 0 to 1: dark on white ground, light on black.
        const auto ink = [black](int grey) { return (black ? grey : 255 - grey) / 255.0; };
        // Where the ink of `values` (the pixels along a line through the
        // page's centre) begins and ends, to a fraction of a pixel: the first
        // and last pixels fully inked, less what their outer neighbours hold.
        const auto extent = [&](const std::vector<double> &values, double *from, double *to) {
            // Rounding down leaves out the last pixel, of which the page covers only a small part:
            // 1559 of 1560 are looked at.
            const int n = int(std::floor(sidePx));
            // A line starting 3 mm in begins at pixel 70.87. Pixel 71 is the first one full, pixel
            // 70 holds about 0.13 of ink, and 71 - 0.13 gives the start back. The end works the
            // same way in the other direction.
            int first = -1, last = -1;
            for (int i = 0; i < n; ++i)
                if (values[size_t(i)] > 0.99) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            // Without a fully inked pixel there is no line to measure, and the outputs keep their
            // old values.
            if (first < 0)
                return false;
            *from = first - (first > 0 ? values[size_t(first - 1)] : 0.0);
            *to = last + 1 + (last + 1 < n ? values[size_t(last + 1)] : 0.0);
            return true;
        };
        const int mid = page.width() / 2;
        // The column follows the vertical line at the middle x, and the row follows the horizontal
        // line at the middle y.
        std::vector<double> column, row;
        for (int y = 0; y < page.height(); ++y)
            column.push_back(ink(page.constScanLine(y)[mid]));
        for (int x = 0; x < page.width(); ++x)
            row.push_back(ink(page.constScanLine(page.height() / 2)[x]));
        double top = 0, bottom = 0, left = 0, right = 0;
        QVERIFY(extent(column, &top, &bottom) && extent(row, &left, &right));
        // The allowance of 0.05 mm is a little over one pixel at this resolution.
        const double height = (bottom - top) / pxPerMm, width = (right - left) / pxPerMm;
        QVERIFY2(std::abs(height - 60) <= 0.05 && std::abs(width - 60) <= 0.05,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(width, 0, 'f', 3).arg(height, 0, 'f', 3)));
        // The length alone would not notice a marker of the right size in the wrong place, so its
        // offset from the page's edge must also equal the bleed.
        QVERIFY2(std::abs(top / pxPerMm - bleedMm) <= 0.05 && std::abs(left / pxPerMm - bleedMm) <= 0.05,
                 qPrintable(QStringLiteral("at %1, %2 mm").arg(left / pxPerMm).arg(top / pxPerMm)));
        // The bleed's corners are the ground.
        const int ground = black ? 0 : 255;
        // The samples lie a few pixels inside the corners: the outermost pixels may be only partly
        // covered by the page, while the bleed is about 70 pixels wide.
        for (const QPoint corner : {QPoint(2, 2), QPoint(page.width() - 3, page.height() - 3)})
            QCOMPARE(int(page.constScanLine(corner.y())[corner.x()]), ground);

        // The print check gets a fresh drawing from pdftoppm; the cairo one above served only for
        // the edge measurement.
        const QImage scanned = render(QStringLiteral("poppler"), pdf, 1, dpi, tmp.path());
        const PrintCheck check(sheetSet({gridTestCode(0)}, styleOf(black)), PrintCheckOptions{0, 0.5, 'C', true});
        ScanImage scan;
        scan.file = QStringLiteral("page.png");
        scan.image = scanned;
        // The scale is judged from pixels and resolution together, so this must be the dpi the
        // page was drawn at.
        scan.dpiX = scan.dpiY = dpi;
        const ImageFindings findings = check.checkImage(scan);
        QCOMPARE(findings.markers.size(), 1);
        const MarkerFinding &m = findings.markers.first();
        QVERIFY2(m.read && m.value == gridTestCode(0), qPrintable(m.value));
        // A scale of 1 means the nominal size, and 0.002 of 60 mm is 0.12 mm. A marker stretched
        // to fill the bleed would measure 66 / 60 = 1.1 and fail clearly.
        QVERIFY2(std::abs(m.scaleX - 1) < 0.002 && std::abs(m.scaleY - 1) < 0.002,
                 qPrintable(QStringLiteral("scale %1 %2").arg(m.scaleX).arg(m.scaleY)));
    }
};

QIRA_TEST_MAIN(TestPreflight)
#include "tst_preflight.moc"
