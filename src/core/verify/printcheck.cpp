#include "printcheck.h"

#include "capacity.h"
#include "discfinder.h"
#include "markercomposer.h"
#include "printjudgement.h"
#include "sheetfit.h"
#include "sheetfooter.h"
#include "sheetpdf.h"
#include "symbolencoder.h"
#include "symbolgrades.h"
#include "symbolmeasure.h"
#include "symbolreader.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double mmPerInch = 25.4;

// Reader attempts around one disc: the crop's side against the disc's, and
// how many px the reader gets across.
struct Attempt
{
    double side;
    int target;
};
constexpr Attempt attempts[] = {{0.85, 800}, {0.85, 450}, {1.05, 1200}};

// The module pitch a marker of this style prints at: the canvas' module in
// px over the canvas' 1334 px on 60 mm.
double intendedModuleMm(int moduleSize, int encodeFormat)
{
    const MarkerCanvas canvas;
    return symbolPixelsPerModule(moduleSize, encodeFormat, canvas.pixelsPerMm) * SheetPdf::markerMm
        / canvas.width;
}

double median(QVector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
                 values.end());
    if (values.isEmpty())
        return unknownFigure;
    std::sort(values.begin(), values.end());
    return values.size() % 2 ? values[values.size() / 2]
                             : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
}

// The figures of one measured symbol, on a page of known (or unknown: 0)
// resolution.
void describe(MarkerFinding &f, const SymbolMeasure &m, const QSize &modules, double moduleMm, double dpiX,
              double dpiY, int encodeFormat)
{
    const QTransform &g = m.grid;
    const double cols = modules.width(), rows = modules.height();
    f.symbolCorners.clear();
    f.symbolCorners << g.map(QPointF(0, 0)) << g.map(QPointF(cols, 0)) << g.map(QPointF(cols, rows))
                    << g.map(QPointF(0, rows));
    f.centerPx = g.map(QPointF(cols / 2, rows / 2));
    // Image y runs down: counter-clockwise as seen is a negative y step.
    f.angleDeg = std::atan2(-g.m12(), g.m11()) * 180.0 / M_PI;
    f.printGrowth = m.growthX + m.growthY;
    f.bitErrors = m.bitErrors;
    f.modules = modules.width() * modules.height();
    f.intendedModuleMm = moduleMm;
    if (dpiX > 0 && dpiY > 0) {
        f.centerMm = QPointF(f.centerPx.x() / dpiX * mmPerInch, f.centerPx.y() / dpiY * mmPerInch);
        const double pitchX = std::hypot(g.m11() / dpiX, g.m12() / dpiY) * mmPerInch;
        const double pitchY = std::hypot(g.m21() / dpiX, g.m22() / dpiY) * mmPerInch;
        f.symbolSideMm = pitchX * cols;
        f.symbolHeightMm = pitchY * rows;
        f.moduleMm = (pitchX + pitchY) / 2;
        f.scaleX = pitchX / moduleMm;
        f.scaleY = pitchY / moduleMm;
    }
    GradeInput in;
    in.encodeFormat = encodeFormat;
    in.width = m.width;
    in.height = m.height;
    in.reflectance = m.reflectance;
    in.intendedDark = m.intendedDark;
    in.reversed = m.reversed;
    in.rMax = *std::max_element(m.reflectance.cbegin(), m.reflectance.cend());
    in.rMin = *std::min_element(m.reflectance.cbegin(), m.reflectance.cend());
    in.pitchX = std::hypot(g.m11(), g.m12());
    in.pitchY = std::hypot(g.m21(), g.m22());
    in.gridDeviation = m.gridDeviation;
    f.grades = gradeSymbol(in);
}

struct Measured
{
    SymbolMeasure measure;
    int encodeFormat = -1;
};

