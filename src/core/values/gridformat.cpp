// SPDX-License-Identifier: Apache-2.0
#include "core/values/gridformat.h"

#include <QRegularExpression>

namespace {

// Canonical decimal: no leading zeros, no plus sign; fits 64 bits.
std::optional<qint64> canonicalNumber(const QString &digits)
{
    if (digits.size() > 1 && digits.at(0) == QLatin1Char('0'))
        return std::nullopt;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<CodePoint> gridFormatPoint(const QString &value)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A(-?)([0-9]+)([A-Za-z])([A-Za-z])(-?)([0-9]+)\\z"));
    const QRegularExpressionMatch m = pattern.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<qint64> x = canonicalNumber(m.captured(2));
    const std::optional<qint64> y = canonicalNumber(m.captured(6));
    if (!x || !y)
        return std::nullopt;
    const bool xMinus = !m.captured(1).isEmpty();
    const bool yMinus = !m.captured(5).isEmpty();
    const QString m1 = QStringLiteral("M");
    if (xMinus || yMinus) {
        // Plain format: QString::number writes no "-0", and a first letter
        // M does not exist there.
        if ((xMinus && *x == 0) || (yMinus && *y == 0) || m.captured(3) == m1)
            return std::nullopt;
        return CodePoint{xMinus ? -*x : *x, yMinus ? -*y : *y};
    }
    // Signed-letter format: magnitudes; "M0" is never written either.
    const bool xNegative = m.captured(3) == m1;
    const bool yNegative = m.captured(4) == m1;
    if ((xNegative && *x == 0) || (yNegative && *y == 0))
        return std::nullopt;
    return CodePoint{xNegative ? -*x : *x, yNegative ? -*y : *y};
}
