#include "markerdrawer.h"

#include <QPainter>

#include <cstring>

MarkerDrawer::MarkerDrawer(std::shared_ptr<const MarkerBackdrop> from)
    : backdrop(std::move(from)), lastSymbol(backdrop->symbolArea())
{
}

bool MarkerDrawer::draw(const QString &code, const QImage &symbol)
{
    if (backdrop->isNull())
        return false;
    if (image.isNull()) {
        image = backdrop->image().copy();
        if (image.isNull())
            return false;
        image.setDotsPerMeterX(markerPrintDotsPerMeter);
        image.setDotsPerMeterY(markerPrintDotsPerMeter);
    }
    const QRect place = MarkerBackdrop::symbolPlace(symbol.size(), backdrop->canvas());
    if (place != lastSymbol)
        restore(lastSymbol);
    if (!drawCaption(code))
        return false;
    drawSymbol(symbol, place);
    lastSymbol = place;
    return true;
}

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
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(band.scanLine(y), beneath.constScanLine(y), size_t(3 * band.width()));
    }
    // The caption and what is painted over it, on the box alone: the same
    // pixels as on the whole canvas, a twentieth of the area.
    QPainter painter(&band);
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
    const int fromY = place.top() - (canvas.centerY - symbol.height() / 2);
    const uchar flip = backdrop->flipMask();
    for (int y = 0; y < place.height(); ++y)
        MarkerBackdrop::greyRow(symbol.constScanLine(fromY + y) + 3 * fromX,
                                image.scanLine(place.top() + y) + place.left(), place.width(), flip);
}

QImage composeMarker(const QString &code, const QImage &symbol, const CodeParam &param,
                     const MarkerCanvas &canvas)
{
    MarkerDrawer drawer(std::make_shared<const MarkerBackdrop>(param, canvas));
    if (!drawer.draw(code, symbol))
        return QImage();
    return drawer.canvas();
}
