// SPDX-License-Identifier: Apache-2.0
#include "core/label/labelgrid.h"

#include <QRegularExpression>

#include <cmath>

#include "core/symbol/capacity.h"
#include "core/style/codeparam.h"
#include "core/render/markercomposer.h"
#include "core/render/pagesymbol.h"

namespace {

// Labels run from a stamp-sized one to a long shelf strip; ZPL's ^LL stops
// at 32000 dots, which is 1354 mm at 600 dpi.
constexpr double largestSideMm = 1000.0;

int dots(double mm, double perMm)
{
    return int(std::lround(mm * perMm));
}

} // namespace

bool LabelGrid::isSupportedDpi(int dpi)
{
    return dpi == 203 || dpi == 300 || dpi == 600;
}

bool LabelGrid::parseSize(const QString &text, double *widthMm, double *heightMm)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,4}(?:\\.\\d{1,2})?)\\s*[xX]\\s*(\\d{1,4}(?:\\.\\d{1,2})?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const double w = m.captured(1).toDouble();
    const double h = m.captured(2).toDouble();
    if (w < markerMm || h < markerMm || w > largestSideMm || h > largestSideMm)
        return false;
    *widthMm = w;
    *heightMm = h;
    return true;
}

QString LabelGrid::sizeText() const
{
    return QStringLiteral("%1x%2").arg(widthMm, 0, 'g', 6).arg(heightMm, 0, 'g', 6);
}

double LabelGrid::dotsPerMm() const
{
    return dpi == 203 ? 8.0 : dpi / 25.4;
}

int LabelGrid::widthDots() const
{
    return dots(widthMm, dotsPerMm());
}

int LabelGrid::heightDots() const
{
    return dots(heightMm, dotsPerMm());
}

int LabelGrid::markerDots() const
{
    return dots(markerMm, dotsPerMm());
}

double LabelGrid::dotsPerCanvasPixel() const
{
    return double(markerDots()) / MarkerCanvas().width;
}

QPoint LabelGrid::markerOrigin() const
{
    return QPoint((widthDots() - markerDots()) / 2, (heightDots() - markerDots()) / 2);
}

bool LabelGrid::holdsMarker() const
{
    return widthDots() >= markerDots() && heightDots() >= markerDots();
}

LabelSymbol labelSymbol(const CodeParam &param, const LabelGrid &grid)
{
    LabelSymbol s;
    const PageSymbol page = pageSymbol(param.moduleSize, param.encodeFormat);
    s.modules = page.modules;
    if (!page.isValid())
        return s;
    s.pageModuleMm = page.moduleMm;
    s.pageWidthMm = page.widthMm;
    s.pageHeightMm = page.heightMm;
    const double wanted = s.pageModuleMm * grid.dotsPerMm();
    // A module never shrinks to nothing: one dot is the least a printer makes.
    s.dotsPerModule = std::max(1, int(std::lround(wanted)));
    s.moduleMm = s.dotsPerModule / grid.dotsPerMm();
    s.widthMm = s.modules.width() * s.moduleMm;
    s.heightMm = s.modules.height() * s.moduleMm;
    return s;
}
