// SPDX-License-Identifier: Apache-2.0
#ifndef CODEPARAMJSON_H
#define CODEPARAMJSON_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/style/codeparam.h"

// The style record as JSON, each field under its own name ("moduleSize",
// "printAxis", ...): numbers for the numeric fields, true / false for the
// switches, names for the kind ("ground", "rack"), the symbol size ("14x14")
// and the ground ("white", "black"), whose numbers are read too. Used by the style files of the command-line tool and by the
// window when it writes the command equivalent to its state.
namespace CodeParamJson {

// Every field name, in the record's order.
QStringList fieldNames();

// An object of all fields, indented, ending in a line end.
QByteArray toJson(const CodeParam &param);
// The same object on one line, no spaces and no line end:
// {"codeType":0,"encodeFormat":2,...,"printAxis":true}, the fields in the
// record's order. A set's id is made from it, so it never changes.
QByteArray toCompactJson(const CodeParam &param);

// Fields read from `json` over `base`; fields it leaves out keep their value.
// False with an English reason naming the field for anything else: not an
// object, an unknown field, a wrong type, a number out of range.
bool fromJson(const QByteArray &json, CodeParam &param, QString *error);

// One field set from text ("23", "true", "0", "14x14", "rack"); false with
// an English reason.
bool setField(CodeParam &param, const QString &name, const QString &text, QString *error);

// The range of every size field (mm; px for the caption), the parameter
// dialog's spin boxes.
inline constexpr qint32 minimumSize = 1;
inline constexpr qint32 maximumSize = 1000;

// Values the window cannot make: a symbol size the list does not offer, a
// kind or ground other than 0 and 1, a size field outside minimumSize ..
// maximumSize. False with an English reason naming the field.
bool check(const CodeParam &param, QString *error);

// The field's value as text, as setField takes it (a name where it has one).
QString fieldText(const CodeParam &param, const QString &name);

} // namespace CodeParamJson

#endif // CODEPARAMJSON_H
