// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerrenderer.h"

#include <QSize>

#include <algorithm>

#include "core/symbol/capacity.h"
#include "core/png/markerpng.h"
#include "core/symbol/symbolencoder.h"

QString markerFileName(const QString &code, int symbolWidth, int symbolHeight)
{
    // One pass: a code holding "%1" must not be read as a place marker.
    return QStringLiteral("D%1-W%2-L%3")
        .arg(code.left(8), QString::number(symbolWidth), QString::number(symbolHeight));
}

MarkerRenderer::MarkerRenderer(const CodeParam &param, const MarkerCanvas &canvas)
    : MarkerRenderer(std::make_shared<const MarkerBackdrop>(param, canvas))
{
}

MarkerRenderer::MarkerRenderer(std::shared_ptr<const MarkerBackdrop> backdrop)
    : drawer(std::move(backdrop))
{
}

MarkerResult MarkerRenderer::render(const QString &code, ReadBackMode readBack)
{
    return render(code, readBack, true);
}

MarkerResult MarkerRenderer::check(const QString &code)
{
    return render(code, ReadBackMode::Off, false);
}

namespace {

// The symbol's size against what the format holds and the canvas has room
// for; false with the status set when it cannot be drawn.
bool sizeFits(const QString &code, const CodeParam &param, const MarkerCanvas &canvas, MarkerResult &result)
{
    result.estimate = capacityEstimate(code);
    result.capacityLimit = symbolCapacityLimit(param.encodeFormat);
    const QSize modules = symbolModules(param.encodeFormat);
    if (!modules.isValid()) {
        result.status = MarkerStatus::EncodingFailed;
        return false;
    }
    if (result.estimate > result.capacityLimit) {
        result.status = MarkerStatus::OverCapacity;
        return false;
    }

    result.pixelsPerModule = symbolPixelsPerModule(param.moduleSize, param.encodeFormat,
                                                   canvas.pixelsPerMm);
    const qint64 side = qint64(std::max(modules.width(), modules.height())) * result.pixelsPerModule;
    if (side > maxSymbolSide(canvas)) {
        result.status = MarkerStatus::SymbolTooLarge;
        return false;
    }

    // Too small a module size for a single pixel: nothing to draw.
    if (result.pixelsPerModule < 1) {
        result.status = MarkerStatus::EncodingFailed;
        return false;
    }
    return true;
}

// The figures of the symbol as encodeSymbol() would draw it.
void takeFigures(const SymbolModules &symbol, MarkerResult &result)
{
    result.symbolWidth = symbol.image.width() * result.pixelsPerModule;
    result.symbolHeight = symbol.image.height() * result.pixelsPerModule;
    result.symbolBytesPerPixel = symbol.bytesPerPixel;
    result.symbolRowSizeBytes = result.symbolWidth * symbol.bytesPerPixel;
    result.symbolBytesPerLine = result.symbolRowSizeBytes;
    result.modules = symbol.image;
}

// A layout that breaks the quiet zone or hides part of a caption is refused
// without drawing: no such marker is worth printing, even where a lenient
// reader still manages it.
bool layoutFits(const QString &code, const CodeParam &param, const MarkerCanvas &canvas, MarkerResult &result)
{
    result.fit = checkMarkerFit(code, param, canvas);
    if (result.fit.fits())
        return true;
    result.status = (result.fit.findings & MarkerFit::symbolFindings) ? MarkerStatus::Unreadable
                                                                      : MarkerStatus::CaptionNotWhole;
    return false;
}

// The drawn marker read back as a reader would; false when it gives other
// bytes than the code's.
bool readsBack(const QImage &image, const QString &code, const CodeParam &param, MarkerResult &result)
{
    const MarkerReadBack decoded = readBackMarker(image, result.pixelsPerModule, !param.isBlackGround());
    result.reader = decoded.reader;
    if (!decoded.found || decoded.bytes != code.toUtf8()) {
        result.status = MarkerStatus::Unreadable;
        return false;
    }
    result.readBack = true;
    return true;
}

} // namespace

MarkerResult MarkerRenderer::render(const QString &code, ReadBackMode readBack, bool draw)
{
    const CodeParam &param = drawer.backdropUsed().param();
    const MarkerCanvas &canvas = drawer.backdropUsed().canvas();
    drawn = false;
    MarkerResult result;
    if (code.isEmpty()) {
        result.status = MarkerStatus::EmptyText;
        return result;
    }
    if (!sizeFits(code, param, canvas, result))
        return result;
    // The modules go straight onto the canvas: no symbol image at full size.
    const SymbolModules symbol = encodeModules(code.toUtf8(), param.encodeFormat);
    if (symbol.isNull()) {
        result.status = symbol.outOfMemory ? MarkerStatus::OutOfMemory
                                           : MarkerStatus::EncodingFailed;
        return result;
    }
    takeFigures(symbol, result);
    if (!layoutFits(code, param, canvas, result))
        return result;

    if (!draw) {
        result.name = markerFileName(code, result.symbolWidth, result.symbolHeight);
        result.status = MarkerStatus::Ok;
        return result;
    }
    if (!drawer.draw(code, symbol.image, result.pixelsPerModule)) {   // the canvas could not be allocated
        result.status = MarkerStatus::OutOfMemory;
        return result;
    }
    const QImage &image = drawer.canvas();
    if (readBack == ReadBackMode::On && !readsBack(image, code, param, result))
        return result;
    result.image = image;
    result.name = markerFileName(code, result.symbolWidth, result.symbolHeight);
    result.status = MarkerStatus::Ok;
    drawn = true;
    return result;
}

QByteArray MarkerRenderer::png() const
{
    if (!drawn)
        return QByteArray();
    // Rows that are the backdrop's are copied ready coded.
    return MarkerPng::encode(drawer.canvas(),
                             drawer.backdropRowsHold() ? &drawer.backdropUsed().fixedRows() : nullptr);
}

MarkerResult renderMarker(const QString &code, const CodeParam &param, const MarkerCanvas &canvas,
                          ReadBackMode readBack)
{
    return MarkerRenderer(param, canvas).render(code, readBack);
}