// A value of the set is measured in its own size; any other in the sizes
// the set uses first, then in every size, keeping the best fit.
Measured measureSymbol(const QImage &page, const ReadSymbol &symbol, int setFormat, const QVector<int> &setFormats)
{
    Measured best;
    QVector<int> formats;
    if (setFormat >= 0)
        formats << setFormat;
    else {
        formats = setFormats;
        for (int f = 0; f < 30; ++f)
            if (!formats.contains(f))
                formats << f;
    }
    for (const int format : formats) {
        const SymbolModules modules = encodeModules(symbol.bytes, format);
        if (modules.isNull())
            continue;
        const SymbolMeasure m = SymbolMeasurer::measure(page, modules.image, symbol.corners);
        if (!m.valid)
            continue;
        const bool better = best.encodeFormat < 0 || m.bitErrors < best.measure.bitErrors;
        if (better) {
            best.measure = m;
            best.encodeFormat = format;
        }
        if (setFormat >= 0 || m.bitErrors == 0)
            break;
    }
    return best;
}

// The page's scale and rotation: from the centres of the set's markers
// against their cells when enough of one sheet are on it (true, with the
// sheet's mm to the image's px), else the markers' own.
bool placeOnSheet(ImageFindings &image, const ExpectedSet &set, QTransform *sheetToImage)
{
    QHash<int, QVector<int>> bySheet;
    for (int i = 0; i < image.markers.size(); ++i) {
        const int index = image.markers[i].setIndex;
        if (index >= 0 && set.markers()[index].sheet > 0 && set.markers()[index].cell > 0)
            bySheet[set.markers()[index].sheet].append(i);
    }
    int sheet = 0;
    for (auto it = bySheet.cbegin(); it != bySheet.cend(); ++it)
        if (it.value().size() >= 3 && (sheet == 0 || it.value().size() > bySheet[sheet].size()))
            sheet = it.key();
    const bool knownDpi = image.dpiX > 0 && image.dpiY > 0;
    if (sheet > 0) {
        QVector<QPointF> intended, found;
        for (const int i : bySheet[sheet]) {
            const ExpectedMarker &e = set.markers()[image.markers[i].setIndex];
            intended << SheetPdf::cellRectMm(e.cell - 1).center();
            const QPointF px = image.markers[i].centerPx;
            // Without a resolution the fit runs in px: the rotation holds, the scale is unknown.
            found << (knownDpi ? QPointF(px.x() / image.dpiX * mmPerInch, px.y() / image.dpiY * mmPerInch) : px);
        }
        const SheetFit fit = SheetFitter::fit(intended, found);
        const double pitch = knownDpi ? 1.0 : (fit.scaleX + fit.scaleY) / 2;
        // Centres a few mm off the sheet's cells are not this sheet's layout.
        if (fit.valid && fit.rmsMm < 2.0 * pitch) {
            image.rotationDeg = fit.rotationDeg;
            if (knownDpi) {
                image.scaleX = fit.scaleX;
                image.scaleY = fit.scaleY;
            }
            for (const int i : bySheet[sheet]) {
                const ExpectedMarker &e = set.markers()[image.markers[i].setIndex];
                image.markers[i].sheet = e.sheet;
                image.markers[i].cell = e.cell;
            }
            *sheetToImage = knownDpi
                ? fit.transform * QTransform::fromScale(image.dpiX / mmPerInch, image.dpiY / mmPerInch)
                : fit.transform;
            return true;
        }
    }
    QVector<double> angles, xs, ys;
    for (const MarkerFinding &f : image.markers) {
        angles << f.angleDeg;
        xs << f.scaleX;
        ys << f.scaleY;
    }
    image.rotationDeg = median(angles);
    image.scaleX = median(xs);
    image.scaleY = median(ys);
    return false;
}

} // namespace

PrintCheck::PrintCheck(ExpectedSet expected, PrintCheckOptions options)
    : set(std::move(expected)), opts(options)
{
}

