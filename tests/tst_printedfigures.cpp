// SPDX-License-Identifier: Apache-2.0
// What the site map says is printed: the 60 mm page's symbol measured in the
// rendered marker itself, and a label printer's figures at its dots.
#include "testmain.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <cmath>

#include "core/style/codeparam.h"
#include "core/label/labelgrid.h"
#include "core/render/markerrenderer.h"
#include "core/render/pagesymbol.h"
#include "core/values/placement.h"
#include "core/output/sitemaptable.h"

namespace {

constexpr double pagePxPerMm = 1334.0 / 60.0;   // 22.233 px/mm

// The symbol's extent in the marker: it is drawn light on the dark disc, its
// solid finder column and row reaching its left, bottom, top and right
// edges, so the light region joined to the finder spans the whole symbol.
QRect symbolExtent(const QImage &marker)
{
    const QImage g = marker.convertToFormat(QImage::Format_Grayscale8);
    const int y = g.height() / 2;
    const auto light = [&g](int x, int yy) { return g.constScanLine(yy)[x] >= 128; };
    // The first light pixel after a long dark run (the disc) on the middle row.
    int seed = -1, dark = 0;
    for (int x = 0; x < g.width() / 2 && seed < 0; ++x) {
        if (!light(x, y))
            ++dark;
        else if (dark >= 180)
            seed = x;
        else
            dark = 0;
    }
    if (seed < 0)
        return QRect();
    QVector<bool> seen(g.width() * g.height(), false);
    QVector<QPoint> todo{QPoint(seed, y)};
    seen[y * g.width() + seed] = true;
    QRect box(seed, y, 1, 1);
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        box = box.united(QRect(p, QSize(1, 1)));
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (q.x() < 0 || q.y() < 0 || q.x() >= g.width() || q.y() >= g.height())
                continue;
            const int i = q.y() * g.width() + q.x();
            if (!seen[i] && light(q.x(), q.y())) {
                seen[i] = true;
                todo.append(q);
            }
        }
    }
    return box;
}

CodeParam groundStyle(int encodeFormat)
{
    CodeParam style = CodeParam::groundDefaults();
    style.encodeFormat = encodeFormat;
    return style;
}

MarkerPlacement placed(const QString &value, const CodeParam &style)
{
    MarkerPlacement p = Placement::fromValue(value, PlacementMode::GroundSingle);
    Placement::setStyle(p, style);
    return p;
}

int column(const char *name)
{
    return SiteMapTable::columns().indexOf(QLatin1String(name));
}

} // namespace

class TestPrintedFigures : public QObject
{
    Q_OBJECT

private slots:
    // The map's page figures are what the rendered marker measures, and what
    // was measured of the printed pages (22.67 mm for 14x14, 11.51 x 2.88 mm
    // for 8x32 at the ground style's 23 mm).
    void pageFigures_data()
    {
        QTest::addColumn<int>("encodeFormat");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("modules");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("10x10") << 0 << "123456" << "10x10" << 22.49 << 22.49;
        QTest::newRow("14x14") << 2 << "7Md577" << "14x14" << 22.67 << 22.67;
        QTest::newRow("8x32") << 25 << "7Md577" << "8x32" << 11.51 << 2.88;
    }
    void pageFigures()
    {
        QFETCH(int, encodeFormat);
        QFETCH(QString, value);
        QFETCH(QString, modules);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        const CodeParam style = groundStyle(encodeFormat);
        const MarkerResult marker = renderMarker(value, style);
        QVERIFY(marker.ok());
        QCOMPARE(marker.image.width(), 1334);
        const QRect box = symbolExtent(marker.image);
        QVERIFY(!box.isEmpty());
        const double measuredW = box.width() / pagePxPerMm, measuredH = box.height() / pagePxPerMm;
        QVERIFY2(std::abs(measuredW - widthMm) < 0.005 && std::abs(measuredH - heightMm) < 0.005,
                 qPrintable(QString("%1 x %2 mm").arg(measuredW).arg(measuredH)));

        const QStringList row = SiteMapTable::fields(placed(value, style));
        QCOMPARE(row.at(column("symbol_size")), modules);
        QCOMPARE(row.at(column("symbol_modules")), modules);
        QCOMPARE(row.at(column("style_symbol_side_mm")), QString("23"));
        // To the map's 0.1 um: the measured pixels over 22.233 px/mm.
        QCOMPARE(row.at(column("symbol_side_mm")).toDouble(), std::round(measuredW * 1e4) / 1e4);
        QCOMPARE(row.at(column("symbol_height_mm")).toDouble(), std::round(measuredH * 1e4) / 1e4);
        const PageSymbol page = pageSymbol(style.moduleSize, encodeFormat);
        QCOMPARE(box.width(), page.modules.width() * page.pixelsPerModule);
        QCOMPARE(row.at(column("module_mm")).toDouble(),
                 std::round(measuredW / page.modules.width() * 1e4) / 1e4);
        // No label was written: no label figures.
        for (const char *name : {"zpl_file", "zpl_label", "label_symbol_side_mm",
                                 "label_symbol_height_mm", "label_module_dots"})
            QVERIFY2(row.at(column(name)).isEmpty(), name);
    }

    // A labelled marker's row names its label and what the label printer
    // prints of it at its dots, as the style dialog states.
    void labelFigures_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("encodeFormat");
        for (const int dpi : {203, 300, 600})
            for (const int format : {0, 2, 25})
                QTest::addRow("%d dpi, %s", dpi, qPrintable(Placement::symbolSizeText(format)))
                    << dpi << format;
    }
    void labelFigures()
    {
        QFETCH(int, dpi);
        QFETCH(int, encodeFormat);
        const CodeParam style = groundStyle(encodeFormat);
        LabelGrid grid;
        grid.dpi = dpi;
        const LabelSymbol label = labelSymbol(style, grid);
        QVERIFY(label.isValid());
        MarkerPlacement p = placed(QStringLiteral("123456"), style);
        p.zplFile = QStringLiteral("labels_x.zpl");
        p.zplLabel = 7;
        const QStringList row = SiteMapTable::fields(p, &grid);
        QCOMPARE(row.at(column("zpl_file")), QString("labels_x.zpl"));
        QCOMPARE(row.at(column("zpl_label")), QString("7"));
        QCOMPARE(row.at(column("label_module_dots")), QString::number(label.dotsPerModule));
        QCOMPARE(row.at(column("label_symbol_side_mm")).toDouble(), std::round(label.widthMm * 1e4) / 1e4);
        QCOMPARE(row.at(column("label_symbol_height_mm")).toDouble(),
                 std::round(label.heightMm * 1e4) / 1e4);
        // The dots are whole and the printer's: dots per module over its dots per mm.
        const double dotsPerMm = dpi == 203 ? 8.0 : dpi / 25.4;
        QVERIFY(std::abs(label.widthMm - label.modules.width() * label.dotsPerModule / dotsPerMm) < 1e-9);
        // The page's figures stay in their own columns.
        QCOMPARE(row.at(column("symbol_side_mm")).toDouble(), std::round(label.pageWidthMm * 1e4) / 1e4);
    }
};

QIRA_TEST_MAIN(TestPrintedFigures)
#include "tst_printedfigures.moc"
