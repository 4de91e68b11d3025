// SPDX-License-Identifier: Apache-2.0
#include "core/verify/printcheck.h"

#include "core/verify/discfinder.h"
#include "core/verify/inkpresence.h"
#include "core/verify/printjudgement.h"
#include "core/verify/sheetfooter.h"
#include "core/verify/sheetlayout.h"
#include "core/output/sheetpdf.h"
#include "core/verify/symbolfinding.h"
#include "core/verify/symbolreader.h"

#include <QCoreApplication>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// The big circle against the 60 mm marker square: the default style's 42 mm
// (a cell looked at again is searched about there).
constexpr double discShareOfCell = 0.7;
// The middle of a cell, mm: inside any marker's big circle, so print is
// seen there wherever a marker is.
constexpr double cellCoreMm = 30;

bool near(const QPointF &a, const QPointF &b, double diameter)
{
    return QLineF(a, b).length() < 0.3 * diameter;
}

// The square of `side` px around `centre`, as a polygon.
QPolygonF squareAround(const QPointF &centre, double side)
{
    const QRectF r(centre.x() - side / 2, centre.y() - side / 2, side, side);
    return QPolygonF(r);
}

// A marker seen where no reader decoded it.
MarkerFinding unreadAt(const QPointF &centre, const QPolygonF &outline)
{
    MarkerFinding f;
    f.read = false;
    f.centerPx = centre;
    f.symbolCorners = outline;
    f.symbolCorners.removeLast();   // QPolygonF(QRectF) closes itself
    return f;
}

// A disc's inside holds print of two colours (the symbol's square on the
// circle), not one dark blot.
bool holdsPrint(const QImage &page, const FoundDisc &disc)
{
    return InkPresence::seen(page, squareAround(disc.center, 0.55 * disc.diameter));
}

// A disc this much narrower one way than the other is seen at an angle.
constexpr double slantedDisc = 0.97;

// Seen at an angle, a symbol's axes shrink unequally and its grid bends
// with the view: the camera's doing, not the print's, so those two are not
// graded and the overall grade is the worst of the others.
bool ungradeShape(MarkerFinding &f)
{
    SymbolGrades &g = f.grades;
    if (!g.overall)
        return false;
    g.axialNonUniformity = g.gridNonUniformity = 0;
    g.overall = 0;
    for (const char c : {g.symbolContrast, g.modulation, g.unusedErrorCorrection, g.fixedPatternDamage})
        g.overall = std::max(g.overall, c);
    return true;
}

// The symbol formats the set holds: the only ones a measurement tries.
QVector<int> formatsOf(const ExpectedSet &set)
{
    QVector<int> formats;
    for (const ExpectedMarker &e : set.markers())
        if (!formats.contains(e.encodeFormat))
            formats << e.encodeFormat;
    return formats;
}

// The big circles; the corner circles are far smaller.
QVector<FoundDisc> bigDiscs(const QImage &page)
{
    QVector<FoundDisc> discs = DiscFinder::find(page, 40);
    if (!discs.isEmpty()) {
        const double largest = discs.first().diameter;
        discs.erase(std::remove_if(discs.begin(), discs.end(),
                                   [largest](const FoundDisc &d) { return d.diameter < 0.45 * largest; }),
                    discs.end());
    }
    return discs;
}

// One image's search: what every step reads, and what the steps hand on.
struct PageSearch
{
    const QImage &page;
    const ExpectedSet &set;
    const std::function<bool()> &cancelled;
    ImageFindings &out;
    const QVector<int> setFormats = formatsOf(set);
    QVector<FoundDisc> unread;   // circles holding print no reader decoded
    QVector<int> ovalDiscs;      // markers whose circle is seen as an ellipse

    PageSearch(const QImage &page, const ExpectedSet &set, const std::function<bool()> &cancelled,
               ImageFindings &out)
        : page(page), set(set), cancelled(cancelled), out(out)
    {
    }

