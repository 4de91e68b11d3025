// SPDX-License-Identifier: Apache-2.0
#include "core/output/sitemaptable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

#include "core/style/codeparam.h"
#include "core/style/codeparamjson.h"
#include "core/render/pagesymbol.h"

namespace SiteMapTable {

namespace {

// Turns marker placements into site map rows. For each placement fields makes one list of texts in
// the order of columns(); the CSV side quotes and joins it, the JSON side pairs it with the column
// names and turns the texts back into numbers, null or a boolean. Both formats thus carry the same
// digits. No state is kept between calls, so whoever streams the pieces must keep the order of
// head, rows and tail and say which JSON row is the first.
constexpr double pi = 3.141592653589793;

// These are positions in the lists that columns() and fields() return, so all three must change
// together. Names differ in places: ModuleSize is the position of symbol_side_mm, while the
// record's moduleSizeMm goes to StyleSymbolSide.
enum Column {
    Value, Mode, XMm, YMm, AngleDeg, XM, YM, ThetaRad, SymbolSize, ModuleSize, ReadBackFlag,
    PngFile, SvgFile, PdfPage, Sheet, SheetCell, Printer, SetId,
    // Added later, at the end, so that maps written before keep their columns.
    StyleSymbolSide, SymbolHeight, ModuleMm, SymbolModulesText, ZplFile, ZplLabel, LabelSymbolSide,
    LabelSymbolHeight, LabelModuleDots, ColumnCount
};

// Printed lengths to 0.1 um: far below what a printer holds, and short.
QString mmText(double v)
{
    // Rounds at the fourth decimal of a millimetre, then drops what the number does not need:
    // 12.34567 becomes "12.3457" and 20.0 becomes "20".
    return QString::number(std::round(v * 1e4) / 1e4, 'g', QLocale::FloatingPointShortest);
}

// Shortest text that reads back as the same double, as QJsonDocument writes it.
QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Absence decides, not the value: a coordinate of 0 gives "0", and only a missing one gives an
// empty field.
QString optionalNumber(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QString();
}

QString quoted(const QString &field)
{
    // A comma, quote or line break anywhere puts the whole field in quotes, with inner quotes
    // doubled: a"b becomes "a""b". Other fields pass unchanged.
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : field) {
        if (special.contains(c)) {
            QString q = field;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + q + QLatin1Char('"');
        }
    }
    return field;
}

} // namespace

QStringList columns()
{
    // The order is that of Column, and jsonObject uses these same names as its keys.
    return {QStringLiteral("value"),       QStringLiteral("mode"),
            QStringLiteral("x_mm"),        QStringLiteral("y_mm"),
            QStringLiteral("angle_deg"),   QStringLiteral("x_m"),
            QStringLiteral("y_m"),         QStringLiteral("theta_rad"),
            QStringLiteral("symbol_size"), QStringLiteral("symbol_side_mm"),
            QStringLiteral("read_back"),   QStringLiteral("png_file"),
            QStringLiteral("svg_file"),    QStringLiteral("pdf_page"),
            QStringLiteral("sheet"),       QStringLiteral("cell"),
            QStringLiteral("printer"),     QStringLiteral("set_id"),
            QStringLiteral("style_symbol_side_mm"), QStringLiteral("symbol_height_mm"),
            QStringLiteral("module_mm"),   QStringLiteral("symbol_modules"),
            QStringLiteral("zpl_file"),    QStringLiteral("zpl_label"),
            QStringLiteral("label_symbol_side_mm"), QStringLiteral("label_symbol_height_mm"),
            QStringLiteral("label_module_dots")};
}

