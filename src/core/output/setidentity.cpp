// SPDX-License-Identifier: Apache-2.0
#include "core/output/setidentity.h"

#include "core/style/codeparamjson.h"

namespace {

constexpr int pendingBytes = 1 << 16;

} // namespace

SetIdentity::SetIdentity() : hash(QCryptographicHash::Sha256)
{
    pending.reserve(pendingBytes + 1024);
}

void SetIdentity::add(const QString &value, const CodeParam &style)
{
    if (!lastStyle || *lastStyle != style) {
        pending += "style " + CodeParamJson::toCompactJson(style) + '\n';
        lastStyle = style;
    }
    // Values are mostly ASCII: their UTF-8 is their characters, copied
    // without a string of their own.
    const int start = pending.size();
    pending.resize(start + value.size());
    char *out = pending.data() + start;
    bool ascii = true;
    for (int i = 0; i < value.size() && ascii; ++i) {
        const ushort c = value.at(i).unicode();
        ascii = c < 0x80;
        out[i] = char(c);
    }
    if (!ascii) {
        pending.resize(start);
        pending += value.toUtf8();
    }
    pending += '\n';
    ++markers;
    if (pending.size() >= pendingBytes)
        flush();
}

void SetIdentity::flush() const
{
    hash.addData(pending);
    pending.resize(0);
}

QString SetIdentity::id() const
{
    flush();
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
