// SPDX-License-Identifier: Apache-2.0
#ifndef PDFGLYPHFONT_H
#define PDFGLYPHFONT_H

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <vector>

class PdfWriter;

// Text in a PDF from one font of our own choosing, embedded: Type 3 fonts
// whose glyphs are the outlines of the characters as `font` (or the font Qt
// falls back to for a character it lacks) draws them. Any script shows, the
// file carries every glyph it uses (a print shop's preflight rejects a font
// that is not embedded), and a ToUnicode map keeps the text searchable.
// The first font codes Latin-1 characters as themselves, so plain text
// stays plain in the content; each further font holds 256 other characters
// in the order they come. The fonts
// are written last, once every glyph is known; pages and forms name them
// through fontResources() before that.
class PdfGlyphFont
{
public:
    // `reserve` numbers an object of the document the fonts go into.
    PdfGlyphFont(const QFont &font, std::function<int()> reserve);

    // "BT ... ET" showing `text` at `sizePt` with its baseline's left end at
    // (x, baseline) in user space, `turned` a quarter turn to read upwards;
    // several fonts' runs when it needs them.
    QByteArray showText(const QString &text, double sizePt, double x, double baseline, bool turned = false);
    // How far the text advances at `sizePt`.
    double textWidth(const QString &text, double sizePt);

    // "<< /T0 n 0 R ... >>": the fonts opened so far, for a Resources /Font.
    QByteArray fontResources() const;

    // Writes every font opened (nothing when none was).
    bool writeFonts(PdfWriter &pdf, QString *error) const;

private:
    struct Glyph
    {
        int font = 0;          // which of the Type 3 fonts
        int code = 0;          // its code there
        double advance = 0;    // in glyph units, 1000 an em
        QPainterPath outline;  // in glyph units, y up
    };
    struct Font
    {
        int object = 0;
        std::vector<uint> characters;   // by code; 0 for a code not used (Latin-1 font)
        int used = 0;
    };
    Font &fontHolding(uint character);

    const Glyph &glyphFor(uint character);

    QFont face;
    std::function<int()> reserveObject;
    QHash<uint, Glyph> glyphs;
    std::vector<Font> fonts;
};

#endif // PDFGLYPHFONT_H