QString metresText(qint64 mm)
{
    // Exact: integer digits, never a binary fraction.
    const bool negative = mm < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and negating it
    // as signed would overflow.
    const quint64 magnitude = negative ? 0u - static_cast<quint64>(mm) : static_cast<quint64>(mm);
    // For -49 the whole part is "0" and the remainder, padded to three digits, "049", which gives
    // "-0.049". For 1500 the fraction "500" loses its zeros and leaves "1.5"; for 2000 nothing is
    // left of it and the point is dropped too.
    QString text = QString::number(magnitude / 1000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

QStringList fields(const MarkerPlacement &p, const LabelGrid *labels)
{
    // -1 stands for a record without a symbol size; the printed sizes are then not worked out.
    const int encodeFormat = p.symbolSize.isEmpty() ? -1 : Placement::symbolSizeNumber(p.symbolSize);
    PageSymbol page;
    // Without both the style's side and the symbol size, page keeps its default state and the
    // columns that need a valid one stay empty.
    if (p.moduleSizeMm && encodeFormat >= 0)
        page = pageSymbol(*p.moduleSizeMm, encodeFormat);
    LabelSymbol label;
    // A label printer alone is not enough: a marker without a label number did not go into the
    // label file, so its label columns stay empty.
    if (labels && p.zplLabel && p.moduleSizeMm && encodeFormat >= 0) {
        CodeParam style;
        style.encodeFormat = encodeFormat;
        style.moduleSize = *p.moduleSizeMm;
        label = labelSymbol(style, *labels);
    }
    QStringList f;
    f.reserve(ColumnCount);
    // One entry for each Column, in that order. A value that is missing must still add an empty
    // string, or every later field would move one column to the left. The ZPL file name is given
    // only along with a label number.
    f << p.value << Placement::modeName(p.mode) << optionalNumber(p.xMm) << optionalNumber(p.yMm)
      << (p.angleDeg ? shortest(*p.angleDeg) : QString())
      << (p.xMm ? metresText(*p.xMm) : QString()) << (p.yMm ? metresText(*p.yMm) : QString())
      << (p.angleDeg ? shortest(*p.angleDeg * pi / 180.0) : QString()) << p.symbolSize
      << (page.isValid() ? mmText(page.widthMm) : QString())
      << (p.readBack == ReadBack::Unknown
              ? QString()
              : p.readBack == ReadBack::Yes ? QStringLiteral("true") : QStringLiteral("false"))
      << p.pngFile << p.svgFile << (p.pdfPage ? QString::number(*p.pdfPage) : QString())
      << (p.sheet ? QString::number(*p.sheet) : QString())
      << (p.cell ? QString::number(*p.cell) : QString()) << p.printer << p.setId
      << (p.moduleSizeMm ? QString::number(*p.moduleSizeMm) : QString())
      << (page.isValid() ? mmText(page.heightMm) : QString())
      << (page.isValid() ? mmText(page.moduleMm) : QString())
      // Rows x columns, as the symbol sizes are named ("8x32").
      << (page.modules.isValid()
              ? QStringLiteral("%1x%2").arg(page.modules.height()).arg(page.modules.width())
              : QString())
      << (p.zplLabel ? p.zplFile : QString()) << optionalNumber(p.zplLabel)
      << (label.isValid() ? mmText(label.widthMm) : QString())
      << (label.isValid() ? mmText(label.heightMm) : QString())
      << (label.isValid() ? QString::number(label.dotsPerModule) : QString());
    return f;
}

namespace {

QString csvLine(const QStringList &f)
{
    QString text;
    for (int i = 0; i < f.size(); ++i) {
        // The comma goes before each field but the first, so an empty last field still keeps its
        // place.
        if (i)
            text += QLatin1Char(',');
        text += quoted(f.at(i));
    }
    // The last row of a file ends this way too, so rows can simply be joined.
    text += QLatin1String("\r\n");
    return text;
}

} // namespace

QByteArray csvHeader()
{
    // The mark belongs at the start of the file only, which is why csvRow does not add it.
    return QByteArray("\xEF\xBB\xBF") + csvLine(columns()).toUtf8();
}

QByteArray csvRow(const MarkerPlacement &placement, const LabelGrid *labels)
{
    return csvLine(fields(placement, labels)).toUtf8();
}

QByteArray csv(const MarkerPlacements &placements, const LabelGrid *labels)
{
    QString text;
    // Only an estimate to save reallocations; longer rows make the string grow.
    text.reserve(64 + placements.size() * 120);
    text += csvLine(columns());
    for (const MarkerPlacement &p : placements)
        text += csvLine(fields(p, labels));
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QJsonObject jsonObject(const MarkerPlacement &p, const LabelGrid *labels)
{
    const QStringList keys = columns();
    const QStringList f = fields(p, labels);
    QJsonObject o;
    // Both lists are read up to ColumnCount, so neither may be shorter.
    for (int i = 0; i < ColumnCount; ++i) {
        const QString &v = f.at(i);
        // An empty text means not known and becomes null. The value column is the exception and
        // stays a string even when empty.
        if (v.isEmpty() && i != Value) {
            o.insert(keys.at(i), QJsonValue::Null);
            continue;
        }
        // Text columns have to be named here. One that is not falls to the default and is read as
        // a number, so a name such as "a.png" would come out as 0.
        switch (i) {
        case Value: case Mode: case SymbolSize: case PngFile: case SvgFile: case Printer: case SetId:
        case SymbolModulesText: case ZplFile:
            o.insert(keys.at(i), v);
            break;
        case ReadBackFlag:
            // Taken from the record, not from its text. Unknown gave an empty field and is null
            // already, so false here means a read-back that did not succeed.
            o.insert(keys.at(i), p.readBack == ReadBack::Yes);
            break;
        default:
            // The same text the CSV holds, read as a number.
            o.insert(keys.at(i), v.toDouble());
            break;
        }
    }
    return o;
}

namespace {

// `"key": value` as QJsonDocument indents it inside an object.
QByteArray member(const QString &key, const QJsonValue &value)
{
    // Lets QJsonDocument do the escaping and indenting, then cuts 2 bytes in front and 3 behind.
    // "version" with 2 makes 21 bytes, of which the 16 of the member line remain, its four spaces
    // included.
    QByteArray one = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Indented);
    // "{\n" + the member + "\n}\n"
    return one.mid(2, one.size() - 5);
}

QJsonValue optionalText(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

QByteArray jsonHead(const JsonHeader &h)
{
    const QJsonObject units{{QStringLiteral("length"), QStringLiteral("mm")},
                            {QStringLiteral("angle"), QStringLiteral("deg")},
                            {QStringLiteral("x_m/y_m"), QStringLiteral("m")},
                            {QStringLiteral("theta_rad"), QStringLiteral("rad")}};
    // As the modes place markers: whole mm of the coordinates the values
    // encode (the grid's (0, 0) is theirs), y up, the layout's heading
    // counter-clockwise. The tool knows no compass: east and north are the
    // site's +x and +y as the plan draws them.
    const QJsonObject frame{
        {QStringLiteral("x"), QStringLiteral("east/right")},
        {QStringLiteral("y"), QStringLiteral("north/up")},
        {QStringLiteral("angle"), QStringLiteral("counter-clockwise from +x")},
        {QStringLiteral("origin"), QStringLiteral("the grid's (0, 0)")},
        {QStringLiteral("position"), QStringLiteral("the marker's centre")},
        {QStringLiteral("rack_row"), QStringLiteral("x holds the row's value; y is null")}};
    QJsonValue style = QJsonValue::Null;
    // Goes through the style's own JSON text and back, so the map has the same field names as that
    // format.
    if (h.style)
        style = QJsonDocument::fromJson(CodeParamJson::toJson(*h.style)).object();
    QJsonValue printer = QJsonValue::Null;
    if (h.printer.isCalibrated())
        printer = QJsonObject{{QStringLiteral("name"), h.printer.name},
                              {QStringLiteral("scale_x"), h.printer.scaleX},
                              {QStringLiteral("scale_y"), h.printer.scaleY},
                              {QStringLiteral("measured"), optionalText(h.printer.measured)}};
    QJsonValue labels = QJsonValue::Null;
    if (h.labels)
        labels = QJsonObject{{QStringLiteral("dpi"), h.labels->dpi},
                             {QStringLiteral("width_mm"), h.labels->widthMm},
                             {QStringLiteral("height_mm"), h.labels->heightMm}};
    QByteArray out = "{\n";
    // An array rather than a QJsonObject, which would sort the keys by name and lose this order.
    const std::pair<const char *, QJsonValue> head[] = {
        {"format", QStringLiteral("qira-dmcode site map")},
        {"version", 2},
        {"units", units},
        {"frame", frame},
        {"set_id", optionalText(h.setId)},
        {"style", style},
        {"printer", printer},
        {"labels", labels}};
    // Each member can end in a comma, since "markers" follows the last of them.
    for (const auto &m : head)
        out += member(QLatin1String(m.first), m.second) + ",\n";
    // The array stays open and the line unfinished: jsonRow and jsonTail both start with the line
    // break that is due here.
    return out + "    \"markers\": [";
}

QByteArray jsonRow(const MarkerPlacement &placement, bool first, const LabelGrid *labels)
{
    // Wrapped in an array inside an object only to get the indentation of the real file. The
    // wrapper is then cut off by length, 13 bytes in front and 9 behind, so its one-letter key
    // must not change without those numbers.
    const QJsonObject inArray{{QStringLiteral("m"), QJsonArray{jsonObject(placement, labels)}}};
    QByteArray one = QJsonDocument(inArray).toJson(QJsonDocument::Indented);
    // "{\n    \"m\": [\n" + the object indented twice + "\n    ]\n}\n"
    one = one.mid(13, one.size() - 13 - 9);
    // The comma comes before a row, not after it, so a writer need not know whether another marker
    // follows.
    return (first ? "\n" : ",\n") + one;
}

QByteArray jsonTail(const QJsonObject &files)
{
    // Closes the array also when no row was written, which leaves a valid empty one. The files
    // come last and so take no comma.
    return "\n    ],\n" + member(QStringLiteral("files"), files) + "\n}\n";
}

QByteArray json(const MarkerPlacements &placements, const JsonHeader &header, const QJsonObject &files,
                const LabelGrid *labels)
{
    QByteArray out = jsonHead(header);
    // Built from the same pieces a streaming writer uses, so both ways give the same bytes.
    for (int i = 0; i < placements.size(); ++i)
        out += jsonRow(placements.at(i), i == 0, labels);
    return out + jsonTail(files);
}

} // namespace SiteMapTable
