// SPDX-License-Identifier: Apache-2.0
#include "core/verify/symbolfinding.h"

#include "core/symbol/capacity.h"
#include "core/render/markercomposer.h"
#include "core/output/sheetpdf.h"
#include "core/symbol/symbolencoder.h"
#include "core/verify/symbolgrades.h"
#include "core/verify/symbolmeasure.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double mmPerInch = 25.4;

// The module pitch a marker of this style prints at: the canvas' module in
// px over the canvas' 1334 px on 60 mm.
double intendedModuleMm(int moduleSize, int encodeFormat)
{
    const MarkerCanvas canvas;
    return symbolPixelsPerModule(moduleSize, encodeFormat, canvas.pixelsPerMm) * SheetPdf::markerMm
        / canvas.width;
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

} // namespace

namespace SymbolFinding {

MarkerFinding measured(const QImage &page, const ReadSymbol &symbol, const ExpectedSet &set,
                       const QVector<int> &setFormats, double dpiX, double dpiY)
{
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
        return f;
    }
    const int moduleSize = e ? e->moduleSize : (set.isEmpty() ? 21 : set.markers().first().moduleSize);
    // A map that states what was printed is taken at its word.
    const double moduleMm = e && e->printedModuleMm > 0 && e->encodeFormat == m.encodeFormat
        ? e->printedModuleMm
        : intendedModuleMm(moduleSize, m.encodeFormat);
    describe(f, m.measure, symbolModules(m.encodeFormat), moduleMm, dpiX,
             dpiY, m.encodeFormat);
    if (!e)
        f.intendedModuleMm = unknownFigure, f.scaleX = f.scaleY = unknownFigure;
    return f;
}

} // namespace SymbolFinding
