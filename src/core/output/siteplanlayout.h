// SPDX-License-Identifier: Apache-2.0
#ifndef SITEPLANLAYOUT_H
#define SITEPLANLAYOUT_H

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <optional>

#include "core/values/placement.h"

// The installer's plan laid out on paper, in paper millimetres (y down),
// once for every picture of it (the SVG plan, the PNG overview). The floor
// is drawn at 1:N, N the smallest of 1, 2, 5, 10, 20, 50, ... at which the
// whole drawing (markers, their labels' room, axes, title, scale bar) fits
// A1 one way round or the other. Texts have fixed paper sizes, so they print
// legibly at any N; each marker's label (value and PDF page) goes beside its
// square where it touches no square and no other label, and is left out,
// with a note saying so, where it cannot.
class SitePlanLayout
{
public:
    // A1, the largest sheet the drawing is fitted to.
    static constexpr double sheetLongMm = 841.0;
    static constexpr double sheetShortMm = 594.0;
    // Paper sizes of the texts (font size, em).
    static constexpr double valueFontMm = 2.2;
    static constexpr double pageFontMm = 2.0;   // the PDF page, under the value
    static constexpr double axisFontMm = 2.5;
    static constexpr double titleFontMm = 5.0;
    static constexpr double noteFontMm = 3.0;
    // Squares smaller than this on paper are drawn this big.
    static constexpr double minMarkerMm = 1.0;

    enum class Anchor { Start, Middle, End };
    struct Text
    {
        QPointF at;   // baseline point the anchor refers to
        QString text;
        double sizeMm = 0.0;
        Anchor anchor = Anchor::Start;
        bool bold = false;
    };
    struct Marker
    {
        QPointF centre;
        double angleDeg = 0.0;   // counter-clockwise, as on the floor
    };
    struct Label
    {
        QRectF box;   // what the two lines cover, for the overlap test
        int marker = -1;   // whose: an index into markers
        Text value;
        Text page;
    };
    struct Axis
    {
        QPointF from, to;        // to: the arrow's tip
        QVector<QPointF> ticks;  // where each tick leaves the axis
        QPointF tickOffset;      // a tick's other end, relative to its start
        QVector<Text> tickTexts;
        Text name;
    };
    struct ScaleBar
    {
        QRectF bar;              // paper; its width is siteMm / scale
        qint64 siteMm = 0;       // the length it stands for
        int divisions = 1;       // alternate black and white parts
        Text zero, length, ratio;
    };

    qint64 scale = 1;            // the N of 1:N
    QSizeF paper;                // the drawing's size on paper
    QRectF plot;                 // the markers and their labels' room
    double markerMm = 60.0;      // a marker's edge on the floor
    double markerEdge = 0.0;     // and on paper
    QVector<Marker> markers;
    QVector<Label> labels;
    int leftOut = 0;             // positioned markers whose label was left out
    Axis xAxis, yAxis;
    std::optional<QPointF> origin;   // the floor's (0, 0), when inside the plot
    QPointF northBase, northTip;
    Text north;
    ScaleBar bar;
    QVector<Text> texts;         // title, legend, the left-out note

    // `tableName` is the site map table the left-out note points to.
    static SitePlanLayout make(const MarkerPlacements &placements,
                               const QString &tableName = QString(), double markerMm = 60.0);

    // A floor point (millimetres, y up) on paper.
    QPointF toPaper(double xMm, double yMm) const;
    bool markersEnlarged() const { return markerEdge > markerMm / double(scale) + 1e-9; }
    QString ratioText() const;   // "1:50"

    // 1, 2 or 5 times a power of ten: the smallest not below `v`, the
    // largest not above it (at least 1).
    static qint64 seriesAtLeast(double v);
    static qint64 seriesAtMost(double v);
    // Estimated advance of a text at the given font size, on the wide side
    // of common sans-serif faces, so that estimated boxes hold the real text.
    static double textWidthMm(const QString &text, double fontMm);

private:
    struct Site;

    // The steps of make(), once the scale and the plot are set.
    void placeLabels(const QVector<Site> &sites);
    void addAxes();
    void addScaleBar();
    void addTexts(int positioned, const QString &tableName);

    double siteLeft = 0.0;       // floor x at plot.left()
    double siteTop = 0.0;        // floor y at plot.top()
    double siteRight = 0.0;
    double siteBottom = 0.0;
};

#endif // SITEPLANLAYOUT_H
