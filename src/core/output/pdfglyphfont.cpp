// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfglyphfont.h"

#include "core/output/pdfparts.h"
#include "core/output/pdfwriter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// Glyph space: 1000 units an em, as for the standard fonts.
constexpr int unitsPerEm = 1000;
// Text is shown with one-byte codes, which limits a font to 256 characters.
constexpr int codesPerFont = 256;

// Whole units are fine enough: one is a thousandth of the em.
QByteArray glyphUnits(double v)
{
    return QByteArray::number(qRound(v));
}

// The outline as PDF path operators, filled.
QByteArray outlineOperators(const QPainterPath &path)
{
    QByteArray out;
    const auto point = [](const QPainterPath::Element &e) { return glyphUnits(e.x) + ' ' + glyphUnits(e.y); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new subpath starts, so the one before it is closed first; the last is closed by
            // the final "h f".
            if (i > 0)
                out += "h\n";
            out += point(e) + " m\n";
            break;
        case QPainterPath::LineToElement:
            out += point(e) + " l\n";
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic curve as one CurveTo element and two data elements: two control
            // points and the end point. All three go into one "c" operator, and the index skips
            // the two already used.
            if (i + 2 < path.elementCount()) {
                out += point(e) + ' ' + point(path.elementAt(i + 1)) + ' ' + point(path.elementAt(i + 2))
                    + " c\n";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // A character without an outline, such as a space, gets no operators at all, not even a fill.
    return out.isEmpty() ? out : out + "h f\n";
}

// Always two digits, as the one-byte codespace <00> to <FF> requires: code 10 gives "0A".
QByteArray codeHex(int code)
{
    return QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
}

// The character as UTF-16 code units, hex.
QByteArray utf16Hex(uint character)
{
    // A character above U+FFFF becomes a surrogate pair: U+1F600 gives "D83DDE00".
    const QString s = QString::fromUcs4(&character, 1);
    QByteArray out;
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// Maps each code back to its character, for searching and copying. The index into `characters` is
// the code; zero entries are unused codes and get no mapping.
QByteArray toUnicodeMap(const std::vector<uint> &characters)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    std::vector<int> codes;
    for (size_t code = 0; code < characters.size(); ++code)
        if (characters[code] != 0)
            codes.push_back(int(code));
    // At most 100 mappings a block.
    for (size_t from = 0; from < codes.size(); from += 100) {
        // 250 codes give blocks of 100, 100 and 50; each block has to announce its own count.
        const size_t to = std::min(codes.size(), from + 100);
        map += QByteArray::number(qulonglong(to - from)) + " beginbfchar\n";
        for (size_t i = from; i < to; ++i)
            map += '<' + codeHex(codes[i]) + "> <" + utf16Hex(characters[size_t(codes[i])]) + ">\n";
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace

PdfGlyphFont::PdfGlyphFont(const QFont &font, std::function<int()> reserve)
    : face(font), reserveObject(std::move(reserve))
{
    // At 1000 pixels an em, the outlines and advances Qt returns are already in glyph units.
    // Hinting would bend the outlines to a pixel grid, and letter spacing would distort the
    // advance.
    face.setPixelSize(unitsPerEm);
    face.setHintingPreference(QFont::PreferNoHinting);
    face.setLetterSpacing(QFont::AbsoluteSpacing, 0);
}

// The first request for a character draws it and assigns its font and code for good; later ones
// come from the hash. Use the returned reference before the next call, which may insert and move
// the entries.
const PdfGlyphFont::Glyph &PdfGlyphFont::glyphFor(uint character)
{
    const auto found = glyphs.constFind(character);
    if (found != glyphs.constEnd())
        return *found;
    Glyph g;
    // Laid out on its own, so that Qt picks the font that has it; design
    // metrics, so that the outline and advance do not depend on sizes the
    // font engines were used at before.
    QTextLayout layout(QString::fromUcs4(&character, 1), face);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool advanced = false;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        const QVector<QPointF> advances = raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        for (int i = 0; i < indexes.size(); ++i) {
            // Positions come relative to the layout's top; taking off the first glyph's y puts the
            // baseline at 0 while keeping the offsets of other glyphs in the run.
            const QPointF at = positions.at(i) - QPointF(0, positions.first().y());
            g.outline.addPath(raw.pathForGlyph(indexes.at(i)).translated(at));
            // A character may need several glyphs, so the advance is the furthest right that one
            // of them reaches.
            g.advance = std::max(g.advance, at.x() + advances.value(i).x());
            advanced = true;
        }
    }
    // Without glyphs there is no advance to collect, so the font metrics supply it.
    if (!advanced)
        g.advance = QFontMetricsF(face).horizontalAdvance(QString::fromUcs4(&character, 1));
    // Qt's y runs down, glyph space's up.
    g.outline = QTransform::fromScale(1, -1).map(g.outline);
    Font &font = fontHolding(character);
    g.font = int(&font - fonts.data());
    // Latin-1 characters are their own code: "A" is 65 in font 0. Others take the next free place,
    // read here before the character is appended, so the first one gets code 0 in font 1.
    g.code = character < 256 ? int(character) : int(font.characters.size());
    if (character < 256)
        font.characters[character] = character;
    else
        font.characters.push_back(character);
    ++font.used;
    return *glyphs.insert(character, g);
}

// Font 0 is reserved for Latin-1 and is created with all 256 places, even when the first character
// is another one. The size test for a single font keeps other characters out of it; the 257th of
// those opens font 2. The returned reference holds only until another font is added.
PdfGlyphFont::Font &PdfGlyphFont::fontHolding(uint character)
{
    if (fonts.empty())
        fonts.push_back({reserveObject(), std::vector<uint>(256, 0), 0});
    if (character < 256)
        return fonts.front();
    if (fonts.size() == 1 || fonts.back().characters.size() >= size_t(codesPerFont))
        fonts.push_back({reserveObject(), {}, 0});
    return fonts.back();
}

// Collects codes as long as the font stays the same and flushes them as one "Tj" when it changes.
// Empty text gives no operators.
QByteArray PdfGlyphFont::showText(const QString &text, double sizePt, double x, double baseline, bool turned)
{
    const QVector<uint> characters = text.toUcs4();
    if (characters.isEmpty())
        return QByteArray();
    const QByteArray at = PdfParts::number(x) + ' ' + PdfParts::number(baseline);
    const QByteArray size = PdfParts::number(sizePt);
    QByteArray out = "BT";
    int current = -1;
    QByteArray codes;
    bool plain = true;
    const auto flush = [&] {
        if (codes.isEmpty())
            return;
        // A run of printable ASCII codes is written as a literal string, with brackets and
        // backslashes escaped; one other code turns the whole run into hex.
        if (plain) {
            QByteArray literal;
            for (const char c : codes) {
                if (c == '(' || c == ')' || c == '\\')
                    literal += '\\';
                literal += c;
            }
            out += " (" + literal + ") Tj";
        } else {
            out += " <" + codes.toHex().toUpper() + "> Tj";
        }
        codes.clear();
        plain = true;
    };
    for (const uint c : characters) {
        const Glyph &g = glyphFor(c);
        if (g.font != current) {
            flush();
            out += " /T" + QByteArray::number(g.font) + ' ' + size + " Tf";
            // The position is set once, after the first font is chosen. Each "Tj" moves the text
            // position on by the widths shown, so runs in further fonts follow without a new one.
            // The turned matrix maps the text's x direction to the page's y.
            if (current < 0)
                out += turned ? " 0 1 -1 0 " + at + " Tm" : ' ' + at + " Td";
            current = g.font;
        }
        plain &= g.code >= 0x20 && g.code < 0x7f;
        codes += char(g.code);
    }
    flush();
    return out + " ET\n";
}

// Measuring goes through glyphFor(), so measured characters are also given a code and embedded.
// Advances of 500 and 600 at 12 pt give 1100 * 12 / 1000 = 13.2 pt.
double PdfGlyphFont::textWidth(const QString &text, double sizePt)
{
    double total = 0;
    for (const uint c : text.toUcs4())
        total += glyphFor(c).advance;
    return total * sizePt / unitsPerEm;
}

QByteArray PdfGlyphFont::fontResources() const
{
    QByteArray out = "<<";
    // The index in the name is the same one showText() writes after "/T", so the two must stay in
    // step.
    for (size_t i = 0; i < fonts.size(); ++i)
        out += " /T" + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(fonts[i].object) + " 0 R";
    return out + " >>";
}

// Call it after the last showText() or textWidth(): a character first met later would be missing
// from the fonts written here. It stops at the first write that fails.
bool PdfGlyphFont::writeFonts(PdfWriter &pdf, QString *error) const
{
    for (const Font &font : fonts) {
        QByteArray procs, widths, names;
        QRectF box;
        // The lowest and highest codes in use become /FirstChar and /LastChar.
        int first = -1, last = -1;
        for (size_t code = 0; code < font.characters.size(); ++code) {
            if (font.characters[code] == 0 && &font == &fonts.front())
                continue;
            first = first < 0 ? int(code) : first;
            last = int(code);
        }
        if (first < 0)
            continue;
        for (int code = first; code <= last; ++code) {
            const uint character = font.characters[size_t(code)];
            // /Widths needs an entry for every code from first to last, so gaps get 0. With only
            // codes 65 and 67 used, it holds three entries, the middle one 0.
            if (character == 0 && &font == &fonts.front()) {
                widths += " 0";
                continue;
            }
            const Glyph &g = glyphs.value(character);
            const QRectF bounds = g.outline.boundingRect();
            // Grows to cover every glyph, for the /FontBBox. With y up, a rectangle's top() is its
            // smallest y, so left and top give the lower left corner that PDF expects first.
            box = box.united(bounds);
            const QByteArray name = "/g" + codeHex(code);
            const int proc = pdf.reserve();
            // d1: the glyph takes the colour it is shown in.
            const QByteArray content = glyphUnits(g.advance) + " 0 " + glyphUnits(bounds.left()) + ' '
                + glyphUnits(bounds.top()) + ' ' + glyphUnits(bounds.right()) + ' ' + glyphUnits(bounds.bottom())
                + " d1\n" + outlineOperators(g.outline);
            if (!pdf.stream(proc, "/Filter /FlateDecode", PdfParts::deflate(content), error))
                return false;
            procs += ' ' + name + ' ' + QByteArray::number(proc) + " 0 R";
            // Must equal the advance given to d1 in the glyph's own stream, hence the same
            // rounding.
            widths += ' ' + glyphUnits(g.advance);
            // Each name is preceded by its code, so /Differences may skip unused codes.
            names += ' ' + QByteArray::number(code) + ' ' + name;
        }
        const int unicode = pdf.reserve();
        if (!pdf.stream(unicode, "/Filter /FlateDecode", PdfParts::deflate(toUnicodeMap(font.characters)), error))
            return false;
        // The /FontMatrix scales 1000 glyph units to one unit of text space. The glyph streams
        // contain only path operators, so their /Resources can be empty.
        const QByteArray dict = "<< /Type /Font /Subtype /Type3 /FontBBox [ " + glyphUnits(box.left()) + ' '
            + glyphUnits(box.top()) + ' ' + glyphUnits(box.right()) + ' ' + glyphUnits(box.bottom())
            + " ] /FontMatrix [ 0.001 0 0 0.001 0 0 ] /CharProcs <<" + procs
            + " >> /Encoding << /Type /Encoding /Differences [" + names + " ] >> /FirstChar "
            + QByteArray::number(first) + " /LastChar " + QByteArray::number(last) + " /Widths [" + widths
            + " ] /ToUnicode " + QByteArray::number(unicode) + " 0 R /Resources << >> >>";
        if (!pdf.object(font.object, dict, error))
            return false;
    }
    return true;
}
