// SPDX-License-Identifier: Apache-2.0
#ifndef SCANIMAGE_H
#define SCANIMAGE_H

#include <QImage>
#include <QString>

#include <memory>

// One scanned or photographed page to check: its pixels as grey and the
// resolution the file states.
struct ScanImage
{
    QString file;        // as given
    int page = 0;        // 1-based page of a PDF or multi-page TIFF file; 0 for a single image
    QImage image;        // Format_Grayscale8; null when the page could not be read
    double dpiX = 0;     // as the file states it; 0 when it states none (or one no scanner uses)
    double dpiY = 0;
    // Translated "the file is damaged: ..." when the decoder or the file's
    // structure says the data is; the image then holds what could be read.
    QString damage;
};

// What a scan file may declare before it is refused unread: the pixels of
// one image (checked from its header, before any is decoded) and the pages
// or frames of one file.
struct ScanLimits
{
    qint64 maxMegapixels = 600;
    int maxPages = 1000;
};

// The pages of one input file: a PNG, JPEG or TIFF image (one page; a
// multi-page TIFF one per frame) or a PDF of scanned pages (the largest
// image of each page; poppler draws a page whose image is coded in a way we
// do not decode ourselves). Pages are read one at a time, so a long PDF of
// 600 dpi pages does not sit in memory whole. Reading is thread-safe for
// different objects; one object is used by one thread at a time.
class ScanSource
{
public:
    explicit ScanSource(const QString &path, const ScanLimits &limits = ScanLimits());
    ~ScanSource();

    // False with a translated reason when the file cannot be read, is no
    // image or PDF the check knows, holds more pages than the limit or is a
    // lone image over it.
    bool open(QString *error);
    int pageCount() const;
    // Page `index` (0-based) as grey; a null image and the reason when that
    // page holds no image the check can read. A damaged page says so in
    // `damage` (with what could be read) or in the reason.
    ScanImage page(int index, QString *error) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif // SCANIMAGE_H
