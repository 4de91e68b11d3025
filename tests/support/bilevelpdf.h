// SPDX-License-Identifier: Apache-2.0
#ifndef BILEVELPDF_H
#define BILEVELPDF_H

#include <QByteArray>
#include <QImage>
#include <QString>

// An office scanner's black-and-white PDF of `grey`: thresholded at 50 %,
// coded CCITT group 4, on a page sized so that the image is at `dpi`. Made
// with tiffcp and tiff2pdf (Debian's libtiff-tools); empty with the reason
// when they cannot be run.
QByteArray bilevelPdf(const QImage &grey, double dpi, QString *error);

// The same as one JBIG2 generic region, MMR coded (the fax code that
// tiffcp writes, as JBIG2 allows: no JBIG2 encoder is packaged in Debian 12).
QByteArray bilevelJbig2Pdf(const QImage &grey, double dpi, QString *error);

// `grey` thresholded as bilevelPdf does it, as Format_Grayscale8 (0 or 255).
QImage bilevel(const QImage &grey);

// Whether tiffcp and tiff2pdf are on the path.
bool bilevelPdfTools();

#endif // BILEVELPDF_H
