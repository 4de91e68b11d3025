// SPDX-License-Identifier: Apache-2.0
#ifndef REPEATEDVALUES_H
#define REPEATEDVALUES_H

#include <QString>
#include <QVector>

#include <map>
#include <utility>
#include <vector>

// Values that occur more than once in a run, found without holding the
// values: each is kept as a 64-bit hash with its place, 16 bytes a value
// (a million values 16 MB). Places whose hashes meet are the candidates; the
// caller reads their values again (in any order, a file once more) and the
// repeats are told from mere collisions by the values themselves.
class RepeatedValues
{
public:
    struct Repeat
    {
        QString value;
        QVector<qint64> places;   // the first few, ascending, from 0
        qint64 count = 0;         // every place it occurs at
    };
    static constexpr int placesKept = 4;

    void reserve(qint64 count);
    void add(qint64 place, const QString &value);

    // The places whose hash another place shares, ascending. Call once all
    // values are added.
    QVector<qint64> candidates();
    // The value of a candidate place, read again.
    void confirm(qint64 place, const QString &value);
    // The repeats confirmed, ordered by where they first occur, at most
    // `limit`; `repeatedValues` (optional) counts every value that repeats.
    QVector<Repeat> repeats(int limit, qint64 *repeatedValues = nullptr) const;

    static quint64 hash(const QString &value);

private:
    std::vector<std::pair<quint64, qint64>> seen;
    bool sorted = false;
    // Per hash, the distinct values met there (one, but for a collision).
    std::map<quint64, std::vector<Repeat>> confirmed;
};

#endif // REPEATEDVALUES_H
