// SPDX-License-Identifier: Apache-2.0
#ifndef SETIDENTITY_H
#define SETIDENTITY_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/style/codeparam.h"

// A set's short id, printed on its sheets and written into its map and the
// PDFs' document information, so that a printed sheet can be told to belong
// to the map a robot loads (or not).
//
// The id is the first 8 hex digits, lowercase, of the SHA-256 of this text
// (UTF-8), built marker by marker in set order:
//
//   before the first marker, and before every marker whose style differs
//   from the one before it:   "style " + CodeParamJson::toCompactJson(style) + "\n"
//   for every marker:         its value + "\n"
//
// So the values, their order and the style they are drawn in all make the
// id; file names, stamps, printers and pages do not. The id of no marker at
// all is that of the empty text, "e3b0c442". Streamed: nothing but the hash
// state and the last style is held, whatever the count.
class SetIdentity
{
public:
    // Characters of an id.
    static constexpr int length = 8;

    SetIdentity();

    // The next marker of the set.
    void add(const QString &value, const CodeParam &style);

    // The id of the markers added so far.
    QString id() const;
    qint64 count() const { return markers; }

    // The id of `values` all drawn in `style`.
    static QString of(const QStringList &values, const CodeParam &style);
    // Whether `text` has the form of an id: 8 lowercase hex digits.
    static bool isId(const QString &text);

private:
    // Text waiting to be hashed: a few KB at a time hash faster than a
    // line at a time.
    void flush() const;

    mutable QCryptographicHash hash;
    mutable QByteArray pending;
    std::optional<CodeParam> lastStyle;
    qint64 markers = 0;
};

#endif // SETIDENTITY_H
