// SPDX-License-Identifier: Apache-2.0
#include "core/verify/pdfscanpage.h"

#include "core/verify/pdfrender.h"
#include "core/verify/scanresolution.h"
#include "core/verify/scanstructure.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace PdfScanPage {

namespace {

// How deep forms inside forms are followed to find where the image is drawn.
constexpr int maxFormDepth = 8;

// A PDF transformation [a b c d e f], applied to row vectors.
struct Matrix
{
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// m applied first, then n.
Matrix times(const Matrix &m, const Matrix &n)
{
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

bool toMatrix(const std::vector<QPDFObjectHandle> &numbers, Matrix *m)
{
    if (numbers.size() != 6)
        return false;
    double v[6];
    for (int i = 0; i < 6; ++i) {
        QPDFObjectHandle n = numbers[size_t(i)];
        if (!n.isNumber())
            return false;
        v[i] = n.getNumericValue();
    }
    *m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

// Follows a content stream's graphics state to where it draws one image.
class DrawnAt : public QPDFObjectHandle::ParserCallbacks
{
public:
    DrawnAt(QPDFObjGen target, QPDFObjectHandle resources, Matrix ctm, int depth)
        : target(target), resources(resources), ctm(ctm), depth(depth)
    {
    }

    using QPDFObjectHandle::ParserCallbacks::handleObject;
    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        Matrix m;
        if (op == "q") {
            saved.push_back(ctm);
        } else if (op == "Q") {
            if (!saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            }
        } else if (op == "cm" && toMatrix(operands, &m)) {
            ctm = times(m, ctm);
        } else if (op == "Do" && operands.size() == 1 && operands[0].isName()) {
            draw(operands[0].getName());
        }
        operands.clear();
    }
    void handleEOF() override {}

    bool found = false;
    Matrix at;

private:
    void draw(const std::string &name)
    {
        if (!resources.isDictionary())
            return;
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        if (!xobjects.isDictionary())
            return;
        QPDFObjectHandle x = xobjects.getKey(name);
        if (!x.isStream())
            return;
        if (x.getObjGen() == target) {
            found = true;
            at = ctm;
        } else if (depth < maxFormDepth && x.isFormXObject()) {
            QPDFObjectHandle dict = x.getDict();
            Matrix m;
            if (dict.getKey("/Matrix").isArray())
                toMatrix(dict.getKey("/Matrix").getArrayAsVector(), &m);
            QPDFObjectHandle own = dict.getKey("/Resources");
            DrawnAt inner(target, own.isDictionary() ? own : resources, times(m, ctm), depth + 1);
            x.parseAsContents(&inner);
            found = inner.found;
            at = inner.at;
        }
        if (found)
            terminateParsing();
    }

    QPDFObjGen target;
    QPDFObjectHandle resources;
    Matrix ctm;
    int depth;
    std::vector<QPDFObjectHandle> operands;
    std::vector<Matrix> saved;
};

int intKey(QPDFObjectHandle dict, const char *key)
{
    QPDFObjectHandle v = dict.getKey(key);
    return v.isInteger() ? v.getIntValueAsInt() : 0;
}

// The page's biggest image by pixel count, forms included; `rivals` gets
// whether another image has a quarter of its pixels or more, as a page
// of several pictures has and a scan with a small logo or thumbnail has not.
QPDFObjectHandle largestImage(QPDFPageObjectHelper &page, bool *rivals)
{
    QPDFObjectHandle best;
    qint64 bestPixels = 0, secondPixels = 0;
    page.forEachImage(true, [&](QPDFObjectHandle &image, QPDFObjectHandle &, const std::string &) {
        const qint64 pixels =
            qint64(intKey(image.getDict(), "/Width")) * intKey(image.getDict(), "/Height");
        if (pixels > bestPixels) {
            secondPixels = bestPixels;
            bestPixels = pixels;
            best = image;
        } else {
            secondPixels = std::max(secondPixels, pixels);
        }
    });
    *rivals = bestPixels > 0 && secondPixels * 4 >= bestPixels;
    return best;
}

QStringList filterNames(QPDFObjectHandle dict)
{
    QPDFObjectHandle f = dict.getKey("/Filter");
    std::vector<QPDFObjectHandle> items =
        f.isArray() ? f.getArrayAsVector() : std::vector<QPDFObjectHandle>{f};
    QStringList names;
    for (QPDFObjectHandle &item : items) {
        if (item.isName())
            names << QString::fromStdString(item.getName()).mid(1);
    }
    return names;
}

// Colour components of a grey or RGB space; 0 for any other.
int components(QPDFObjectHandle space)
{
    if (space.isName()) {
        const std::string name = space.getName();
        return name == "/DeviceGray" ? 1 : name == "/DeviceRGB" ? 3 : 0;
    }
    if (!space.isArray() || space.getArrayNItems() < 2 || !space.getArrayItem(0).isName())
        return 0;
    const std::string family = space.getArrayItem(0).getName();
    if (family == "/CalGray")
        return 1;
    if (family == "/CalRGB")
        return 3;
    if (family == "/ICCBased" && space.getArrayItem(1).isStream()) {
        const int n = intKey(space.getArrayItem(1).getDict(), "/N");
        return n == 1 || n == 3 ? n : 0;
    }
    return 0;
}

// What our own reading made of an image.
enum class Decoded { Ok, Refused, Damaged };

QImage samplesToGrey(const Buffer &data, int width, int height, int comps, int bits,
                     Decoded *status, QString *error)
{
    const qint64 rowBytes = (qint64(width) * comps * bits + 7) / 8;
    // Divided, not multiplied: a stated size may be far past what qint64 holds.
    if (rowBytes <= 0 || qint64(data.getSize()) / rowBytes < height) {
        *status = Decoded::Damaged;
        *error = QCoreApplication::translate("PrintCheck", "图像数据不完整");
        return QImage();
    }
    const QImage::Format format = comps == 3 ? QImage::Format_RGB888
                                  : bits == 1 ? QImage::Format_Mono : QImage::Format_Grayscale8;
    QImage samples(data.getBuffer(), width, height, rowBytes, format);
    if (format == QImage::Format_Mono)
        samples.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The samples belong to qpdf's buffer: the grey image must be a copy.
    QImage grey = format == QImage::Format_Grayscale8
                      ? samples.copy()
                      : samples.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) {
        *status = Decoded::Refused;
        *error = QCoreApplication::translate("PrintCheck", "图像太大，无法读入内存");
    }
    return grey;
}

// Grey when our reading knows the image's coding and colours; Refused
// (poppler draws the page then) for any other, Damaged when its data is.
QImage decode(QPDFObjectHandle image, Decoded *status, QString *error)
{
    *status = Decoded::Refused;
    QPDFObjectHandle dict = image.getDict();
    const int width = intKey(dict, "/Width"), height = intKey(dict, "/Height");
    const QStringList filters = filterNames(dict);
    static const QStringList known = {
        QStringLiteral("FlateDecode"), QStringLiteral("Fl"), QStringLiteral("LZWDecode"),
        QStringLiteral("LZW"), QStringLiteral("ASCIIHexDecode"), QStringLiteral("AHx"),
        QStringLiteral("ASCII85Decode"), QStringLiteral("A85"), QStringLiteral("RunLengthDecode"),
        QStringLiteral("RL")};
    const int comps = components(dict.getKey("/ColorSpace"));
    QImage grey;
    if (filters == QStringList{QStringLiteral("DCTDecode")}
        || filters == QStringList{QStringLiteral("DCT")}) {
        // A CMYK or other JPEG is poppler's to draw.
        if (comps == 0)
            return QImage();
        const std::shared_ptr<Buffer> jpeg = image.getRawStreamData();
        const QByteArray bytes(reinterpret_cast<const char *>(jpeg->getBuffer()),
                               int(jpeg->getSize()));
        const QString damage = ScanStructure::jpegDamage(bytes);
        if (!damage.isEmpty()) {
            *status = Decoded::Damaged;
            *error = damage;
            return QImage();
        }
        grey.loadFromData(bytes, "JPEG");
        if (grey.isNull()) {
            *status = Decoded::Damaged;
            *error = QCoreApplication::translate("PrintCheck", "图像的 JPEG 数据无法读取");
            return QImage();
        }
        grey = grey.convertToFormat(QImage::Format_Grayscale8);
    } else {
        for (const QString &f : filters) {
            if (!known.contains(f))
                return QImage();
        }
        const int bits = intKey(dict, "/BitsPerComponent");
        if (comps == 0 || !(bits == 8 || (bits == 1 && comps == 1)))
            return QImage();
        std::shared_ptr<Buffer> data;
        // qpdf warns (quietly) of data it decodes only in part.
        QPDF *owner = image.getOwningQPDF();
        const size_t warned = owner ? owner->numWarnings() : 0;
        try {
            data = image.getStreamData(qpdf_dl_specialized);
        } catch (const std::exception &e) {
            // Every filter is one qpdf decodes: what fails is the data.
            *status = Decoded::Damaged;
            *error = QString::fromLocal8Bit(e.what());
            return QImage();
        }
        if (owner && owner->numWarnings() > warned) {
            *status = Decoded::Damaged;
            *error = QString::fromLocal8Bit(owner->getWarnings().back().what());
            return QImage();
        }
        grey = samplesToGrey(*data, width, height, comps, bits, status, error);
        if (grey.isNull())
            return QImage();
    }
    // A Decode array that starts high maps samples the other way round.
    QPDFObjectHandle range = dict.getKey("/Decode");
    if (range.isArray() && range.getArrayNItems() >= 2 && range.getArrayItem(0).isNumber()
        && range.getArrayItem(1).isNumber()
        && range.getArrayItem(0).getNumericValue() > range.getArrayItem(1).getNumericValue())
        grey.invertPixels();
    *status = Decoded::Ok;
    return grey;
}

// The resolution a page without a scanned image is drawn at.
constexpr double vectorPageDpi = 600;

// The start of a page's content, however long the content is: enough to see
// whether it paints, without holding what a compressed stream may unfold to.
class ContentHead : public Pipeline
{
public:
    ContentHead() : Pipeline("page content", nullptr) {}
    void write(unsigned char const *data, size_t len) override
    {
        const size_t room = size_t(limit) - size_t(head.size());
        head.append(reinterpret_cast<const char *>(data), int(std::min(len, room)));
    }
    void finish() override {}