    bool stopped() const { return cancelled && cancelled(); }

    bool readNear(const QPointF &at, double diameter) const
    {
        return std::any_of(out.markers.cbegin(), out.markers.cend(),
                           [&](const MarkerFinding &f) { return f.read && near(f.centerPx, at, diameter); });
    }

    void addRead(const ReadSymbol &symbol)
    {
        out.markers.append(SymbolFinding::measured(page, symbol, set, setFormats, out.dpiX, out.dpiY));
    }

    void readDiscs(const QVector<FoundDisc> &discs)
    {
        for (const FoundDisc &disc : discs) {
            if (stopped())
                break;
            if (readNear(disc.center, disc.diameter))
                continue;
            const ReadSymbol symbol = SymbolReader::readAround(page, disc.center, disc.diameter, cancelled);
            if (symbol.found) {
                addRead(symbol);
                if (disc.axisRatio < slantedDisc)
                    ovalDiscs << out.markers.size() - 1;
            } else if (holdsPrint(page, disc))
                unread << disc;
        }
    }

    // The cell of set marker `index` looked at again; true when read there.
    bool lookAtCell(const SheetPlacement &placed, int index)
    {
        const ExpectedMarker &e = set.markers()[index];
        const bool read = std::any_of(out.markers.cbegin(), out.markers.cend(),
                                      [&](const MarkerFinding &f) { return f.read && f.setIndex == index; });
        if (read)
            return false;
        const QRectF cellMm = SheetPdf::cellRectMm(e.cell - 1);
        const QPolygonF cell = placed.sheetToImage.map(QPolygonF(cellMm));
        const QPointF centre = placed.sheetToImage.map(cellMm.center());
        const double side = std::sqrt(std::abs(cell.boundingRect().width() * cell.boundingRect().height()));
        const double disc = discShareOfCell * side;
        if (readNear(centre, disc))
            return false;   // another value printed in this cell
        // A circle found there has had every try already.
        const auto disc0 = std::find_if(unread.begin(), unread.end(),
                                        [&](const FoundDisc &d) { return near(d.center, centre, disc); });
        if (disc0 == unread.end()) {
            const ReadSymbol symbol = SymbolReader::readAround(page, centre, disc, cancelled);
            if (symbol.found) {
                addRead(symbol);
                return true;
            }
        }
        // Not read: seen, or nothing where it belongs (missing).
        const QRectF inner(cellMm.center() - QPointF(cellCoreMm, cellCoreMm) / 2, QSizeF(cellCoreMm, cellCoreMm));
        if (disc0 != unread.end() || InkPresence::seen(page, placed.sheetToImage.map(QPolygonF(inner)))) {
            MarkerFinding f = unreadAt(centre, placed.sheetToImage.map(QPolygonF(inner)));
            f.expectedValue = e.value;
            f.sheet = e.sheet;
            f.cell = e.cell;
            out.markers.append(f);
            if (disc0 != unread.end())
                unread.erase(disc0);
        }
        return false;
    }

    // Every cell of the sheet whose marker was not read; true when one was
    // read there.
    bool lookAgain(const SheetPlacement &placed)
    {
        bool more = false;
        for (int index = 0; index < set.size(); ++index) {
            const ExpectedMarker &e = set.markers()[index];
            if (e.sheet != placed.sheet || e.cell < 1 || stopped())
                continue;
            more = lookAtCell(placed, index) || more;
        }
        return more;
    }
};

// A flat sheet's layout says the page is square to the view, and an oval
// circle there is the printer's; off a sheet the circle is all there is to
// tell.
void ungradeSlanted(ImageFindings &out, const SheetPlacement &placed, const QVector<int> &ovalDiscs)
{
    int slanted = 0;
    if (placed.perspective) {
        for (MarkerFinding &f : out.markers)
            if (f.read)
                slanted += ungradeShape(f);
    } else if (!placed.valid) {
        for (const int i : ovalDiscs)
            slanted += ungradeShape(out.markers[i]);
    }
    if (slanted > 0)
        out.notes << QCoreApplication::translate("Widget", "%1 个标记是斜着拍到的：轴向和网格不均匀度未评级").arg(slanted);
}

