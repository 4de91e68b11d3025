// SPDX-License-Identifier: Apache-2.0
#include "core/render/markerimagelist.h"

#include "core/png/markerpng.h"

MarkerImageList::Entry MarkerImageList::pack(const QImage &image)
{
    // Markers come as Grayscale8; anything else is kept by its opaque pixels.
    Entry entry;
    if (!image.isNull())
        entry.png = MarkerPng::encode(image);
    return entry;
}

QImage MarkerImageList::at(int i) const
{
    return at(i, isGreyscale(i) ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
}

QImage MarkerImageList::at(int i, QImage::Format format, QImage *reuse) const
{
    const Entry &e = entries.at(i);
    if (e.png.isEmpty())
        return QImage();
    QImage image = MarkerPng::decode(e.png, format, reuse);
    if (image.isNull())   // not ours after all: the general reader
        image = QImage::fromData(e.png, "PNG").convertToFormat(format);
    return image;
}

bool MarkerImageList::isGreyscale(int i) const
{
    return MarkerPng::isGreyscale(entries.at(i).png);
}

qint64 MarkerImageList::storedBytes() const
{
    qint64 bytes = 0;
    for (const Entry &e : entries)
        bytes += e.png.size();
    return bytes;
}