    static constexpr int limit = 1 << 20;
    QByteArray head;
};

// Whether the page is a drawing: forms (a vector document's pieces) or
// filled areas. A page of strokes alone is not taken for one.
bool paints(QPDFPageObjectHelper &page)
{
    for (auto &object : page.getFormXObjects())
        if (object.second.isStream())
            return true;
    ContentHead content;
    page.pipeContents(&content);
    static const QRegularExpression filling(QStringLiteral(R"((?:^|\s)(?:f\*?|F|B\*?|b\*?|sh)(?=\s|$))"));
    return filling.match(QString::fromLatin1(content.head)).hasMatch();
}

double userUnit(QPDFPageObjectHelper &page)
{
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    return unit.isNumber() && unit.getNumericValue() > 0 ? unit.getNumericValue() : 1.0;
}

} // namespace

Scan read(QPDFPageObjectHelper page, qint64 maxMegapixels)
{
    Scan scan;
    bool rivals = false;
    QPDFObjectHandle image = largestImage(page, &rivals);
    // A page of several pictures of a size is no single scan (our own
    // sheets hold one a marker): what it shows is all of them.
    if (rivals) {
        scan.drawn = true;
        scan.placedDpiX = scan.placedDpiY = scan.dpiX = scan.dpiY = vectorPageDpi;
        return scan;
    }
    if (!image.isInitialized()) {
        // A page drawn as vectors (our own vector markers, a document not
        // scanned): poppler draws it at a print's resolution.
        if (paints(page)) {
            scan.drawn = true;
            scan.placedDpiX = scan.placedDpiY = scan.dpiX = scan.dpiY = vectorPageDpi;
            return scan;
        }
        scan.error = QCoreApplication::translate("PrintCheck", "该页没有图像");
        return scan;
    }
    const qint64 w = intKey(image.getDict(), "/Width"), h = intKey(image.getDict(), "/Height");
    if (w * h > maxMegapixels * 1000000) {
        scan.error = overPixelLimit(w, h, maxMegapixels);
        return scan;
    }

    // Where the image is drawn says its resolution, before a pixel is decoded.
    const double pointsPerInch = 72.0 / userUnit(page);
    DrawnAt drawn(image.getObjGen(), page.getAttribute("/Resources", false), Matrix(), 0);
    try {
        page.parseContents(&drawn);
    } catch (const std::exception &) {
        drawn.found = false;   // a content stream it cannot follow: the page box says it
    }
    const Matrix &m = drawn.at;
    const double drawnW = std::hypot(m.a, m.b), drawnH = std::hypot(m.c, m.d);
    ScanResolution::Dpi dpi;
    bool mirrored = false;
    if (drawn.found && drawnW > 0 && drawnH > 0) {
        dpi = {w * pointsPerInch / drawnW, h * pointsPerInch / drawnH};
        mirrored = m.a * m.d - m.b * m.c < 0;
    } else {
        QPDFObjectHandle box = page.getCropBox();
        if (box.isRectangle()) {
            const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
            double boxW = std::abs(r.urx - r.llx), boxH = std::abs(r.ury - r.lly);
            // A scan covers the page, turned with it when it lies the other way.
            if ((w > h) != (boxW > boxH))
                std::swap(boxW, boxH);
            if (boxW > 0 && boxH > 0)
                dpi = {w * pointsPerInch / boxW, h * pointsPerInch / boxH};
        }
    }
    const QStringList filters = filterNames(image.getDict());
    scan.bilevel = intKey(image.getDict(), "/BitsPerComponent") == 1
                   || image.getDict().getKey("/ImageMask").isBool()
                   || filters.contains(QStringLiteral("CCITTFaxDecode"))
                   || filters.contains(QStringLiteral("CCF"))
                   || filters.contains(QStringLiteral("JBIG2Decode"));
    scan.placedDpiX = dpi.x;
    scan.placedDpiY = dpi.y;
    dpi = ScanResolution::plausible(dpi);
    scan.dpiX = dpi.x;
    scan.dpiY = dpi.y;

    Decoded status = Decoded::Refused;
    scan.image = decode(image, &status, &scan.error);
    if (status == Decoded::Refused) {
        scan.image = QImage();
        scan.error.clear();
        scan.drawn = true;
        return scan;
    }
    if (status == Decoded::Damaged) {
        scan.image = QImage();
        scan.error = ScanStructure::damaged(scan.error);
        return scan;
    }
    // Drawn mirrored: mirror it back, so that the symbols read as printed.
    if (mirrored)
        scan.image = scan.image.mirrored(true, false);
    return scan;
}

} // namespace PdfScanPage
