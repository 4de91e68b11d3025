#include "markerimagelist.h"

#include "markerpng.h"

MarkerImageList::Entry MarkerImageList::pack(const QImage &image)
{
    Entry entry;
    // Only the renderer's canvases are worth packing; stand-ins and null
    // images stay exactly what was appended.
    if (image.format() == QImage::Format_RGB888)
        entry.png = MarkerPng::encode(image);
    if (entry.png.isEmpty())
        entry.image = image;
    return entry;
}

MarkerImageList::MarkerImageList(const QList<QImage> &images)
{
    entries.reserve(images.size());
    for (const QImage &image : images)
        append(image);
}

MarkerImageList::MarkerImageList(std::initializer_list<QImage> images)
{
    entries.reserve(int(images.size()));
    for (const QImage &image : images)
        append(image);
}

QImage MarkerImageList::at(int i) const
{
    const Entry &e = entries.at(i);
    return e.png.isEmpty() ? e.image : at(i, QImage::Format_RGB888);
}

QImage MarkerImageList::at(int i, QImage::Format format, QImage *reuse) const
{
    const Entry &e = entries.at(i);
    if (e.png.isEmpty())
        return e.image.format() == format ? e.image : e.image.convertToFormat(format);
    QImage image = MarkerPng::decode(e.png, format, reuse);
    if (image.isNull())   // not ours after all: the general reader
        image = QImage::fromData(e.png, "PNG").convertToFormat(format);
    return image;
}

bool MarkerImageList::isGreyscale(int i) const
{
    const Entry &e = entries.at(i);
    if (!e.png.isEmpty())
        return MarkerPng::isGreyscale(e.png);
    return e.image.format() == QImage::Format_Grayscale8;
}

qint64 MarkerImageList::storedBytes() const
{
    qint64 bytes = 0;
    for (const Entry &e : entries)
        bytes += e.png.isEmpty() ? e.image.sizeInBytes() : e.png.size();
    return bytes;
}
