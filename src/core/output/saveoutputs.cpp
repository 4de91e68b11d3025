// SPDX-License-Identifier: Apache-2.0
#include "core/output/saveoutputs.h"

#include "core/output/fileclaims.h"
#include "core/output/markerfilesink.h"
#include "core/output/outputnames.h"
#include "core/output/pdfsinks.h"
#include "core/output/sitemapsink.h"
#include "core/output/zplsink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QFont>

#include <algorithm>

OutputName OutputName::stamped(const QString &dir, const char *pattern, const QString &stamp)
{
    return {dir, QByteArray(pattern), stamp};
}

OutputName OutputName::file(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // A suffix that cannot be written in Latin-1, or that holds a '%', stays
    // part of the stem.
    const bool plain = !suffix.isEmpty() && !suffix.contains(QLatin1Char('%'))
        && std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.unicode() < 0x80; });
    return {info.absolutePath(), plain ? "%1/%2." + suffix.toLatin1() : QByteArray("%1/%2"),
            plain ? info.completeBaseName() : info.fileName()};
}

SheetPdf::SheetInfo OutputRequest::sheetLabels()
{
    SheetPdf::SheetInfo info;
    info.scaleLabel = QCoreApplication::translate("Widget", "50 mm — 100 % 打印，请勿缩放");
    info.labelFont = QFont(QStringLiteral("黑体"));
    return info;
}

OutputRequest OutputRequest::window(const QString &dir, const QString &stamp, bool png, bool svg,
                                    bool pdf, bool sheets, bool map, bool lif)
{
    OutputRequest r;
    r.dir = dir;
    r.stamp = stamp;
    r.png = png;
    r.svg = svg;
    if (pdf)
        r.pdf = OutputName::stamped(dir, OutputNames::pdfPattern, stamp);
    if (sheets)
        r.sheets = OutputName::stamped(dir, OutputNames::sheetsPattern, stamp);
    if (map) {
        r.mapCsv = OutputName::stamped(dir, OutputNames::mapCsvPattern, stamp);
        r.mapJson = OutputName::stamped(dir, OutputNames::mapJsonPattern, stamp);
        r.plan = OutputName::stamped(dir, OutputNames::planPattern, stamp);
        r.overview = OutputName::stamped(dir, OutputNames::overviewPattern, stamp);
    }
    if (lif)
        r.lif = OutputName::stamped(dir, OutputNames::lifPattern, stamp);
    r.sheetInfo = sheetLabels();
    return r;
}

namespace {

// The JSON map's tail: each document by its key, and the CSV map, named
// from the map's directory; null for one not written.
SiteMapSink::Files writtenFiles(const std::vector<std::pair<const char *, const MarkerSink *>> &documents,
                                const std::vector<const MarkerSink *> &tables, const QString &dir)
{
    return [documents, tables, dir] {
        const auto name = [&dir](const MarkerSink *s) {
            const QStringList &paths = s->report().writtenPaths;
            return paths.isEmpty() ? QJsonValue(QJsonValue::Null)
                                   : QJsonValue(QDir(dir).relativeFilePath(paths.constLast()));
        };
        QJsonObject files;
        for (const auto &d : documents)
            files.insert(QLatin1String(d.first), name(d.second));
        for (const MarkerSink *table : tables)
            files.insert(QStringLiteral("map_csv"), name(table));
        return files;
    };
}

// A picture's note names the first table written.
SiteMapSink::TableName writtenTable(const std::vector<const MarkerSink *> &tables)
{
    return [tables] {
        for (const MarkerSink *table : tables)
            if (!table->report().writtenPaths.isEmpty())
                return QFileInfo(table->report().writtenPaths.constLast()).fileName();
        return QString();
    };
}

} // namespace

SaveOutputs::SaveOutputs(const OutputRequest &request, QThreadPool *filePool)
    : when(OutputNames::stampTime(request.stamp)), setId(request.setId)
{
    addMarkerFiles(request, filePool);
    addMaps(request, addDocuments(request));
}

