// SPDX-License-Identifier: Apache-2.0
#ifndef LABELRENDERER_H
#define LABELRENDERER_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

#include "core/label/labelbackdrop.h"
#include "core/symbol/markerreadback.h"

// One value's label, as far as it got.
struct LabelResult
{
    enum Status {
        Ok,
        NoSymbol,          // the value does not encode in the style's size, or the size is unknown
        QuietZoneBlocked,  // at whole dots the symbol's quiet zone meets the circle, a line or the caption
        Unreadable,        // the black-and-white label does not read back as the value
        OutOfMemory,
    };
    Status status = NoSymbol;
    // The marker as the printer gets it: Grayscale8 of 0 and 255, the
    // renderer's canvas (valid until its next render).
    QImage image;
    QByteArray zpl;   // the whole label, ^XA to ^XZ
    MarkerReadBack::Reader reader = MarkerReadBack::None;

    bool ok() const { return status == Ok; }
};

// Values of one style in, labels for one printer out: the marker drawn at
// the printer's dots with every module exactly k dots, read back from the
// very black and white dots that are sent. One per worker, used by one
// thread at a time; workers share the backdrop.
class LabelRenderer
{
public:
    explicit LabelRenderer(std::shared_ptr<const LabelBackdrop> backdrop);

    LabelResult render(const QString &code);
    const LabelBackdrop &backdropUsed() const { return *backdrop; }

private:
    bool drawCaption(const QString &code);
    void drawModules(const QImage &modules, int k, const QRect &place);

    std::shared_ptr<const LabelBackdrop> backdrop;
    QImage canvas;
    QImage band;
};

#endif // LABELRENDERER_H