// Circles read nowhere and in no cell looked at again.
void addUnreadDiscs(QVector<MarkerFinding> &markers, const QVector<FoundDisc> &unread)
{
    for (const FoundDisc &d : unread) {
        const bool known = std::any_of(markers.cbegin(), markers.cend(),
                                       [&](const MarkerFinding &f) { return near(f.centerPx, d.center, d.diameter); });
        if (!known)
            markers.append(unreadAt(d.center, squareAround(d.center, 0.55 * d.diameter)));
    }
}

// In set order (an unread one where the layout puts it), the strangers
// after them from the top of the page.
void sortInSetOrder(QVector<MarkerFinding> &markers, const ExpectedSet &set)
{
    const auto orderOf = [&](const MarkerFinding &f) {
        return f.read ? f.setIndex : set.indexOf(f.expectedValue);
    };
    std::stable_sort(markers.begin(), markers.end(), [&](const MarkerFinding &a, const MarkerFinding &b) {
        const int ia = orderOf(a), ib = orderOf(b);
        if ((ia < 0) != (ib < 0))
            return ia >= 0;
        if (ia != ib)
            return ia < ib;
        return a.centerPx.y() < b.centerPx.y();
    });
}

// A sheet of any set: its footer code says which set and page it is.
// `layout` becomes the sheet's; true when the footer was seen.
bool readFooter(const QImage &page, const SheetPlacement &placed, ImageFindings &out, QTransform &layout,
                const std::function<bool()> &cancelled)
{
    QVector<MarkerFinding> readOnes;
    for (const MarkerFinding &f : out.markers)
        if (f.read)
            readOnes << f;
    out.sheet = placed.valid || SheetFooter::fromMarkers(readOnes, out.dpiX, out.dpiY, &layout);
    if (!out.sheet || (cancelled && cancelled()))
        return false;
    const SheetFooter::Reading footer = SheetFooter::read(page, layout);
    out.setId = footer.setId;
    out.setPage = footer.page;
    return footer.seen;
}

// Strangers and unread markers get the cell they lie in, named by the sheet
// where it is known.
void nameCells(ImageFindings &out, const SheetPlacement &placed, const QTransform &layout)
{
    const int sheet = placed.valid ? placed.sheet : out.setPage;
    for (MarkerFinding &f : out.markers) {
        if (f.cell > 0)
            continue;
        f.cell = SheetLayout::cellAt(layout, f.centerPx);
        f.sheet = f.cell > 0 ? sheet : 0;
    }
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
    PageSearch search(page, set, cancelled, out);
    search.readDiscs(bigDiscs(page));

    // A sheet of the set: every cell of it whose marker was not read is
    // looked at again where the layout says it lies.
    SheetPlacement placed = SheetLayout::place(out, set);
    if (placed.valid && !search.stopped() && search.lookAgain(placed))
        placed = SheetLayout::place(out, set);   // the sheet again, from all its markers
    ungradeSlanted(out, placed, search.ovalDiscs);
    addUnreadDiscs(out.markers, search.unread);
    sortInSetOrder(out.markers, set);
    QTransform layout = placed.sheetToImage;
    const bool footerSeen = readFooter(page, placed, out, layout, cancelled);
    if (out.sheet)
        nameCells(out, placed, layout);
    for (MarkerFinding &f : out.markers)
        PrintJudgement::judgeMarker(f, opts);
    PrintJudgement::judgeImage(out, opts, false);
    PrintJudgement::judgeSheet(out, set, footerSeen);
    return out;
}

PrintCheckReport PrintCheck::report(const QVector<ImageFindings> &images) const
{
    return PrintJudgement::report(set, opts, images);
}
