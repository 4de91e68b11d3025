// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERRENDERER_H
#define MARKERRENDERER_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

#include "core/style/codeparam.h"
#include "core/render/markercomposer.h"
#include "core/render/markerdrawer.h"
#include "core/render/markerfit.h"
#include "core/symbol/markerreadback.h"

enum class MarkerStatus
{
    Ok,
    EmptyText,        // nothing to encode
    OverCapacity,     // estimate above the limit of the requested size
    SymbolTooLarge,   // symbol image would be absurdly large; refused before encoding
    EncodingFailed,   // libdmtx could not build the symbol in the requested size
    Unreadable,       // the finished marker does not read back as the code (fit says why)
    CaptionNotWhole,  // reads back, but caption or axis label would not show whole
    OutOfMemory,      // an image could not be allocated
    LabelUnreadable,  // the marker reads; its printer label, at whole dots in black and white, does not
};

// Whether the finished marker is decoded before it is accepted. Only the
// benchmark turns it off, to measure what the read-back costs.
enum class ReadBackMode { On, Off };

// Everything one code value turned into; the details are filled as far as
// the render got (the estimate always, the symbol figures once encoded).
struct MarkerResult
{
    MarkerStatus status = MarkerStatus::EmptyText;
    QImage image;                 // finished marker, canvas-sized Grayscale8
    QString name;                 // "D<first 8 chars>-W<symbol width>-L<symbol height>"
    int estimate = 0;             // capacity estimate of the code
    int capacityLimit = 0;        // limit of the requested size, -1 when unknown
    int pixelsPerModule = 0;
    int symbolWidth = 0;          // pixels
    int symbolHeight = 0;
    int symbolBytesPerPixel = 0;  // as libdmtx reported them
    int symbolRowSizeBytes = 0;
    int symbolBytesPerLine = 0;   // of the symbol QImage
    QImage modules;               // the symbol at one pixel per module (encodeModules), once encoded
    MarkerFit fit;                // layout findings, once encoded
    bool readBack = false;        // decoded from the finished image as exactly the code's bytes
    MarkerReadBack::Reader reader = MarkerReadBack::None;
    int labelDpi = 0;              // LabelUnreadable: the printer's resolution
    bool labelQuietZone = false;   // LabelUnreadable: its quiet zone is not clear at whole dots

    bool ok() const { return status == MarkerStatus::Ok; }
};


// "D%1-W%2-L%3": the first eight characters of the code, the symbol size.
QString markerFileName(const QString &code, int symbolWidth, int symbolHeight);

// Code values of one style in, markers out. A marker is Ok only when its
// layout fits (symbol clear inside the big circle, caption and axis labels
// whole) and it reads back as the code's UTF-8 bytes; otherwise the image
// stays null. Touches no widget and no shared state: each worker keeps a
// renderer of its own (they may share the backdrop) and draws every marker
// on the same canvas.
class MarkerRenderer
{
public:
    MarkerRenderer(const CodeParam &param, const MarkerCanvas &canvas = MarkerCanvas());
    explicit MarkerRenderer(std::shared_ptr<const MarkerBackdrop> backdrop);

    // An Ok result's image is the renderer's canvas: it stays as it is until
    // the next render(), which copies the canvas first if the image is still held.
    MarkerResult render(const QString &code, ReadBackMode readBack = ReadBackMode::On);
    // Everything but the pixels: the checks that need no drawing (capacity,
    // encoding, layout), for a run whose outputs draw the marker themselves
    // (printer labels). An Ok result has no image and png() stays empty.
    MarkerResult check(const QString &code);
    // The marker render() last drew as PNG bytes, its rows that are the
    // backdrop's coded once for the style; empty before the first Ok render.
    QByteArray png() const;

private:
    MarkerResult render(const QString &code, ReadBackMode readBack, bool draw);

    MarkerDrawer drawer;
    bool drawn = false;
};

// One marker with a renderer of its own, for callers that draw just one.
MarkerResult renderMarker(const QString &code, const CodeParam &param,
                          const MarkerCanvas &canvas = MarkerCanvas(),
                          ReadBackMode readBack = ReadBackMode::On);

#endif // MARKERRENDERER_H
