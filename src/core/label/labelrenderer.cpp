// SPDX-License-Identifier: Apache-2.0
#include "core/label/labelrenderer.h"

#include <QPainter>

#include <cstring>
#include <new>

#include "core/render/markercomposer.h"
#include "core/symbol/symbolencoder.h"
#include "core/label/zpllabel.h"

LabelRenderer::LabelRenderer(std::shared_ptr<const LabelBackdrop> from)
    : backdrop(std::move(from))
{
}

LabelResult LabelRenderer::render(const QString &code)
{
    LabelResult result;
    try {
        const LabelSymbol &symbol = backdrop->symbol();
        if (!symbol.isValid() || code.isEmpty())
            return result;
        // Symbol and quiet zone must be on the marker and clear of the
        // circles and lines; known before anything is drawn.
        const QRect place = backdrop->symbolArea();
        if (place.isEmpty() || !backdrop->quietZoneClearBesideCaption()) {
            result.status = LabelResult::QuietZoneBlocked;
            return result;
        }
        const QByteArray bytes = code.toUtf8();
        const SymbolModules modules = encodeModules(bytes, backdrop->param().encodeFormat);
        if (modules.isNull()) {
            result.status = modules.outOfMemory ? LabelResult::OutOfMemory : LabelResult::NoSymbol;
            return result;
        }
        if (backdrop->isNull() || !drawCaption(code)) {
            result.status = LabelResult::OutOfMemory;
            return result;
        }
        const int k = symbol.dotsPerModule;
        const QRect box = backdrop->captionArea();
        if (!LabelBackdrop::quietZoneClear(canvas, place, k, 0xff ^ backdrop->flipMask(), box.top(),
                                           box.bottom())) {
            result.status = LabelResult::QuietZoneBlocked;
            return result;
        }
        drawModules(modules.image, k, place);
        const MarkerReadBack decoded = readBackMarker(canvas, k, !backdrop->param().isBlackGround());
        result.reader = decoded.reader;
        if (!decoded.found || decoded.bytes != bytes) {
            result.status = LabelResult::Unreadable;
            return result;
        }
        // The backdrop's rows packed once; only the caption's and the symbol's again.
        QByteArray rows = backdrop->packedRows();
        if (!box.isEmpty())
            Zpl::repackRows(canvas, rows, box.top(), box.bottom());
        Zpl::repackRows(canvas, rows, place.top(), place.bottom());
        result.zpl = Zpl::label(rows, canvas.width(), backdrop->grid());
        result.image = canvas;
        result.status = LabelResult::Ok;
    } catch (const std::bad_alloc &) {
        result = LabelResult();
        result.status = LabelResult::OutOfMemory;
    }
    return result;
}

bool LabelRenderer::drawCaption(const QString &code)
{
    if (canvas.isNull()) {
        canvas = backdrop->image().copy();
        if (canvas.isNull())
            return false;
    }
    const QRect box = backdrop->captionArea();
    if (box.isEmpty())
        return true;
    const QImage &beneath = backdrop->underCaption();
    if (band.isNull()) {
        band = beneath.copy();
        if (band.isNull())
            return false;
        band.setDotsPerMeterX(markerDotsPerMeter);
        band.setDotsPerMeterY(markerDotsPerMeter);
    } else {
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(band.scanLine(y), beneath.constScanLine(y), size_t(3 * band.width()));
    }
    // Painted as on the canvas, scaled to the dots: the box alone.
    const MarkerCanvas marker;
    QPainter painter(&band);
    painter.translate(-box.left(), -box.top());
    painter.scale(backdrop->scale(), backdrop->scale());
    MarkerPainting::caption(painter, code, backdrop->param(), marker);
    MarkerPainting::linesAndAxes(painter, backdrop->param(), marker);
    painter.end();
    for (int y = 0; y < band.height(); ++y)
        LabelBackdrop::thresholdRow(band.constScanLine(y), canvas.scanLine(box.top() + y) + box.left(),
                                    band.width(), backdrop->flipMask());
    return true;
}

void LabelRenderer::drawModules(const QImage &modules, int k, const QRect &place)
{
    const uchar flip = backdrop->flipMask();
    for (int r = 0; r < modules.height(); ++r) {
        const uchar *in = modules.constScanLine(r);
        uchar *first = canvas.scanLine(place.top() + r * k) + place.left();
        for (int c = 0; c < modules.width(); ++c)
            std::memset(first + c * k, in[c] ^ flip, size_t(k));
        for (int i = 1; i < k; ++i)
            std::memcpy(canvas.scanLine(place.top() + r * k + i) + place.left(), first,
                        size_t(place.width()));
    }
}
