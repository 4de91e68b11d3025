// SPDX-License-Identifier: Apache-2.0
#ifndef SETREPEATS_H
#define SETREPEATS_H

#include <QObject>
#include <QString>
#include <QVector>

#include "core/site/siteduplicates.h"

class MarkerSet;

// Which markers of a set repeat an earlier one: the same value, or the same
// floor position. Follows the set as it grows, so a generation can say at
// once what it repeated instead of leaving it to the site view or the save.
class SetRepeats : public QObject
{
    Q_OBJECT

public:
    struct Repeat
    {
        int index = -1;   // in the set
        QString value;
        bool sameValue = false;
        bool samePosition = false;
    };

    explicit SetRepeats(const MarkerSet &set, QObject *parent = nullptr);

    // Markers that repeat one before them.
    int count() const { return total; }

    // From here on, repeats are also counted for the generation that starts.
    void startGeneration();
    int generationCount() const { return sinceStart; }
    // The generation's first repeats, in set order.
    const QVector<Repeat> &generationFirst() const { return firstSinceStart; }
    static constexpr int listed = 5;

private:
    void follow(int first, int count);
    void reset();

    const MarkerSet &set;
    SiteDuplicates duplicates;
    int total = 0;
    int sinceStart = 0;
    QVector<Repeat> firstSinceStart;
};

#endif // SETREPEATS_H
