// SPDX-License-Identifier: Apache-2.0
#include "core/verify/expectedset.h"

#include "core/values/csvcodes.h"
#include "core/output/sheetpdf.h"
#include "core/verify/sitemaprows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <utility>

namespace {

QString fileError(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("PrintCheck", "无法读取 %1：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ExpectedSet::ExpectedSet(QVector<ExpectedMarker> markers) : list(std::move(markers))
{
    byValue.reserve(list.size());
    // From the back, so that a repeated value keeps its first place.
    for (int i = list.size() - 1; i >= 0; --i)
        byValue.insert(list.at(i).value, i);
}

int ExpectedSet::indexOf(const QString &value) const
{
    return byValue.value(value, -1);
}

bool ExpectedSet::fromMapFile(const QString &path, ExpectedSet *set, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileError(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = fileError(path, file.errorString());
        return false;
    }
    QVector<ExpectedMarker> markers;
    QStringList ids;
    QString reason;
    if (!SiteMapRows::read(bytes, &markers, &reason, &ids)) {
        *error = fileError(path, reason);
        return false;
    }
    *set = ExpectedSet(std::move(markers));
    set->setSetIds(ids);
    return true;
}

bool ExpectedSet::fromValueFile(const QString &path, const CodeParam &style, ExpectedSet *set,
                                QString *error)
{
    QVector<ExpectedMarker> markers;
    // Read as the CSV mode reads its file, so that the file a set was made
    // from gives its values; the blank lines made no marker.
    const CsvCodeReader::Result read = CsvCodeReader::forEach(path, [&](const QString &value) {
        if (value.isEmpty())
            return true;
        const SheetPdf::Cell cell = SheetPdf::cellOf(markers.size());
        markers.append({value, style.encodeFormat, style.moduleSize, cell.sheet, cell.cell});
        return true;
    });
    const QString line = QLocale().toString(read.line);
    QString reason;
    switch (read.status) {
    case CsvCodeReader::Status::Read:
    case CsvCodeReader::Status::Cancelled:
        break;
    case CsvCodeReader::Status::CannotOpen:
        reason = QCoreApplication::translate("PrintCheck", "文件无法打开");
        break;
    case CsvCodeReader::Status::ReadFailed:
        reason = QCoreApplication::translate("PrintCheck", "文件无法读完");
        break;
    case CsvCodeReader::Status::ControlCharacter:
        reason = QCoreApplication::translate("PrintCheck", "第 %1 行含有控制字符").arg(line);
        break;
    case CsvCodeReader::Status::LineTooLong:
        reason = QCoreApplication::translate("PrintCheck", "第 %1 行太长，不可能是码值").arg(line);
        break;
    }
    if (reason.isEmpty() && markers.isEmpty())
        reason = QCoreApplication::translate("PrintCheck", "文件中没有码");
    if (!reason.isEmpty()) {
        *error = fileError(path, reason);
        return false;
    }
    *set = ExpectedSet(std::move(markers));
    return true;
}

ExpectedSet ExpectedSet::fromPlacements(const MarkerPlacements &placements, const CodeParam &style)
{
    QVector<ExpectedMarker> markers;
    markers.reserve(placements.size());
    for (int i = 0; i < placements.size(); ++i) {
        const MarkerPlacement &p = placements.at(i);
        ExpectedMarker m;
        m.value = p.value;
        const int size = p.symbolSize.isEmpty() ? -1 : SiteMapRows::symbolSize(p.symbolSize);
        m.encodeFormat = size >= 0 ? size : style.encodeFormat;
        m.moduleSize = p.moduleSizeMm ? *p.moduleSizeMm : style.moduleSize;
        const SheetPdf::Cell cell = SheetPdf::cellOf(i);
        m.sheet = p.sheet ? *p.sheet : cell.sheet;
        m.cell = p.cell ? *p.cell : cell.cell;
        markers.append(m);
    }
    return ExpectedSet(std::move(markers));
}
