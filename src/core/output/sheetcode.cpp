// SPDX-License-Identifier: Apache-2.0
#include "core/output/sheetcode.h"

#include "core/output/setidentity.h"

namespace SheetCode {

namespace {

constexpr char prefix[] = "QS";

} // namespace

QByteArray text(const QString &setId, int page)
{
    return prefix + setId.toLatin1() + '/' + QByteArray::number(page);
}

bool parse(const QByteArray &bytes, QString *setId, int *page)
{
    if (!bytes.startsWith(prefix))
        return false;
    const QByteArray rest = bytes.mid(int(sizeof prefix) - 1);
    const int slash = rest.indexOf('/');
    const QString id = QString::fromLatin1(rest.left(slash));
    const QByteArray number = rest.mid(slash + 1);
    if (slash < 0 || !SetIdentity::isId(id) || number.isEmpty() || number.size() > 10)
        return false;
    for (const char c : number)
        if (c < '0' || c > '9')
            return false;
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1)
        return false;
    *setId = id;
    *page = n;
    return true;
}

} // namespace SheetCode
