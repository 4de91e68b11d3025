#ifndef PDFPAGES_H
#define PDFPAGES_H

#include <QByteArray>
#include <QList>
#include <QString>

// One page of a PDF as stored: what two documents with the same pages share
// even when their objects are numbered differently.
struct PdfPage
{
    QByteArray content;         // decoded drawing, resource names without their numbers
    QList<QByteArray> images;   // each image's stream as stored (still compressed) and its dictionary
    QByteArray mediaBox;
};

// Every page in order; empty when the file cannot be read.
QList<PdfPage> readPdfPages(const QString &path);

#endif // PDFPAGES_H
