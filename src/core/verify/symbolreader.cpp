// SPDX-License-Identifier: Apache-2.0
#include "core/verify/symbolreader.h"

#include "core/verify/discfinder.h"
#include "core/verify/pagelight.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace SymbolReader {

namespace {

// Far more than a symbol needs to read, and a reader slows with the area.
constexpr int largestCrop = 2000;
// Fewer px across than this leave a 26 x 26 symbol under 3 px a module.
constexpr int smallestCrop = 90;

// Levels spread so the darkest 1 % are black and the lightest 1 % white.
void stretch(QImage &grey)
{
    std::array<int, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const qint64 total = qint64(grey.width()) * grey.height(), cut = total / 100;
    int low = 0, high = 255;
    for (qint64 n = 0; low < 255 && (n += histogram[size_t(low)]) <= cut;)
        ++low;
    for (qint64 n = 0; high > 0 && (n += histogram[size_t(high)]) <= cut;)
        --high;
    if (high - low < 8)
        return;
    std::array<uchar, 256> map{};
    for (int v = 0; v < 256; ++v)
        map[size_t(v)] = uchar(std::clamp((v - low) * 255 / (high - low), 0, 255));
    for (int y = 0; y < grey.height(); ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = map[row[x]];
    }
}

// One crop, both polarities: the white-ground markers print the symbol
// light on the dark circle. `origin` and `factor` map the crop to the page.
ReadSymbol readCrop(QImage crop, const QPoint &origin, int factor)
{
    ReadSymbol out;
    if (crop.isNull())
        return out;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            crop.invertPixels();
        const ZXing::ImageView view(crop.constBits(), crop.width(), crop.height(), ZXing::ImageFormat::Lum,
                                    crop.bytesPerLine());
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            continue;
        const auto &raw = result.bytes();
        out.bytes = QByteArray(reinterpret_cast<const char *>(raw.data()), int(raw.size()));
        const ZXing::Position &p = result.position();
        const ZXing::PointI points[4] = {p.topLeft(), p.topRight(), p.bottomRight(), p.bottomLeft()};
        for (int i = 0; i < 4; ++i)
            out.corners[i] = QPointF(origin.x() + (points[i].x + 0.5) * factor,
                                     origin.y() + (points[i].y + 0.5) * factor);
        out.found = true;
        return out;
    }
    return out;
}

QImage cropOf(const QImage &page, const QRect &inside, int factor)
{
    return DiscFinder::reduced(page.copy(inside), factor);
}

} // namespace

ReadSymbol readIn(const QImage &page, const QRect &area, int targetSide)
{
    const QRect inside = area.intersected(page.rect());
    if (inside.isEmpty())
        return ReadSymbol();
    const int factor = std::max(1, int(std::floor(std::max(inside.width(), inside.height()) / double(targetSide))));
    return readCrop(cropOf(page, inside, factor), inside.topLeft(), factor);
}

ReadSymbol readAround(const QImage &page, const QPointF &centre, double diameter,
                      const std::function<bool()> &cancelled)
{
    const auto areaOf = [&](double side) {
        const int s = int(side * diameter);
        return QRect(int(centre.x()) - s / 2, int(centre.y()) - s / 2, s, s).intersected(page.rect());
    };
    const QRect tight = areaOf(0.85), wide = areaOf(1.05);
    if (tight.isEmpty())
        return ReadSymbol();
    const int side = std::max(tight.width(), tight.height());
    // First the one copy that reads a clean print; then what a plain reader
    // tries on a poor one: the crop whole, reduced 2 and 3 times (noise
    // averaged away), its contrast stretched where the light is poor.
    const int first = std::max(1, side / 800);
    std::vector<int> factors{first};
    for (const int f : {1, 2, 3, 2 * first, 3 * first})
        if (std::find(factors.begin(), factors.end(), f) == factors.end() && side / f >= smallestCrop
            && side / f <= largestCrop)
            factors.push_back(f);
    for (const int f : factors) {
        if (cancelled && cancelled())
            return ReadSymbol();
        const ReadSymbol r = readCrop(cropOf(page, tight, f), tight.topLeft(), f);
        if (r.found)
            return r;
    }
    for (const int f : {first, 2 * first}) {
        if (cancelled && cancelled())
            return ReadSymbol();
        if (side / f < smallestCrop)
            continue;
        QImage crop = PageLight::flattened(cropOf(page, tight, f));
        stretch(crop);
        const ReadSymbol r = readCrop(crop, tight.topLeft(), f);
        if (r.found)
            return r;
    }
    if (wide != tight && !(cancelled && cancelled())) {
        const int f = std::max(1, std::max(wide.width(), wide.height()) / 1200);
        return readCrop(cropOf(page, wide, f), wide.topLeft(), f);
    }
    return ReadSymbol();
}

} // namespace SymbolReader
