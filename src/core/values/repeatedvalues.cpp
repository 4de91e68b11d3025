// SPDX-License-Identifier: Apache-2.0
#include "core/values/repeatedvalues.h"

#include <algorithm>

// Finds repeats in two passes: add() records a hash and place for each value, candidates() sorts
// these and returns the places that share a hash, and confirm() compares the values read again, so
// that repeats() reports no mere collision. Hand each candidate place to confirm() once, because
// every call raises the count.
void RepeatedValues::reserve(qint64 count)
{
    seen.reserve(size_t(std::max<qint64>(0, count)));
}

void RepeatedValues::add(qint64 place, const QString &value)
{
    seen.emplace_back(hash(value), place);
    sorted = false;
}

quint64 RepeatedValues::hash(const QString &value)
{
    // FNV-1a over the UTF-16 units: among a million values a collision is a
    // one in ten million chance, and a collision costs only a second look.
    quint64 h = 14695981039346656037ULL;
    for (const QChar c : value) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

QVector<qint64> RepeatedValues::candidates()
{
    if (!sorted) {
        // Pairs order by hash, then place, which puts equal hashes side by side for the scan
        // below.
        std::sort(seen.begin(), seen.end());
        sorted = true;
    }
    QVector<qint64> out;
    for (size_t i = 0; i < seen.size();) {
        size_t j = i + 1;
        while (j < seen.size() && seen[j].first == seen[i].first)
            ++j;
        if (j - i > 1) {
            for (size_t k = i; k < j; ++k)
                out.append(seen[k].second);
        }
        i = j;
    }
    // Hashes 7, 3, 7, 3 at places 0 to 3 are gathered as 1, 3, 0, 2 and returned as 0, 1, 2, 3.
    std::sort(out.begin(), out.end());
    return out;
}

void RepeatedValues::confirm(qint64 place, const QString &value)
{
    std::vector<Repeat> &here = confirmed[hash(value)];
    auto it = std::find_if(here.begin(), here.end(), [&](const Repeat &r) { return r.value == value; });
    if (it == here.end()) {
        here.push_back({value, {}, 0});
        it = here.end() - 1;
    }
    ++it->count;
    // Kept ascending whatever order the places come in: the first few stay.
    QVector<qint64> &places = it->places;
    // With 0, 3, 5, 8 kept, place 2 goes in after 0 and 8 drops out; count still includes it.
    places.insert(std::lower_bound(places.begin(), places.end(), place), place);
    if (places.size() > placesKept)
        places.removeLast();
}

QVector<RepeatedValues::Repeat> RepeatedValues::repeats(int limit, qint64 *repeatedValues) const
{
    QVector<Repeat> all;
    for (const auto &group : confirmed)
        for (const Repeat &r : group.second)
            if (r.count > 1)
                all.append(r);
    std::sort(all.begin(), all.end(),
              [](const Repeat &a, const Repeat &b) { return a.places.first() < b.places.first(); });
    // Taken before the cut below, so `limit` does not lower it.
    if (repeatedValues)
        *repeatedValues = all.size();
    if (all.size() > limit)
        all.resize(std::max(0, limit));
    return all;
}
