// SPDX-License-Identifier: Apache-2.0
#ifndef EXPECTEDSET_H
#define EXPECTEDSET_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/style/codeparam.h"
#include "core/verify/expectedmarker.h"
#include "core/values/placement.h"

// The set a print is checked against, in set order.
class ExpectedSet
{
public:
    ExpectedSet() = default;
    explicit ExpectedSet(QVector<ExpectedMarker> markers);

    // A site map as the save writes it: CSV (header row, `value`,
    // `symbol_size`, `symbol_side_mm` (`module_size` in older maps), `sheet`, `cell`
    // columns, `set_id` where it has one; where `style_symbol_side_mm` is
    // given it is the style's side, `symbol_side_mm` the printed one and
    // `module_mm` the printed module) or JSON (the version 2 object's
    // "markers", or the bare array of such objects written before).
    // False with a translated reason otherwise.
    static bool fromMapFile(const QString &path, ExpectedSet *set, QString *error);
    // One value per line (blank lines skipped, UTF-8, CR LF or LF; read as
    // the CSV mode reads its file), each with `style`'s symbol; the sheet and
    // cell each would have on the sheets.
    static bool fromValueFile(const QString &path, const CodeParam &style, ExpectedSet *set,
                              QString *error);
    // The window's set: its placements and style, cells as the sheets place them.
    static ExpectedSet fromPlacements(const MarkerPlacements &placements, const CodeParam &style);

    const QVector<ExpectedMarker> &markers() const { return list; }
    int size() const { return list.size(); }
    bool isEmpty() const { return list.isEmpty(); }
    // The first marker with this value; -1 when none.
    int indexOf(const QString &value) const;

    // The ids of the set (SetIdentity) its sheets were printed with: one for
    // a map of one save, several for maps of slices joined. Empty: unknown
    // (an older map, a list of values), and no sheet is held to one.
    const QStringList &setIds() const { return ids; }
    void setSetIds(const QStringList &setIds) { ids = setIds; }

private:
    QVector<ExpectedMarker> list;
    QHash<QString, int> byValue;
    QStringList ids;
};

#endif // EXPECTEDSET_H