void SaveOutputs::addMarkerFiles(const OutputRequest &request, QThreadPool *filePool)
{
    if (request.png) {
        auto sink = std::make_unique<MarkerFileSink>(claimsFor(request.dir), MarkerFileSink::Kind::Png,
                                                     request.stamp, filePool);
        pngSink = sink.get();
        addSink(Stage::Files, std::move(sink));
    }
    if (request.svg) {
        auto sink = std::make_unique<MarkerFileSink>(claimsFor(request.dir), MarkerFileSink::Kind::Svg,
                                                     request.stamp, filePool, request.vector);
        svgSink = sink.get();
        addSink(Stage::Files, std::move(sink));
    }
}

SaveOutputs::Documents SaveOutputs::addDocuments(const OutputRequest &request)
{
    Documents documents;
    const OutputName &pdf = request.pdf;
    if (!pdf.isEmpty()) {
        MarkerPdf::DocumentInfo info;
        info.created = when;
        info.printer = request.printer;
        info.setId = request.setId;
        info.bleedMm = request.bleedMm;
        auto sink = std::make_unique<MarkerPdfSink>(claimsFor(pdf.dir), pdf.pattern, pdf.stem, info,
                                                    request.vector);
        documents.emplace_back("pdf", sink.get());
        addSink(Stage::Pdf, std::move(sink));
    }
    const OutputName &sheets = request.sheets;
    if (!sheets.isEmpty()) {
        SheetPdf::SheetInfo info = request.sheetInfo;
        info.created = when;
        info.printer = request.printer;
        info.setId = request.setId;
        auto sink = std::make_unique<SheetPdfSink>(claimsFor(sheets.dir), sheets.pattern, sheets.stem,
                                                   info, request.vector);
        documents.emplace_back("sheets", sink.get());
        addSink(Stage::Sheets, std::move(sink));
    }
    if (!request.zpl.isEmpty()) {
        auto sink = std::make_unique<ZplSink>(claimsFor(request.zpl.dir), request.zpl.pattern,
                                              request.zpl.stem);
        documents.emplace_back("zpl", sink.get());
        addSink(Stage::Labels, std::move(sink));
    }
    // The layout is finished before the maps, so the JSON map names its file.
    if (!request.lif.isEmpty()) {
        auto sink = std::make_unique<LifSink>(claimsFor(request.lif.dir), request.lif.pattern,
                                              request.lif.stem, request.setId, when,
                                              request.lifOptions);
        lifSink = sink.get();
        documents.emplace_back("lif", sink.get());
        addSink(Stage::Map, std::move(sink));
    }
    return documents;
}

void SaveOutputs::addMaps(const OutputRequest &request, const Documents &documents)
{
    const std::pair<const OutputName *, SiteMapSink::Kind> maps[] = {
        {&request.mapCsv, SiteMapSink::Kind::Csv},
        {&request.mapJson, SiteMapSink::Kind::Json},
        {&request.plan, SiteMapSink::Kind::Plan},
        {&request.overview, SiteMapSink::Kind::Overview}};
    // The tables are finished before the pictures, so a picture's note can
    // name the table as it was written.
    std::vector<const MarkerSink *> tables;
    for (const auto &m : maps) {
        if (m.first->isEmpty())
            continue;
        auto sink = std::make_unique<SiteMapSink>(claimsFor(m.first->dir), m.second,
                                                  m.first->pattern, m.first->stem);
        if (!request.zpl.isEmpty())
            sink->setLabels(request.label);
        if (m.second == SiteMapSink::Kind::Json) {
            SiteMapTable::JsonHeader header;
            header.setId = request.setId;
            header.style = request.style;
            header.printer = request.printer;
            if (!request.zpl.isEmpty())
                header.labels = request.label;
            sink->setJsonHeader(header);
            sink->setFiles(writtenFiles(documents, tables, m.first->dir));
        }
        if (m.second == SiteMapSink::Kind::Csv || m.second == SiteMapSink::Kind::Json)
            tables.push_back(sink.get());
        else
            sink->setTableName(writtenTable(tables));
        addSink(Stage::Map, std::move(sink));
    }
}

