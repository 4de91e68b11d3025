// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERSET_H
#define MARKERSET_H

#include <QObject>
#include <QStringList>

#include "core/render/markerimagelist.h"
#include "core/values/placement.h"

// The code image set: for every marker its packed image (with the style it
// was drawn in), its name and its placement, always one of each and in set
// order. The window appends to it and clears it; the preview count, the
// site view, the save and the print check observe or read it. Reading is
// safe from several threads; appending and clearing happen on the thread
// that owns it, and a snapshot is what a worker takes along.
class MarkerSet : public QObject
{
    Q_OBJECT

public:
    // The set as it was at one moment: cheap to copy (implicitly shared).
    struct Snapshot
    {
        MarkerImageList images;
        QStringList names;
        MarkerPlacements placements;
    };

    explicit MarkerSet(QObject *parent = nullptr);

    int size() const { return imageList.size(); }
    bool isEmpty() const { return imageList.isEmpty(); }

    const MarkerImageList &images() const { return imageList; }
    const QStringList &names() const { return nameList; }
    const MarkerPlacements &placements() const { return placementList; }
    Snapshot snapshot() const { return {imageList, nameList, placementList}; }

    // One marker, all of it or nothing: false, with the set as it was, when
    // memory ran out.
    bool append(const MarkerImageList::Entry &marker, const QString &name,
                const MarkerPlacement &placement = MarkerPlacement());
    // The same for an image packed here (a record of no value when none is given).
    bool append(const QImage &image, const QString &name, const MarkerPlacement &placement = MarkerPlacement());
    void clear();

signals:
    void appended(int first, int count);
    void cleared();

private:
    MarkerImageList imageList;
    QStringList nameList;
    MarkerPlacements placementList;
};

#endif // MARKERSET_H
