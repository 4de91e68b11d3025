// SPDX-License-Identifier: Apache-2.0
#ifndef PDFPAGES_H
#define PDFPAGES_H

#include <QByteArray>
#include <QList>
#include <QString>

// One page of a PDF as stored.
struct PdfPage
{
    QByteArray content;             // decoded drawing
    QList<QByteArray> images;       // each image's stream as stored (still compressed)
    QList<QByteArray> imageDicts;   // each image's dictionary, without its length
    QByteArray mediaBox;
};

// Every page in order; empty when the file cannot be read.
QList<PdfPage> readPdfPages(const QString &path);

#endif // PDFPAGES_H
