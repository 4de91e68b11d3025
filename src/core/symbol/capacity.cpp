// SPDX-License-Identifier: Apache-2.0
#include "core/symbol/capacity.h"

#include <dmtx.h>

#include <algorithm>
#include <limits>

// Estimates how much room a code takes and reads from libdmtx's symbol table what each size
// offers. The size functions first ask isKnownSymbolSize, so an unknown number yields their own
// fallback value and never enters the arithmetic.
bool isCapacityCjk(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

int capacityEstimate(const QString &code, QVector<CapacityExtra> *extras)
{
    int estimate = code.size();
    for (const QChar c : code) {
        const bool cjk = isCapacityCjk(c);
        // A CJK character is no digit either, so it takes both additions: 1 + 1 + 4 = 6. "A1中"
        // gives 3 + 1 + 5 = 9.
        if (!c.isDigit())
            estimate += 1;
        if (cjk)
            estimate += 4;
        if (extras && (cjk || !c.isDigit()))
            extras->append({c, cjk});
    }
    return estimate;
}

bool isKnownSymbolSize(int encodeFormat)
{
    return dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, encodeFormat) > 0;
}

QSize symbolModules(int encodeFormat)
{
    if (!isKnownSymbolSize(encodeFormat))
        return QSize();
    return QSize(dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, encodeFormat),
                 dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, encodeFormat));
}

int symbolCapacityLimit(int encodeFormat)
{
    if (!isKnownSymbolSize(encodeFormat))
        return -1;
    return 2 * dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, encodeFormat);
}

int symbolPixelsPerModule(int moduleSize, int encodeFormat, int pixelsPerMm)
{
    if (!isKnownSymbolSize(encodeFormat))
        return 0;
    // A known size is never negative, so the divisor is at least 10. With moduleSize 30, size 2
    // and 12 pixels per mm this is 360 / 14 = 25.
    const qint64 pixels = qint64(moduleSize) * pixelsPerMm / (2 * qint64(encodeFormat) + 10);
    return int(std::clamp<qint64>(pixels, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}
