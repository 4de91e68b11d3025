// SPDX-License-Identifier: Apache-2.0
#include "core/set/markerset.h"

#include <new>

MarkerSet::MarkerSet(QObject *parent) : QObject(parent) {}

bool MarkerSet::append(const MarkerImageList::Entry &marker, const QString &name, const MarkerPlacement &placement)
{
    // Each part grows in turn; one that fails takes the others back.
    try {
        imageList.append(marker);
        try {
            nameList.append(name);
            try {
                placementList.append(placement);
            } catch (const std::bad_alloc &) {
                // The image is still in its list here; the rethrow lets the outer handler remove
                // it.
                nameList.removeLast();
                throw;
            }
        } catch (const std::bad_alloc &) {
            imageList.removeLast();
            throw;
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Sent once all three lists have grown, so a slot such as SetRepeats::follow can read the new
    // placement; the size already counts the marker, hence the minus one.
    emit appended(imageList.size() - 1, 1);
    return true;
}

bool MarkerSet::append(const QImage &image, const QString &name, const MarkerPlacement &placement)
{
    return append(MarkerImageList::pack(image), name, placement);
}

void MarkerSet::clear()
{
    imageList.clear();
    nameList.clear();
    placementList.clear();
    // Comes last, so slots find the set already empty.
    emit cleared();
}
