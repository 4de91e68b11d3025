// SPDX-License-Identifier: Apache-2.0
#include "core/style/codeparamjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace CodeParamJson {

namespace {

// One field: its name and where it lives in the record.
struct Field
{
    const char *name;
    qint32 CodeParam::*number;
    bool CodeParam::*flag;
};

const Field fields[] = {
    {"codeType", &CodeParam::codeType, nullptr},
    {"encodeFormat", &CodeParam::encodeFormat, nullptr},
    {"bigCircleDia", &CodeParam::bigCircleDia, nullptr},
    {"textFontSize", &CodeParam::textFontSize, nullptr},
    {"useSmallCircle", nullptr, &CodeParam::useSmallCircle},
    {"smallCircleDia", &CodeParam::smallCircleDia, nullptr},
    {"smallCircleLocation", &CodeParam::smallCircleLocation, nullptr},
    {"useInnerCircle", nullptr, &CodeParam::useInnerCircle},
    {"innerCircleDia", &CodeParam::innerCircleDia, nullptr},
    {"moduleSize", &CodeParam::moduleSize, nullptr},
    {"backgroundColor", &CodeParam::backgroundColor, nullptr},
    {"assistLineLength", &CodeParam::assistLineLength, nullptr},
    {"printAxis", nullptr, &CodeParam::printAxis},
};

const Field *find(const QString &name)
{
    for (const Field &f : fields) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The fields written as names: the kind, the symbol size and the ground.
struct Name
{
    qint32 value;
    QString text;
};

QVector<Name> namesOf(const Field &f)
{
    const QByteArray field(f.name);
    if (field == "codeType")
        return {{0, QStringLiteral("ground")}, {1, QStringLiteral("rack")}};
    if (field == "backgroundColor")
        return {{0, QStringLiteral("white")}, {1, QStringLiteral("black")}};
    if (field == "encodeFormat") {
        QVector<Name> sizes;
        for (const SymbolSizeEntry &entry : symbolSizeList())
            sizes.append({entry.sizeNumber, QString(entry.text).remove(QStringLiteral("DmtxSymbol"))});
        return sizes;
    }
    return {};
}

// The value's name, or its number where it has none.
QString textOf(const Field &f, qint32 value)
{
    for (const Name &n : namesOf(f))
        if (n.value == value)
            return n.text;
    return QString::number(value);
}

// A name or a whole number; false with the reason.
bool readNumber(const Field &f, const QString &text, qint32 *value, QString *error)
{
    const QVector<Name> names = namesOf(f);
    for (const Name &n : names) {
        if (text.compare(n.text, Qt::CaseInsensitive) == 0) {
            *value = n.value;
            return true;
        }
    }
    bool ok = false;
    const qint32 number = text.toInt(&ok);
    if (ok) {
        *value = number;
        return true;
    }
    if (names.isEmpty())
        return fail(error, QStringLiteral("style field \"%1\" takes a whole number, not \"%2\"")
                               .arg(QLatin1String(f.name), text));
    QStringList known;
    for (const Name &n : names)
        known << n.text;
    return fail(error, QStringLiteral("style field \"%1\" takes %2 (or its number), not \"%3\"")
                           .arg(QLatin1String(f.name), known.join(QStringLiteral(", ")), text));
}

QString unknownField(const QString &name)
{
    return QStringLiteral("unknown style field \"%1\" (fields: %2)")
        .arg(name, fieldNames().join(QStringLiteral(", ")));
}

} // namespace

QStringList fieldNames()
{
    QStringList names;
    for (const Field &f : fields)
        names << QLatin1String(f.name);
    return names;
}

QByteArray toJson(const CodeParam &param)
{
    // Written by hand to keep the record's field order.
    QByteArray out("{\n");
    const int n = int(sizeof fields / sizeof fields[0]);
    for (int i = 0; i < n; ++i) {
        const Field &f = fields[i];
        out += "    \"" + QByteArray(f.name) + "\": ";
        if (f.flag)
            out += param.*f.flag ? "true" : "false";
        else if (namesOf(f).isEmpty())
            out += QByteArray::number(param.*f.number);
        else
            out += QJsonDocument(QJsonArray{textOf(f, param.*f.number)}).toJson(QJsonDocument::Compact)
                       .mid(1).chopped(1);   // the value as a JSON string
        out += i + 1 < n ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

QByteArray toCompactJson(const CodeParam &param)
{
    QByteArray out("{");
    for (const Field &f : fields) {
        if (out.size() > 1)
            out += ',';
        out += '"' + QByteArray(f.name) + "\":";
        out += f.flag ? QByteArray(param.*f.flag ? "true" : "false")
                      : QByteArray::number(param.*f.number);
    }
    return out + '}';
}

bool fromJson(const QByteArray &json, CodeParam &param, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("not valid JSON at offset %1: %2")
                               .arg(parseError.offset)
                               .arg(parseError.errorString()));
    if (!doc.isObject())
        return fail(error, QStringLiteral("a style file holds one JSON object"));
    CodeParam read = param;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field *f = find(it.key());
        if (!f)
            return fail(error, unknownField(it.key()));
        const QJsonValue v = it.value();
        if (f->flag) {
            if (!v.isBool())
                return fail(error, QStringLiteral("style field \"%1\" must be true or false")
                                       .arg(it.key()));
            read.*f->flag = v.toBool();
            continue;
        }
        if (v.isString() && !namesOf(*f).isEmpty()) {
            qint32 named = 0;
            if (!readNumber(*f, v.toString(), &named, error))
                return false;
            read.*f->number = named;
            continue;
        }
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            return fail(error, QStringLiteral("style field \"%1\" must be a whole number")
                                   .arg(it.key()));
        read.*f->number = qint32(d);
    }
    param = read;
    return true;
}

bool setField(CodeParam &param, const QString &name, const QString &text, QString *error)
{
    const Field *f = find(name);
    if (!f)
        return fail(error, unknownField(name));
    if (f->flag) {
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            param.*f->flag = true;
        else if (text == QLatin1String("false") || text == QLatin1String("0"))
            param.*f->flag = false;
        else
            return fail(error, QStringLiteral("style field \"%1\" takes true or false, not \"%2\"")
                                   .arg(name, text));
        return true;
    }
    qint32 value = 0;
    if (!readNumber(*f, text, &value, error))
        return false;
    param.*f->number = value;
    return true;
}

bool check(const CodeParam &param, QString *error)
{
    bool listed = false;
    for (const SymbolSizeEntry &entry : symbolSizeList())
        listed = listed || entry.sizeNumber == param.encodeFormat;
    if (!listed)
        return fail(error, QStringLiteral("style field \"encodeFormat\" must be one of the "
                                          "symbol size numbers 0-26, 28, 29, not %1")
                               .arg(param.encodeFormat));
    const auto oneOf01 = [&](const char *name, qint32 v) {
        return v == 0 || v == 1 ? true
                                : fail(error, QStringLiteral("style field \"%1\" must be 0 or 1, not %2")
                                                  .arg(QLatin1String(name))
                                                  .arg(v));
    };
    // The parameter dialog's spin box ranges, so a style the tool takes is
    // one the window could hold.
    const auto within = [&](const char *name, qint32 v) {
        return v >= minimumSize && v <= maximumSize
            ? true
            : fail(error, QStringLiteral("style field \"%1\" must be from %2 to %3, not %4")
                              .arg(QLatin1String(name))
                              .arg(minimumSize)
                              .arg(maximumSize)
                              .arg(v));
    };
    return oneOf01("codeType", param.codeType) && oneOf01("backgroundColor", param.backgroundColor)
        && within("bigCircleDia", param.bigCircleDia)
        && within("textFontSize", param.textFontSize)
        && within("smallCircleDia", param.smallCircleDia)
        && within("smallCircleLocation", param.smallCircleLocation)
        && within("innerCircleDia", param.innerCircleDia)
        && within("moduleSize", param.moduleSize)
        && within("assistLineLength", param.assistLineLength);
}

QString fieldText(const CodeParam &param, const QString &name)
{
    const Field *f = find(name);
    if (!f)
        return QString();
    return f->flag ? QString::fromLatin1(param.*f->flag ? "true" : "false")
                   : textOf(*f, param.*f->number);
}

} // namespace CodeParamJson
