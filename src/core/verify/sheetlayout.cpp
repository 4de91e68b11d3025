// SPDX-License-Identifier: Apache-2.0
#include "core/verify/sheetlayout.h"

#include "core/verify/sheetfit.h"
#include "core/output/sheetpdf.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Finds where a sheet of the expected set lies on a page and gives its markers their cells. Read
// markers are grouped by sheet, and the sheet with the largest group is fitted, first as a flat
// scan and then, if that leaves too much error, as a page seen at an angle. An accepted fit writes
// rotation, scale and cells back into the findings; otherwise the medians of the markers' own
// figures are used and the placement stays invalid. The resulting transform is what cellAt()
// inverts to name the cell under an image point.
constexpr double mmPerInch = 25.4;
// Centres this far off the sheet's cells (mm) are not this sheet's layout.
constexpr double offLayoutMm = 2.0;
// Centres of a flat scan lie closer than this (mm) to the sheet's fit.
constexpr double flatRmsMm = 0.3;

// NaNs go first, since they would break the ordering std::sort needs. An even count averages the
// middle two: 1, 2, 4, 9 gives 3.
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

} // namespace

namespace SheetLayout {

SheetPlacement place(ImageFindings &image, const ExpectedSet &set)
{
    SheetPlacement out;
    QHash<int, QVector<int>> bySheet;
    for (int i = 0; i < image.markers.size(); ++i) {
        const MarkerFinding &m = image.markers[i];
        // The index is tested before it is used, and the cell must be at least 1 because `cell -
        // 1` is used below.
        if (m.read && m.setIndex >= 0 && set.markers()[m.setIndex].sheet > 0 && set.markers()[m.setIndex].cell > 0)
            bySheet[set.markers()[m.setIndex].sheet].append(i);
    }
    int sheet = 0;
    // Three is the fewest centres the fit takes; on a tie the sheet met first stays.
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
        // Units of the fit per mm, to bring the mm limits into them: at 10 px per mm, offLayoutMm
        // becomes 20 px.
        const double pitch = knownDpi ? 1.0 : (fit.scaleX + fit.scaleY) / 2;
        const QTransform toPx = knownDpi ? QTransform::fromScale(image.dpiX / mmPerInch, image.dpiY / mmPerInch)
                                         : QTransform();
        // A flat scan's centres lie within a few hundredths of a mm of the
        // fit; a page seen at an angle leaves tenths, which a homography
        // takes away: then its foreshortening is no printer's scale.
        const SheetFit seen = fit.valid && fit.rmsMm > flatRmsMm * pitch ? SheetFitter::fitPerspective(intended, found)
                                                                       : SheetFit();
        // The homography has more freedom and nearly always fits closer, so it must halve the
        // error at least: 0.8 against 0.3 is slanted, 0.8 against 0.5 is not.
        const bool slanted = seen.valid && seen.rmsMm < 0.5 * fit.rmsMm;
        if (fit.valid && fit.rmsMm < offLayoutMm * pitch && !slanted) {
            image.rotationDeg = fit.rotationDeg;
            // Without a resolution the fitted scales are px per mm, not printed against intended,
            // so they are not stored.
            if (knownDpi) {
                image.scaleX = fit.scaleX;
                image.scaleY = fit.scaleY;
            }
            out.valid = true;
            out.sheetToImage = fit.transform * toPx;
        } else if (slanted && seen.rmsMm < offLayoutMm * pitch) {
            // The homography sets no rotation, so the affine fit's is used.
            image.rotationDeg = fit.rotationDeg;
            out.valid = out.perspective = true;
            out.sheetToImage = seen.transform * toPx;
            for (MarkerFinding &m : image.markers)
                m.scaleX = m.scaleY = unknownFigure;
        }
        if (out.valid) {
            out.sheet = sheet;
            image.perspective = out.perspective;
            // Only the markers the fit was made from get a cell here; the others on the page are
            // left as they were.
            for (const int i : bySheet[sheet]) {
                const ExpectedMarker &e = set.markers()[image.markers[i].setIndex];
                image.markers[i].sheet = e.sheet;
                image.markers[i].cell = e.cell;
            }
            return out;
        }
    }
    // No sheet was placed: the page's figures are the medians over the read markers, whichever
    // sheet they name.
    QVector<double> angles, xs, ys;
    for (const MarkerFinding &f : image.markers) {
        if (!f.read)
            continue;
        angles << f.angleDeg;
        xs << f.scaleX;
        ys << f.scaleY;
    }
    image.rotationDeg = median(angles);
    image.scaleX = median(xs);
    image.scaleY = median(ys);
    return out;
}

int cellAt(const QTransform &sheetToImage, const QPointF &px)
{
    bool invertible = false;
    const QTransform back = sheetToImage.inverted(&invertible);
    if (!invertible)
        return 0;
    const QPointF mm = back.map(px);
    // Cells count from 0 in SheetPdf and from 1 in the findings, which leaves 0 free to mean none.
    for (int cell = 0; cell < SheetPdf::perSheet; ++cell)
        if (SheetPdf::cellRectMm(cell).contains(mm))
            return cell + 1;
    return 0;
}

} // namespace SheetLayout
