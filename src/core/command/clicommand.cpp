// SPDX-License-Identifier: Apache-2.0
#include "core/command/clicommand.h"

#include "core/style/codeparamjson.h"
#include "core/label/labelgrid.h"
#include "core/output/outputnames.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace CliCommand {

namespace {

// The count stands in the middle: a start of 100, 5 steps and a spacing of 50 read "100:5:50".
QString triple(qint64 start, qint64 count, qint64 step)
{
    return QStringLiteral("%1:%2:%3").arg(start).arg(count).arg(step);
}

QString pair(qint64 x, qint64 y)
{
    return QStringLiteral("%1,%2").arg(x).arg(y);
}

} // namespace

QString number(double value)
{
    // 0.1 gives "0.1", not a long run of digits. QString::number() ignores the user's locale, so
    // the decimal sign is a point everywhere.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QStringList valuesArguments(const QStringList &values)
{
    // The tool takes "--..." and its own -h / -q for options; after "--"
    // they are values too. Other values that start with a dash are values.
    QStringList args{QStringLiteral("values")};
    // One such value puts the "--" before all of them: "-5" alone needs none, but "--5" beside it
    // does.
    if (std::any_of(values.begin(), values.end(), [](const QString &v) {
            return v.startsWith(QLatin1String("--")) || v == QLatin1String("-h")
                || v == QLatin1String("-q");
        }))
        args << QStringLiteral("--");
    return args + values;
}

QStringList csvArguments(const QString &path)
{
    return {QStringLiteral("csv"), path};
}

QStringList gridArguments(const StepGrid &grid, const QString &letters,
                          const GridRotation &rotation)
{
    QStringList args{QStringLiteral("grid"),
                     QStringLiteral("--x"), triple(grid.xStart, grid.xCount, grid.xStep),
                     QStringLiteral("--y"), triple(grid.yStart, grid.yCount, grid.yStep),
                     QStringLiteral("--letters"), letters};
    // Without rotation neither option appears, and the angle and pivot in `rotation` are ignored.
    if (rotation.enabled) {
        // "--pivot" is added before its value is known, so each case below must add exactly one
        // word; a new pivot kind needs its own case.
        args << QStringLiteral("--rotate") << number(rotation.angleDegrees) << QStringLiteral("--pivot");
        switch (rotation.pivot) {
        case RotationPivot::StartPoint: args << QStringLiteral("start"); break;
        case RotationPivot::CentrePoint: args << QStringLiteral("center"); break;
        case RotationPivot::CustomPoint: args << pair(rotation.custom.x, rotation.custom.y); break;
        }
    }
    return args;
}

QStringList rackArguments(int start, int count, int step)
{
    return {QStringLiteral("rack"), QStringLiteral("--x"), triple(start, count, step)};
}

QStringList crossArguments(int centreX, int centreY, int distance, double angleDegrees,
                           const QString &letters)
{
    return {QStringLiteral("cross"), QStringLiteral("--center"), pair(centreX, centreY),
            QStringLiteral("--distance"), QString::number(distance),
            QStringLiteral("--angle"), number(angleDegrees),
            QStringLiteral("--letters"), letters};
}

QStringList obliqueArguments(const ObliqueLine &line, const QString &letters)
{
    return {QStringLiteral("oblique"), QStringLiteral("--from"), pair(line.startX, line.startY),
            QStringLiteral("--to"), pair(line.endX, line.endY),
            QStringLiteral("--distance"), QString::number(line.distance),
            QStringLiteral("--letters"), letters};
}

QStringList runArguments(const RunRequest &r)
{
    // Each mode reads only its own part of the request. The letters go to the grid, cross and
    // oblique modes; the rack and CSV modes do not take them.
    switch (r.mode) {
    case PlacementMode::GroundCsv:
    case PlacementMode::RackCsv:
        return csvArguments(r.csvPath);
    case PlacementMode::GroundGrid:
        return gridArguments(r.grid, r.letters, r.rotation);
    case PlacementMode::RackRow:
        return rackArguments(r.rack.start, r.rack.count, r.rack.step);
    case PlacementMode::Cross:
        return crossArguments(r.cross.centreX, r.cross.centreY, r.cross.distance, r.cross.angleDegrees,
                              r.letters);
    case PlacementMode::Oblique:
        return obliqueArguments(r.line, r.letters);
    // Single codes, and a mode that is not known, go out as plain values after the switch. With no
    // default here, a new mode ends up there too until it gets a case.
    case PlacementMode::GroundSingle:
    case PlacementMode::RackSingle:
    case PlacementMode::Unknown:
        break;
    }
    return valuesArguments(r.values);
}

QStringList styleArguments(const CodeParam &style)
{
    const bool rack = style.isRack();
    // The defaults must be those of the same kind; against the other kind's, the list would name
    // fields that "--kind" already sets and miss ones that differ.
    const CodeParam defaults = rack ? CodeParam::rackDefaults() : CodeParam::groundDefaults();
    QStringList args{QStringLiteral("--kind"), rack ? QStringLiteral("rack") : QStringLiteral("ground")};
    for (const QString &field : CodeParamJson::fieldNames()) {
        // Fields are compared as the text that would be printed, so a difference the text does not
        // show adds no option.
        const QString value = CodeParamJson::fieldText(style, field);
        if (value != CodeParamJson::fieldText(defaults, field))
            args << QStringLiteral("--set") << field + QLatin1Char('=') + value;
    }
    return args;
}

QStringList outputArguments(const QString &dir, const QString &stamp, bool png, bool svg,
                            bool pdf, bool sheets, bool map, bool lif, bool vector,
                            double bleedMm)
{
    // The window's own names; OutputNames' patterns hold the directory too.
    const auto named = [&stamp](const char *pattern) {
        // The pattern is filled with an empty directory and then cut down to the file name, since
        // "--out" already carries the directory.
        return QFileInfo(OutputNames::fill(pattern, QString(), stamp)).fileName();
    };
    QStringList args{QStringLiteral("--out"), dir, QStringLiteral("--stamp"), stamp};
    // PNG and SVG are bare switches, while the outputs from the PDF on are given with a file name
    // of their own.
    if (png)
        args << QStringLiteral("--png");
    if (svg)
        args << QStringLiteral("--svg");
    if (pdf)
        args << QStringLiteral("--pdf") << named(OutputNames::pdfPattern);
    // Only the 60 mm pages have a bleed.
    if (pdf && bleedMm > 0)
        args << QStringLiteral("--bleed") << number(bleedMm);
    if (sheets)
        args << QStringLiteral("--sheets") << named(OutputNames::sheetsPattern);
    // The window's site map is a CSV and a JSON file, with the plan and the
    // plan's overview.
    if (map)
        args << QStringLiteral("--map") << named(OutputNames::mapCsvPattern)
             << QStringLiteral("--map") << named(OutputNames::mapJsonPattern)
             << QStringLiteral("--plan") << named(OutputNames::planPattern);
    if (lif)
        args << QStringLiteral("--lif") << named(OutputNames::lifPattern);
    if (vector)
        args << QStringLiteral("--vector");
    return args;
}

QStringList labelArguments(int dpi, const QString &stamp)
{
    QStringList args{QStringLiteral("--zpl"),
                     QFileInfo(OutputNames::fill(OutputNames::zplPattern, QString(), stamp)).fileName()};
    // Compared with the default of LabelGrid, not with a number written here, so a change of that
    // default carries over.
    if (dpi != LabelGrid().dpi)
        args << QStringLiteral("--printer-dpi") << QString::number(dpi);
    return args;
}

QStringList withOptions(const QStringList &modeArguments, const QStringList &options)
{
    QStringList args = modeArguments;
    // Only a whole argument equal to "--" counts, and the first one is taken. valuesArguments()
    // puts its separator ahead of the values, so a value that is itself "--" comes later and is
    // not mistaken for it.
    const int end = args.indexOf(QStringLiteral("--"));
    if (end < 0)
        return args + options;
    // Inserting at end + i keeps the options in order: "values -- --a" with "--png --svg" becomes
    // "values --png --svg -- --a".
    for (int i = 0; i < options.size(); ++i)
        args.insert(end + i, options.at(i));
    return args;
}

QString quoted(const QString &argument)
{
    // The anchors make the whole argument match, a final newline included, and the "+" sends an
    // empty argument to the quotes, where it becomes '' instead of vanishing from the line.
    static const QRegularExpression safe(QStringLiteral("\\A[A-Za-z0-9_@%+=:,./-]+\\z"));
    if (safe.match(argument).hasMatch())
        return argument;
    QString out = argument;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    out.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString toolPath(const QString &dir)
{
#ifdef Q_OS_WIN
    const QString name = QLatin1String(program) + QLatin1String(".exe");
#else
    const QString name = QLatin1String(program);
#endif
    const QFileInfo beside(QDir(dir).filePath(name));
    // A directory of that name does not count as the tool, and the bare name is returned as it is
    // when nothing is there.
    return beside.isFile() ? QDir::toNativeSeparators(beside.absoluteFilePath()) : QLatin1String(program);
}

QString commandLine(const QStringList &arguments, const QString &programPath)
{
    // The program is quoted like the arguments, since its directory may hold spaces.
    QStringList parts{quoted(programPath)};
    for (const QString &a : arguments)
        parts << quoted(a);
    return parts.join(QLatin1Char(' '));
}

} // namespace CliCommand
