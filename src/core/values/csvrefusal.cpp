// SPDX-License-Identifier: Apache-2.0
#include "core/values/csvrefusal.h"

// Turns the outcome of a CSV scan into the sentence shown to the operator, and tells files that
// could not be read from files refused for their content. Line numbers and the length limit are
// written in the given locale.
QString CsvRefusal::reason(const CsvCodeReader::Result &result, const QLocale &locale)
{
    switch (result.status) {
    case CsvCodeReader::Status::Read:
    case CsvCodeReader::Status::Cancelled:
        return QString();
    // Both failures give one sentence; result.systemError is not part of it.
    case CsvCodeReader::Status::CannotOpen:
    case CsvCodeReader::Status::ReadFailed:
        return tr("打开csv文件失败!");
    case CsvCodeReader::Status::ControlCharacter:
        return tr("CSV 文件第 %1 行含有控制字符（不可见字符），未生成任何二维码。")
            .arg(locale.toString(result.line));
    case CsvCodeReader::Status::LineTooLong:
        return tr("CSV 文件第 %1 行超过 %2 个字符，任何二维码都放不下，未生成任何二维码。")
            .arg(locale.toString(result.line), locale.toString(CsvCodeReader::maxValueLength));
    }
    return QString();
}

bool CsvRefusal::couldNotRead(const CsvCodeReader::Result &result)
{
    return result.status == CsvCodeReader::Status::CannotOpen || result.status == CsvCodeReader::Status::ReadFailed;
}
