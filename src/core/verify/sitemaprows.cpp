// SPDX-License-Identifier: Apache-2.0
#include "core/verify/sitemaprows.h"

#include "core/symbol/capacity.h"
#include "core/values/placement.h"
#include "core/output/setidentity.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <cmath>

namespace SiteMapRows {

namespace {

// StyleSide and ModuleMm came later: where the map has them, symbol_side_mm
// is the printed side and the style's setting is StyleSide; before, it was
// the setting.
enum Field { Value, SymbolSize, ModuleSize, Sheet, Cell, SetId, StyleSide, ModuleMm, FieldCount };

const char *const fieldNames[FieldCount] = {"value", "symbol_size", "symbol_side_mm", "sheet", "cell",
                                            "set_id", "style_symbol_side_mm", "module_mm"};
// What maps written before called a field; none but the symbol's side.
const char *const olderNames[FieldCount] = {nullptr, nullptr, "module_size", nullptr, nullptr,
                                            nullptr, nullptr, nullptr};

bool namesField(int i, const QString &name)
{
    const QString n = name.trimmed();
    return n.compare(QLatin1String(fieldNames[i]), Qt::CaseInsensitive) == 0
        || (olderNames[i] && n.compare(QLatin1String(olderNames[i]), Qt::CaseInsensitive) == 0);
}
// The map is only of use with these; the sheet and cell may be unknown.
constexpr int requiredFields = Sheet;

using Fields = QString[FieldCount];

bool positiveWhole(const QString &text, int *number)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !(v >= 1) || v > 1e9 || v != std::floor(v))
        return false;
    *number = int(v);
    return true;
}

// One row's fields as a marker; `where` names the row.
bool toMarker(const Fields &f, const QString &where, ExpectedMarker *m, QString *reason)
{
    // A map with the style's side in its own column leaves the printed side
    // empty where the style prints no symbol.
    const bool styleSide = !f[StyleSide].trimmed().isEmpty();
    for (int i = 0; i < requiredFields; ++i) {
        if (f[i].trimmed().isEmpty() && !(i == ModuleSize && styleSide)) {
            *reason = QCoreApplication::translate("PrintCheck", "%1：缺少 %2")
                          .arg(where, QLatin1String(fieldNames[i]));
            return false;
        }
    }
    m->value = f[Value];
    m->encodeFormat = symbolSize(f[SymbolSize]);
    if (m->encodeFormat < 0) {
        *reason = QCoreApplication::translate("PrintCheck", "%1：“%2”不是 DataMatrix 码的尺寸")
                      .arg(where, f[SymbolSize]);
        return false;
    }
    const bool printed = styleSide;
    int *numbers[] = {&m->moduleSize, &m->sheet, &m->cell};
    for (int i = ModuleSize; i <= Cell; ++i) {
        int *to = numbers[i - ModuleSize];
        *to = 0;
        const int from = i == ModuleSize && printed ? int(StyleSide) : i;
        if (i >= requiredFields && f[i].trimmed().isEmpty())
            continue;
        if (!positiveWhole(f[from], to)) {
            *reason = QCoreApplication::translate("PrintCheck", "%1：%2 “%3”不是正整数")
                          .arg(where, QLatin1String(fieldNames[from]), f[from]);
            return false;
        }
    }
    m->printedModuleMm = 0;
    if (printed && !f[ModuleMm].trimmed().isEmpty()) {
        bool ok = false;
        const double mm = f[ModuleMm].trimmed().toDouble(&ok);
        if (!ok || !(mm > 0) || mm > 1e6) {
            *reason = QCoreApplication::translate("PrintCheck", "%1：%2 “%3”不是正数")
                          .arg(where, QLatin1String(fieldNames[ModuleMm]), f[ModuleMm]);
            return false;
        }
        m->printedModuleMm = mm;
    }
    return true;
}

// The row's set id into `ids` (once each); an empty field names none. A
// spreadsheet program may have read an id of digits as a number and dropped
// its leading zeros: they are put back.
bool addSetId(const Fields &f, const QString &where, QStringList *ids, QString *reason)
{
    QString id = f[SetId].trimmed().toLower();
    if (id.isEmpty())
        return true;
    const bool digits = std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c.isDigit(); });
    if (digits && id.size() < SetIdentity::length)
        id = id.rightJustified(SetIdentity::length, QLatin1Char('0'));
    if (!SetIdentity::isId(id)) {
        *reason = QCoreApplication::translate("PrintCheck", "%1：set_id “%2”不是套标识（8 位十六进制数）")
                      .arg(where, f[SetId]);
        return false;
    }
    if (!ids->contains(id))
        ids->append(id);
    return true;
}

// RFC 4180 records; a lone CR or LF also ends one.
class CsvRecords
{
public:
    explicit CsvRecords(const QString &text) : text(text) {}

    // False at the end of the text, and on a quote that is not closed
    // (then `broken`).
    bool next(QStringList *fields)
    {
        fields->clear();
        if (pos >= text.size())
            return false;
        startLine = line;
        for (;;) {
            QString field;
            if (pos < text.size() && text.at(pos) == QLatin1Char('"')) {
                if (!quoted(&field))
                    return false;
            } else {
                const int start = pos;
                while (pos < text.size() && !endsField(text.at(pos)))
                    ++pos;
                field = text.mid(start, pos - start);
            }
            fields->append(field);
            if (pos >= text.size())
                return true;
            const QChar c = text.at(pos++);
            if (c == QLatin1Char(','))
                continue;
            if (c == QLatin1Char('\r') && pos < text.size() && text.at(pos) == QLatin1Char('\n'))
                ++pos;
            ++line;
            return true;
        }
    }

