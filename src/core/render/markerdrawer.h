// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERDRAWER_H
#define MARKERDRAWER_H

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

#include "core/render/markerbackdrop.h"

// One worker's canvas: the style's backdrop with one value's caption and
// symbol on it. The canvas is kept from marker to marker; only the caption
// box and the symbol's place are drawn again, so a marker costs what those
// cost, not a canvas. Use from one thread at a time.
class MarkerDrawer
{
public:
    explicit MarkerDrawer(std::shared_ptr<const MarkerBackdrop> backdrop);

    // Puts `code`'s caption and `symbol` (RGB888 as the encoder makes it,
    // centred, cut to the canvas) on the canvas. False when there is no memory
    // for the canvas.
    bool draw(const QString &code, const QImage &symbol);
    // The same from the symbol's modules (Grayscale8, one pixel each, as
    // encodeModules() makes them), each drawn `pixelsPerModule` square.
    bool draw(const QString &code, const QImage &modules, int pixelsPerModule);

    // The finished marker: Grayscale8, declaring markerPrintDotsPerMeter. A
    // copy of it shares the pixels until the next draw() writes; keep it
    // longer and that draw() pays for a copy of the canvas.
    const QImage &canvas() const { return image; }
    // Whether the rows outside the caption box and the style's symbol place
    // are exactly the backdrop's (they are unless a symbol of another size
    // was drawn last).
    bool backdropRowsHold() const { return lastSymbol == backdrop->symbolArea(); }
    const MarkerBackdrop &backdropUsed() const { return *backdrop; }

private:
    bool beginMarker(const QString &code, const QRect &symbolPlace);
    void restore(const QRect &rect);
    bool drawCaption(const QString &code);
    void drawSymbol(const QImage &symbol, const QRect &place);
    void drawModules(const QImage &modules, int pixelsPerModule, const QRect &place);

    std::shared_ptr<const MarkerBackdrop> backdrop;
    QImage image;
    QImage band;   // the caption box painted as the full canvas would be
    QRect lastSymbol;
};

// One marker on a canvas of its own, for callers that draw just one.
QImage composeMarker(const QString &code, const QImage &symbol, const CodeParam &param,
                     const MarkerCanvas &canvas);

#endif // MARKERDRAWER_H
