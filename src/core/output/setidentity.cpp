#include "setidentity.h"

#include "codeparamjson.h"

SetIdentity::SetIdentity() : hash(QCryptographicHash::Sha256) {}

void SetIdentity::add(const QString &value, const CodeParam &style)
{
    if (!lastStyle || *lastStyle != style) {
        hash.addData("style " + CodeParamJson::toCompactJson(style) + '\n');
        lastStyle = style;
    }
    hash.addData(value.toUtf8() + '\n');
    ++markers;
}

QString SetIdentity::id() const
{
    // result() finishes a copy of the state, so adding may go on.
    return QString::fromLatin1(hash.result().toHex().left(length));
}

QString SetIdentity::of(const QStringList &values, const CodeParam &style)
{
    SetIdentity identity;
    for (const QString &v : values)
        identity.add(v, style);
    return identity.id();
}

bool SetIdentity::isId(const QString &text)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}
