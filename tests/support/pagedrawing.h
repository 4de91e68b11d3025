// SPDX-License-Identifier: Apache-2.0
#ifndef PAGEDRAWING_H
#define PAGEDRAWING_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDFObjGen.hh>

// A PDF page's drawing as qpdf reads it, for checking geometry: strokes,
// placed images and texts in millimetres from the page's bottom left.

// One page as drawn: its content with every form it paints put in place
// (the forms draw in page space), and the image objects by resource name.
struct PageDrawing
{
    QByteArray content;
    QMap<QByteArray, QPDFObjGen> images;
    QMap<QByteArray, QByteArray> imageData;   // as stored
};

struct Document
{
    QList<PageDrawing> pages;
    int imageObjects = 0;   // image streams in the whole file
};

Document readDocument(const QString &path);

struct Segment
{
    QPointF a, b;   // millimetres from the bottom left
    double widthPt;
};

// Every "x y m x y l" stroke of a drawing, with the line width in force.
QList<Segment> segments(const QByteArray &content);

// Distance between a segment and a rectangle, 0 when they meet.
double distance(const Segment &s, const QRectF &r);

// Every "q w 0 0 h x y cm /Name Do Q" of a drawing: where each image goes.
QMap<QByteArray, QRectF> placedImages(const QByteArray &content);

// A plain string shown in the sheets' first font by "Td" or "Tm" (upright
// or turned a quarter to read upwards), with the box its glyphs can take:
// digits, letters without descenders and spaces, as the scale labels, page
// numbers and the set's id are.
struct PlacedText
{
    QByteArray text;
    QRectF box;     // millimetres from the bottom left
    bool turned = false;
};
QList<PlacedText> placedTexts(const QByteArray &content);

// The footer code drawn as "q 0 g m 0 0 m x y cm" and module squares
// "c r n 1 re": the square it covers, in millimetres from the bottom left;
// null when the drawing has none.
QRectF footerCodeRect(const QByteArray &content);

#endif // PAGEDRAWING_H
