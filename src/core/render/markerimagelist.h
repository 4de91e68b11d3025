// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERIMAGELIST_H
#define MARKERIMAGELIST_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QVector>

#include <memory>

#include "core/style/codeparam.h"

// The code image set. A full marker is 1.8 MB of grey, so ten thousand of
// them would not fit a desktop's memory; each image is kept as the PNG bytes
// MarkerPng writes (about 25 KB for a marker) and decoded again on reading,
// giving back exactly the same pixels: Grayscale8 for grey images (markers
// are), RGB888 otherwise. Reading is safe from several threads at once;
// appending and clearing are not, and copies are cheap snapshots.
class MarkerImageList
{
public:
    // One entry: the marker's PNG bytes (empty for a null image).
    struct Entry
    {
        QByteArray png;
        bool readBack = false;   // decoded from its finished image before it was kept
        // The style it was drawn in, shared by a run's markers: a printer
        // label is drawn again from it. Null for an image appended as such.
        std::shared_ptr<const CodeParam> style;
    };

    // Packs an image the way append() does; callable from any thread, so
    // batches pack on their workers and append the result.
    static Entry pack(const QImage &image);

    MarkerImageList() = default;

    int size() const { return entries.size(); }
    int count() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }

    QImage at(int i) const;
    QImage operator[](int i) const { return at(i); }
    QImage first() const { return at(0); }
    QImage last() const { return at(size() - 1); }

    // The image in another format with the same pixels, decoded straight into
    // it (the PDF writer wants RGB32, SVG a greyscale image when it is grey);
    // `reuse` as for MarkerPng::decode.
    QImage at(int i, QImage::Format format, QImage *reuse = nullptr) const;
    // The stored PNG bytes; empty for a null image.
    QByteArray pngData(int i) const { return entries.at(i).png; }
    bool isGreyscale(int i) const;
    const Entry &entry(int i) const { return entries.at(i); }
    bool wasReadBack(int i) const { return entries.at(i).readBack; }

    void append(const QImage &image) { entries.append(pack(image)); }
    void append(const Entry &entry) { entries.append(entry); }
    MarkerImageList &operator<<(const QImage &image)
    {
        append(image);
        return *this;
    }
    void clear() { entries.clear(); }
    void removeLast() { entries.removeLast(); }
    void reserve(int n) { entries.reserve(n); }

    // Bytes held for the images, for the run size limit and the benchmark.
    qint64 storedBytes() const;

private:
    QVector<Entry> entries;
};

#endif // MARKERIMAGELIST_H
