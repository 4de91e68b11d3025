// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerdrawer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

// Turns one kept grey canvas into marker after marker by rewriting only what changes. Each draw()
// works out the symbol's place, lets beginMarker() clear an old symbol and repaint the caption
// box, then writes the symbol last, so it covers whatever lies beneath it. lastSymbol carries the
// place from one marker to the next; it starts as the style's own symbol area, so a run of symbols
// of that size never needs a restore. The backdrop is only read.
MarkerDrawer::MarkerDrawer(std::shared_ptr<const MarkerBackdrop> from)
    : backdrop(std::move(from)), lastSymbol(backdrop->symbolArea())
{
}

bool MarkerDrawer::draw(const QString &code, const QImage &symbol)
{
    const QRect place = MarkerBackdrop::symbolPlace(symbol.size(), backdrop->canvas());
    if (!beginMarker(code, place))
        return false;
    drawSymbol(symbol, place);
    // Recorded only once the symbol is on the canvas: the next beginMarker() clears this
    // rectangle, and backdropRowsHold() compares it with the style's area.
    lastSymbol = place;
    return true;
}

bool MarkerDrawer::draw(const QString &code, const QImage &modules, int pixelsPerModule)
{
    // The place is computed at the enlarged size, so the same symbol given as modules or as pixels
    // lands in the same spot.
    const QRect place = MarkerBackdrop::symbolPlace(modules.size() * pixelsPerModule,
                                                    backdrop->canvas());
    if (!beginMarker(code, place))
        return false;
    drawModules(modules, pixelsPerModule, place);
    lastSymbol = place;
    return true;
}

bool MarkerDrawer::beginMarker(const QString &code, const QRect &place)
{
    if (backdrop->isNull())
        return false;
    // The canvas is allocated on the first marker and kept; a failed copy leaves it null, so the
    // next call tries again.
    if (image.isNull()) {
        image = backdrop->image().copy();
        if (image.isNull())
            return false;
        image.setDotsPerMeterX(markerPrintDotsPerMeter);
        image.setDotsPerMeterY(markerPrintDotsPerMeter);
    }
    // An unchanged place is overwritten completely by the new symbol. Otherwise the old one is
    // cleared, and this must come before the caption, because the backdrop's rows have none and
    // would wipe it where the two overlap.
    if (place != lastSymbol)
        restore(lastSymbol);
    return drawCaption(code);
}

// Both images are Grayscale8, so a pixel is one byte and left() is also the byte offset. An empty
// rectangle has its bottom above its top, and the loop does not run.
void MarkerDrawer::restore(const QRect &rect)
{
    const QImage &from = backdrop->image();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(image.scanLine(y) + rect.left(), from.constScanLine(y) + rect.left(),
                    size_t(rect.width()));
}

bool MarkerDrawer::drawCaption(const QString &code)
{
    const QImage &beneath = backdrop->underCaption();
    const QRect box = backdrop->captionArea();
    if (box.isEmpty())
        return true;
    if (band.isNull()) {
        band = beneath.copy();
        if (band.isNull())
            return false;
    } else {
        // Wipes the previous caption by copying the clean pixels into the existing buffer, which
        // avoids an allocation per marker. RGB888 takes three bytes a pixel.
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(band.scanLine(y), beneath.constScanLine(y), size_t(3 * band.width()));
    }
    // The caption and what is painted over it, on the box alone: the same
    // pixels as on the whole canvas, a twentieth of the area.
    QPainter painter(&band);
    // Moves the box's corner to the band's origin, so the painting steps can keep using
    // whole-canvas coordinates. With the default canvas, (317, 1244) becomes (0, 0).
    painter.translate(-box.left(), -box.top());
    MarkerPainting::caption(painter, code, backdrop->param(), backdrop->canvas());
    MarkerPainting::linesAndAxes(painter, backdrop->param(), backdrop->canvas());
    painter.end();
    const uchar flip = backdrop->flipMask();
    for (int y = 0; y < band.height(); ++y)
        MarkerBackdrop::greyRow(band.constScanLine(y), image.scanLine(box.top() + y) + box.left(),
                                band.width(), flip);
    return true;
}

