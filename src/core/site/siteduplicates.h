// SPDX-License-Identifier: Apache-2.0
#ifndef SITEDUPLICATES_H
#define SITEDUPLICATES_H

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include "core/values/placement.h"

// What PlacementChecks::findDuplicates finds in a whole set (a value that
// appears more than once, two markers meant for the same floor position),
// kept up to date as the set grows one marker at a time: a view that follows
// a run of 100,000 markers cannot check the whole set again for each batch.
class SiteDuplicates
{
public:
    enum Flag : quint8
    {
        RepeatedValue = 1,
        SharedPosition = 2,
    };

    // Takes the set's next marker (index size()). `changed` gets the set
    // indices whose flags changed: the new marker when it repeats something,
    // and the first of its group when that one only now has company.
    void add(const MarkerPlacement &placement, QVector<int> *changed = nullptr);
    void clear();

    int size() const { return flagOf.size(); }
    quint8 flags(int index) const { return flagOf.at(index); }
    // Markers with any flag.
    int flaggedCount() const { return flagged; }

private:
    void raise(int index, Flag flag, QVector<int> *changed, int tail);

    QHash<QString, int> firstWithValue;
    QHash<QPair<qint64, qint64>, int> firstAtPosition;
    QVector<quint8> flagOf;
    int flagged = 0;
};

#endif // SITEDUPLICATES_H