SaveOutputs::~SaveOutputs()
{
    // Sinks go before the claims whose staging areas hold their files.
    sinks.clear();
}

FileClaims &SaveOutputs::claimsFor(const QString &dir)
{
    std::unique_ptr<FileClaims> &c = claims[dir];
    if (!c)
        c = std::make_unique<FileClaims>(dir);
    return *c;
}

void SaveOutputs::addSink(Stage stage, std::unique_ptr<MarkerSink> sink)
{
    sinks.emplace_back(stage, std::move(sink));
}

bool SaveOutputs::isValid(QString *error) const
{
    for (const auto &c : claims) {
        if (!c.second->isValid()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(c.first, c.second->error());
            return false;
        }
    }
    return true;
}

void SaveOutputs::setFailureNotice(const MarkerSink::FailureNotice &notice)
{
    for (auto &s : sinks)
        s.second->setFailureNotice(notice);
}

void SaveOutputs::setListsMarkerFiles(bool list)
{
    for (auto &s : sinks)
        if (s.first == Stage::Files)
            s.second->setListsWritten(list);
}

void SaveOutputs::setUnplacedNotice(const LifSink::Unplaced &notice)
{
    if (lifSink)
        lifSink->setUnplacedNotice(notice);
}

bool SaveOutputs::has(Stage stage) const
{
    return std::any_of(sinks.begin(), sinks.end(), [stage](const auto &s) { return s.first == stage; });
}

void SaveOutputs::add(OutputMarker &marker)
{
    if (!setId.isEmpty())
        marker.placement.setId = setId;
    for (auto &s : sinks)
        s.second->add(marker);
}

void SaveOutputs::add(Stage stage, OutputMarker &marker)
{
    // The map names the set its marker was written in.
    if (!setId.isEmpty())
        marker.placement.setId = setId;
    for (auto &s : sinks)
        if (s.first == stage)
            s.second->add(marker);
}

void SaveOutputs::finish(Stage stage, const std::function<bool()> &stop)
{
    for (auto &s : sinks)
        if (s.first == stage)
            s.second->finish(stop);
}

void SaveOutputs::abandon(Stage stage)
{
    for (auto &s : sinks)
        if (s.first == stage)
            s.second->abandon();
}

void SaveOutputs::finishAll()
{
    for (auto &s : sinks)
        s.second->finish();
}

void SaveOutputs::correctFileNames(MarkerPlacements &placements) const
{
    for (const auto &kind : {std::make_pair(pngSink, &MarkerPlacement::pngFile),
                             std::make_pair(svgSink, &MarkerPlacement::svgFile)}) {
        if (!kind.first)
            continue;
        const QHash<qint64, QString> &moved = kind.first->renamed();
        for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
            if (it.key() < placements.size()) {
                MarkerPlacement p = placements.at(int(it.key()));
                p.*kind.second = it.value();
                placements.replace(int(it.key()), p);
            }
        }
    }
}

bool SaveOutputs::filesSettled(qint64 index)
{
    // Both asked, so both settle what is done.
    const bool png = !pngSink || pngSink->isSettled(index);
    const bool svg = !svgSink || svgSink->isSettled(index);
    return png && svg;
}

void SaveOutputs::correctFileNames(OutputMarker &marker) const
{
    for (const auto &kind : {std::make_pair(pngSink, &MarkerPlacement::pngFile),
                             std::make_pair(svgSink, &MarkerPlacement::svgFile)}) {
        if (!kind.first)
            continue;
        const auto it = kind.first->renamed().constFind(marker.index);
        if (it != kind.first->renamed().cend())
            marker.placement.*kind.second = it.value();
    }
}

SaveReport SaveOutputs::report(Stage stage) const
{
    SaveReport out;
    for (const auto &s : sinks)
        if (s.first == stage)
            out.add(s.second->report());
    return out;
}

SaveReport SaveOutputs::report() const
{
    SaveReport out;
    for (const auto &s : sinks)
        out.add(s.second->report());
    return out;
}