ImageFindings PrintCheck::checkImage(const ScanImage &image, const std::function<bool()> &cancelled) const
{
    ImageFindings out;
    out.file = image.file;
    out.page = image.page;
    out.dpiX = opts.dpi > 0 ? opts.dpi : image.dpiX;
    out.dpiY = opts.dpi > 0 ? opts.dpi : image.dpiY;
    out.width = image.image.width();
    out.height = image.image.height();
    if (image.image.isNull() || image.image.format() != QImage::Format_Grayscale8) {
        PrintJudgement::judgeImage(out, opts, true);
        return out;
    }
    const QImage &page = image.image;
    QVector<int> setFormats;
    for (const ExpectedMarker &e : set.markers())
        if (!setFormats.contains(e.encodeFormat))
            setFormats << e.encodeFormat;

    QVector<FoundDisc> discs = DiscFinder::find(page, 40);
    // The big circles; the corner circles are far smaller.
    if (!discs.isEmpty()) {
        const double largest = discs.first().diameter;
        discs.erase(std::remove_if(discs.begin(), discs.end(),
                                   [largest](const FoundDisc &d) { return d.diameter < 0.45 * largest; }),
                    discs.end());
    }
    for (const FoundDisc &disc : discs) {
        if (cancelled && cancelled())
            break;
        const bool seen = std::any_of(out.markers.cbegin(), out.markers.cend(), [&](const MarkerFinding &f) {
            return QLineF(f.centerPx, disc.center).length() < 0.3 * disc.diameter;
        });
        if (seen)
            continue;
        ReadSymbol symbol;
        for (const Attempt &a : attempts) {
            const int side = int(a.side * disc.diameter);
            const QRect area(int(disc.center.x()) - side / 2, int(disc.center.y()) - side / 2, side, side);
            symbol = SymbolReader::readIn(page, area, a.target);
            if (symbol.found)
                break;
        }
        if (!symbol.found)
            continue;
        MarkerFinding f;
        f.value = QString::fromUtf8(symbol.bytes);
        f.setIndex = set.indexOf(f.value);
        f.expected = f.setIndex >= 0;
        const ExpectedMarker *e = f.expected ? &set.markers()[f.setIndex] : nullptr;
        const Measured m = measureSymbol(page, symbol, e ? e->encodeFormat : -1, setFormats);
        if (m.encodeFormat < 0) {
            // Read but not measured: where the reader saw it.
            for (const QPointF &c : symbol.corners)
                f.symbolCorners << c;
            f.centerPx = (symbol.corners[0] + symbol.corners[2]) / 2;
            f.angleDeg = std::atan2(-(symbol.corners[1].y() - symbol.corners[0].y()),
                                    symbol.corners[1].x() - symbol.corners[0].x()) * 180.0 / M_PI;
        } else {
            const int moduleSize = e ? e->moduleSize : (set.isEmpty() ? 21 : set.markers().first().moduleSize);
            describe(f, m.measure, symbolModules(m.encodeFormat), intendedModuleMm(moduleSize, m.encodeFormat),
                     out.dpiX, out.dpiY, m.encodeFormat);
            if (!e)
                f.intendedModuleMm = unknownFigure, f.scaleX = f.scaleY = unknownFigure;
        }
        out.markers.append(f);
    }
    // In set order, the strangers after them from the top of the page.
    std::stable_sort(out.markers.begin(), out.markers.end(), [](const MarkerFinding &a, const MarkerFinding &b) {
        if ((a.setIndex < 0) != (b.setIndex < 0))
            return a.setIndex >= 0;
        if (a.setIndex != b.setIndex)
            return a.setIndex < b.setIndex;
        return a.centerPx.y() < b.centerPx.y();
    });
    // A sheet of any set: its footer code says which set and page it is.
    QTransform layout;
    out.sheet = placeOnSheet(out, set, &layout)
        || SheetFooter::fromMarkers(out.markers, out.dpiX, out.dpiY, &layout);
    if (out.sheet && !(cancelled && cancelled())) {
        const SheetFooter::Reading footer = SheetFooter::read(page, layout);
        out.setId = footer.setId;
        out.setPage = footer.page;
    }
    for (MarkerFinding &f : out.markers)
        PrintJudgement::judgeMarker(f, opts);
    PrintJudgement::judgeImage(out, opts, false);
    PrintJudgement::judgeSheet(out, set);
    return out;
}

PrintCheckReport PrintCheck::report(const QVector<ImageFindings> &images) const
{
    return PrintJudgement::report(set, opts, images);
}
