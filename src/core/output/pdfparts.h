// SPDX-License-Identifier: Apache-2.0
#ifndef PDFPARTS_H
#define PDFPARTS_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/png/markerpng.h"

// What the PDF writers of a save share: the marker image as a PDF image made
// of its stored PNG data, dates, text strings, compressed content and
// numbers as PDF writes them.
namespace PdfParts {

// What the PDF image of a marker is made from: a PNG whose data a PDF reader
// takes as it is (8 or 16 bits, grey or RGB, not interlaced). Anything else
// is decoded and coded again as such a PNG; `header` describes the result.
// Markers are grey, and only grey suits the documents' grey output intent.
QByteArray embeddable(const QByteArray &png, MarkerPng::Header *header);

// A marker as an image XObject: its PNG data as it is (FlateDecode with the
// PNG predictor) and the dictionary saying so, without /Length.
struct MarkerImage
{
    bool valid = false;   // false when the PNG cannot be embedded
    QByteArray dict;
    QByteArray data;
};
MarkerImage markerImage(const QByteArray &png);

// "D:yyyyMMddHHmmss+hh'mm'", the date format of the document information.
QByteArray pdfDate(const QDateTime &when);

// A text string: a literal when it is plain ASCII, else UTF-16 with its
// byte-order mark, hex-coded.
QByteArray textString(const QString &text);

// The keywords naming a set's id: "set_id=1a2b3c4d"; empty without an id.
QString setKeywords(const QString &setId);

// Content for a stream under /Filter /FlateDecode.
QByteArray deflate(const QByteArray &content);

// A real as a PDF number with three decimals, "-0.000" made "0.000".
QByteArray number(double v);

} // namespace PdfParts

#endif // PDFPARTS_H
