// SPDX-License-Identifier: Apache-2.0
#ifndef FIELDFAULTS_H
#define FIELDFAULTS_H

#include <QImage>
#include <QPolygonF>
#include <QStringList>
#include <QVector>

#include "core/style/codeparam.h"
#include "syntheticscan.h"

// What a sheet goes through between the printer and the check out on a
// site: a camera held at a slant, uneven light, a shaking hand, a lens out
// of focus, sensor noise. Applied in that order to syntheticSheet's page
// (ScanTruth::scratchedCell scratches a marker in the print itself).
struct FieldFaults
{
    double noiseSigma = 0;          // Gaussian grey noise, fixed seed
    enum class Light { Even, Gradient, Vignette, ShadowBand };
    Light light = Light::Even;
    double lightFloor = 1.0;        // the darkest part's share of the light: 0.4 = falls to 40 %
    double tiltDeg = 0;             // camera tilted about an axis in the page's plane (perspective)
    double tiltAxisDeg = 90;        // that axis's direction on the page: 90 vertical, 0 horizontal, 45 a diagonal
    double motionBlurPx = 0;        // length of a straight motion blur
    double motionBlurDeg = 0;       // its direction, counter-clockwise as seen
    double gaussianBlurPx = 0;      // sigma of a defocus blur
    bool statesResolution = true;   // false: the image states none (a phone photo)
};

struct FieldScan
{
    QImage image;                   // Format_Grayscale8; dots per metre set only when statesResolution
    double dpi = 0;                 // the true resolution at the page centre along the tilt axis
                                    // (across it cos(tilt) times that)
    QVector<QPolygonF> cells;       // per cell (index = cell - 1), its 60 mm marker square on the image, px:
                                    // top left, top right, bottom right, bottom left as printed
};

// syntheticSheet(values, style, truth), then `faults`. Every cell of the
// sheet has its polygon, a blank one too.
FieldScan fieldSheet(const QStringList &values, const CodeParam &style, const ScanTruth &truth,
                     const FieldFaults &faults);

// The faults alone, on any grey image: `image` as it comes out, `points`
// moved where the perspective puts them.
QImage applyFieldFaults(const QImage &grey, const FieldFaults &faults, QVector<QPolygonF> *points = nullptr);

#endif // FIELDFAULTS_H
