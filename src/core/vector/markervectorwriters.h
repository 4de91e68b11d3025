// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERVECTORWRITERS_H
#define MARKERVECTORWRITERS_H

#include <QByteArray>

#include "core/vector/markervector.h"

// PDF content-stream operators for one part of a marker: canvas pixels,
// y down, as the shapes are (the caller's own `cm` maps them onto the page).
// DeviceGray fills only; every q has its Q. The style part paints its ground
// over the canvas and clips the rest to it, so it can stand as one form for
// all pages; the value part goes on top of it.
QByteArray pdfContent(const MarkerStyleVector &style);
QByteArray pdfContent(const MarkerValueVector &value);
// The value part's content compressed for /FlateDecode: what a PDF holds of
// one marker drawn as vectors, made where the marker is.
QByteArray pdfValueForm(const MarkerValueVector &value);

// A whole SVG file of the marker, paths only: its true size in mm, one user
// unit a canvas pixel.
QByteArray svgDocument(const MarkerStyleVector &style, const MarkerValueVector &value);

#endif // MARKERVECTORWRITERS_H