    int recordLine() const { return startLine; }
    bool broken = false;

private:
    static bool endsField(QChar c)
    {
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }

    bool quoted(QString *field)
    {
        for (++pos;; ++pos) {
            if (pos >= text.size()) {
                broken = true;
                return false;
            }
            const QChar c = text.at(pos);
            if (c == QLatin1Char('"')) {
                if (pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('"')) {
                    field->append(c);
                    ++pos;
                    continue;
                }
                ++pos;
                break;
            }
            if (c == QLatin1Char('\n'))
                ++line;
            field->append(c);
        }
        // A closing quote ends the field.
        broken = pos < text.size() && !endsField(text.at(pos));
        return !broken;
    }

    const QString &text;
    int pos = 0;
    int line = 1;
    int startLine = 1;
};

bool readCsv(const QByteArray &file, QVector<ExpectedMarker> *markers, QStringList *ids, QString *reason)
{
    QString text =
        QTextCodec::codecForUtfText(file, QTextCodec::codecForName("UTF-8"))->toUnicode(file);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    CsvRecords records(text);
    QStringList header;
    if (!records.next(&header)) {
        *reason = QCoreApplication::translate("PrintCheck", "文件是空的");
        return false;
    }
    int column[FieldCount];
    for (int i = 0; i < FieldCount; ++i) {
        column[i] = -1;
        for (int c = 0; c < header.size() && column[i] < 0; ++c) {
            if (namesField(i, header.at(c)))
                column[i] = c;
        }
        if (column[i] < 0 && i < requiredFields) {
            *reason = QCoreApplication::translate("PrintCheck", "表头没有 %1 列")
                          .arg(QLatin1String(fieldNames[i]));
            return false;
        }
    }
    QStringList row;
    while (records.next(&row)) {
        if (row.size() == 1 && row.first().isEmpty())
            continue;   // a blank line
        const QString where =
            QCoreApplication::translate("PrintCheck", "第 %1 行").arg(records.recordLine());
        if (row.size() != header.size()) {
            *reason = QCoreApplication::translate("PrintCheck", "%1：有 %2 个字段，表头有 %3 个")
                          .arg(where)
                          .arg(row.size())
                          .arg(header.size());
            return false;
        }
        Fields f;
        for (int i = 0; i < FieldCount; ++i)
            f[i] = column[i] < 0 ? QString() : row.at(column[i]);
        ExpectedMarker m;
        if (!toMarker(f, where, &m, reason) || !addSetId(f, where, ids, reason))
            return false;
        markers->append(m);
    }
    if (records.broken) {
        *reason = QCoreApplication::translate("PrintCheck", "第 %1 行：引号没有闭合")
                      .arg(records.recordLine());
        return false;
    }
    return true;
}

QString jsonText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d))
                                                        : QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();   // null or absent
}

bool readJson(const QByteArray &file, QVector<ExpectedMarker> *markers, QStringList *ids, QString *reason)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file, &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = QCoreApplication::translate("PrintCheck", "不是有效的 JSON（第 %1 字节：%2）")
                      .arg(error.offset + 1)
                      .arg(error.errorString());
        return false;
    }
    // Version 2 and later: an object with its rows under "markers"; before,
    // the bare array of rows.
    QJsonArray rows;
    if (doc.isObject()) {
        const QJsonObject map = doc.object();
        if (map.value(QLatin1String("format")).toString() != QLatin1String("qira-dmcode site map")
            || !map.value(QLatin1String("markers")).isArray()) {
            *reason = QCoreApplication::translate("PrintCheck",
                                                  "JSON 对象不是 qira-dmcode 场地图（缺少 format 或 markers 数组）");
            return false;
        }
        rows = map.value(QLatin1String("markers")).toArray();
    } else if (doc.isArray()) {
        rows = doc.array();
    } else {
        *reason = QCoreApplication::translate("PrintCheck", "JSON 文件不是对象的数组");
        return false;
    }
    markers->reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QString where = QCoreApplication::translate("PrintCheck", "第 %1 项").arg(r + 1);
        if (!rows.at(r).isObject()) {
            *reason = QCoreApplication::translate("PrintCheck", "%1：不是对象").arg(where);
            return false;
        }
        const QJsonObject o = rows.at(r).toObject();
        Fields f;
        for (int i = 0; i < FieldCount; ++i) {
            const QString name = QLatin1String(fieldNames[i]);
            f[i] = jsonText(!o.contains(name) && olderNames[i] ? o.value(QLatin1String(olderNames[i]))
                                                               : o.value(name));
        }
        ExpectedMarker m;
        if (!toMarker(f, where, &m, reason) || !addSetId(f, where, ids, reason))
            return false;
        markers->append(m);
    }
    return true;
}

} // namespace

bool read(const QByteArray &file, QVector<ExpectedMarker> *markers, QString *reason, QStringList *setIds)
{
    QVector<ExpectedMarker> read;
    QStringList ids;
    int start = file.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < file.size() && QChar(file.at(start)).isSpace())
        ++start;
    const bool json = start < file.size() && (file.at(start) == '[' || file.at(start) == '{');
    if (!(json ? readJson(file.mid(start), &read, &ids, reason) : readCsv(file, &read, &ids, reason)))
        return false;
    if (read.isEmpty()) {
        *reason = QCoreApplication::translate("PrintCheck", "文件中没有码");
        return false;
    }
    *markers = read;
    if (setIds)
        *setIds = ids;
    return true;
}

int symbolSize(const QString &text)
{
    return Placement::symbolSizeNumber(text);
}

} // namespace SiteMapRows