void MarkerDrawer::drawSymbol(const QImage &drawn, const QRect &place)
{
    if (place.isEmpty())
        return;
    const QImage symbol = drawn.format() == QImage::Format_RGB888
        ? drawn
        : drawn.convertToFormat(QImage::Format_RGB888);
    const MarkerCanvas &canvas = backdrop->canvas();
    // The symbol's own pixel at the canvas's top left of the place.
    const int fromX = place.left() - (canvas.centerX - symbol.width() / 2);
    // Zero unless the symbol was cut: one 2000 px high on the default canvas would start at 667 -
    // 1000 = -333, so its row 333 is the first shown.
    const int fromY = place.top() - (canvas.centerY - symbol.height() / 2);
    const uchar flip = backdrop->flipMask();
    const uchar *previous = nullptr;
    const uchar *previousOut = nullptr;
    for (int y = 0; y < place.height(); ++y) {
        const uchar *in = symbol.constScanLine(fromY + y) + 3 * fromX;
        uchar *out = image.scanLine(place.top() + y) + place.left();
        // A module's rows are alike: each is converted once.
        if (previous && std::memcmp(in, previous, size_t(3 * place.width())) == 0)
            std::memcpy(out, previousOut, size_t(place.width()));
        else
            MarkerBackdrop::greyRow(in, out, place.width(), flip);
        previous = in;
        // The pointer stays valid in the next round because the first scanLine() call already gave
        // the image a buffer of its own.
        previousOut = out;
    }
}

void MarkerDrawer::drawModules(const QImage &modules, int pixelsPerModule, const QRect &place)
{
    // A pixelsPerModule of zero also ends here, since it makes the place empty; the divisions by k
    // below rely on that.
    if (place.isEmpty())
        return;
    const MarkerCanvas &canvas = backdrop->canvas();
    const int k = pixelsPerModule;
    // The width is multiplied before it is halved, as in symbolPlace(): 15 modules of 21 px give
    // 315 / 2 = 157, while halving 21 first would give 150.
    const int fromX = place.left() - (canvas.centerX - modules.width() * k / 2);
    const int fromY = place.top() - (canvas.centerY - modules.height() * k / 2);
    const uchar flip = backdrop->flipMask();
    int moduleRow = -1;
    const uchar *firstOut = nullptr;
    for (int y = 0; y < place.height(); ++y) {
        uchar *out = image.scanLine(place.top() + y) + place.left();
        const int r = (fromY + y) / k;
        // Only the first visible row of a module is built; the rest copy it. moduleRow starts at
        // -1, which no row matches, so firstOut is set before it is read.
        if (r == moduleRow) {
            std::memcpy(out, firstOut, size_t(place.width()));
            continue;
        }
        moduleRow = r;
        firstOut = out;
        const uchar *in = modules.constScanLine(r);
        for (int x = 0; x < place.width();) {
            const int c = (fromX + x) / k;
            // A module cut at the left edge gets a shorter first run. With 20 modules of 100 px,
            // fromX is 333: the first run is 100 - 33 = 67 px of module 3, then twelve full ones
            // follow, and the last is limited to the 67 px left.
            const int run = std::min(k - (fromX + x) % k, place.width() - x);
            std::memset(out + x, in[c] ^ flip, size_t(run));
            x += run;
        }
    }
}

QImage composeMarker(const QString &code, const QImage &symbol, const CodeParam &param,
                     const MarkerCanvas &canvas)
{
    MarkerDrawer drawer(std::make_shared<const MarkerBackdrop>(param, canvas));
    if (!drawer.draw(code, symbol))
        return QImage();
    // The returned image shares the drawer's pixels and becomes their only holder when the drawer
    // goes, so no canvas is copied.
    return drawer.canvas();
}
