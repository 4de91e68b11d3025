// SPDX-License-Identifier: Apache-2.0
// What the written files print against what the site map says they print:
// the command-line tool writes the 60 mm PDF, the A4 sheets or the ZPL labels
// with the map beside them; pdftoppm (or the test's own ZPL reader) renders
// them and the symbol is measured on the render, apart from the program.
//
// The measurement is the bounding box of the symbol's modules found by
// growing a box from the marker's centre over the modules' colour (black on
// the black-ground scheme's white circle, white on the white-ground scheme's
// black circle). A DataMatrix's border (the solid L and the dotted timing
// pattern) spans the whole symbol, so the box is the symbol; the light gaps
// it bridges are at most one module, the quiet zone around it more. The map's
// module only sets that bridging width, never the measured extent.
#include "testmain.h"
#include "childprocess.h"
#include "csvreader.h"
#include "core/output/sheetpdf.h"
#include "zplreader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <cmath>

namespace {

ChildOutcome cli(const QStringList &args)
{
    return runToEnd(QStringLiteral(QIRA_CLI), args);
}

// The first marker's row of a map, by column name.
QHash<QString, QString> firstMapRow(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    if (!readRfc4180(text, &records) || records.size() < 2)
        return {};
    QHash<QString, QString> row;
    for (int i = 0; i < records.at(0).size(); ++i)
        row.insert(records.at(0).at(i), records.at(1).value(i));
    return row;
}

// The box of the pixels `ink` says are the symbol's, grown from a seed
// around `centre`: a side moves out while ink lies within `gap` pixels past
// it (over the box's span and a pixel either side, for ink touching only at
// a corner). Empty when no ink is near.
template<typename Ink>
QRect symbolBox(QSize size, QPoint centre, int gap, Ink ink)
{
    int left = centre.x() - gap, right = centre.x() + gap, top = centre.y() - gap, bottom = centre.y() + gap;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < size.width() && y < size.height(); };
    auto columnHasInk = [&](int x) {
        for (int y = top - 1; y <= bottom + 1; ++y)
            if (inside(x, y) && ink(x, y))
                return true;
        return false;
    };
    auto rowHasInk = [&](int y) {
        for (int x = left - 1; x <= right + 1; ++x)
            if (inside(x, y) && ink(x, y))
                return true;
        return false;
    };
    for (bool grown = true; grown;) {
        grown = false;
        for (int d = gap; d >= 1; --d)
            if (columnHasInk(left - d)) { left -= d; grown = true; break; }
        for (int d = gap; d >= 1; --d)
            if (columnHasInk(right + d)) { right += d; grown = true; break; }
        for (int d = gap; d >= 1; --d)
            if (rowHasInk(top - d)) { top -= d; grown = true; break; }
        for (int d = gap; d >= 1; --d)
            if (rowHasInk(bottom + d)) { bottom += d; grown = true; break; }
    }
    // The seed's own margin holds no ink once the box is tight: shrink to it.
    QRect box;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (inside(x, y) && ink(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// "8x32": rows x columns, as the map names the size.
QSize columnsRows(const QString &symbolSize)
{
    const QStringList parts = symbolSize.split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts.at(1).toInt(), parts.at(0).toInt()) : QSize();
}

} // namespace

class TestPrintedOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        ensureRuntimeDirectory(tmp);
    }

    void printedSymbolIsTheMapsFigure_data()
    {
        QTest::addColumn<QString>("symbolSize");
        QTest::addColumn<int>("backgroundColor");
        QTest::addColumn<QString>("output");   // page, sheet, or label at its dpi
        QTest::addColumn<int>("dpi");
        for (const char *size : {"14x14", "10x10", "8x32"})
            for (int scheme : {0, 1}) {
                const char *ground = scheme ? "black ground" : "white ground";
                QTest::addRow("%s %s 60 mm page", size, ground) << size << scheme << "page" << 600;
                QTest::addRow("%s %s sheet", size, ground) << size << scheme << "sheet" << 600;
                for (int dpi : {203, 300, 600})
                    QTest::addRow("%s %s label %d dpi", size, ground, dpi) << size << scheme << "label" << dpi;
            }
    }
    void printedSymbolIsTheMapsFigure()
    {
        QFETCH(QString, symbolSize);
        QFETCH(int, backgroundColor);
        QFETCH(QString, output);
        QFETCH(int, dpi);
        const QString dir = tmp.filePath(QStringLiteral("%1-%2-%3-%4").arg(symbolSize).arg(backgroundColor)
                                             .arg(output).arg(dpi));
        QStringList args{"values", "1", "2", "--set", "encodeFormat=" + symbolSize, "--set",
                         QStringLiteral("backgroundColor=%1").arg(backgroundColor), "--map", "map.csv",
                         "--out", dir, "--quiet"};
        if (output == "page")
            args << "--pdf" << "markers.pdf";
        else if (output == "sheet")
            args << "--sheets" << "markers.pdf";
        else
            args << "--zpl" << "labels.zpl" << "--printer-dpi" << QString::number(dpi);
        const ChildOutcome made = cli(args);
        QVERIFY2(made.status == 0, made.err);

        const QHash<QString, QString> row = firstMapRow(QDir(dir).filePath("map.csv"));
        QCOMPARE(row.value("value"), QStringLiteral("1"));
        const QSize modules = columnsRows(row.value("symbol_modules"));
        QVERIFY(modules.isValid());
        const bool label = output == "label";
        const QString prefix = label ? QStringLiteral("label_") : QString();
        bool ok1 = false, ok2 = false;
        const double mapWidth = row.value(prefix + "symbol_side_mm").toDouble(&ok1);
        const double mapHeight = row.value(prefix + "symbol_height_mm").toDouble(&ok2);
        QVERIFY2(ok1 && ok2, qPrintable(row.value(prefix + "symbol_side_mm")));

        // The symbol's modules are white on the white-ground scheme's black
        // circle, black on the black-ground scheme's white one.
        const bool inkIsBlack = backgroundColor == 1;
        QRect box;
        double pixelsPerMm = 0;
        if (label) {
            QFile f(QDir(dir).filePath("labels.zpl"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> labels = splitLabels(f.readAll());
            QCOMPARE(labels.size(), 2);
            const ParsedLabel parsed = parseLabel(labels.first());
            QVERIFY2(parsed.ok, qPrintable(parsed.error));
            // 203 dpi printers have 8 dots per mm; the others their dpi.
            pixelsPerMm = dpi == 203 ? 8.0 : dpi / 25.4;
            const QImage &dots = parsed.dots;
            const QPoint centre(parsed.pw / 2 - parsed.foX, parsed.ll / 2 - parsed.foY);
            const int modulePixels = row.value("label_module_dots").toInt();
            QVERIFY(modulePixels > 0);
            box = symbolBox(dots.size(), centre, modulePixels * 3 / 2, [&](int x, int y) {
                return (dots.constScanLine(y)[x] == 0) == inkIsBlack;
            });
        } else {
            const ChildOutcome raster = runToEnd(QStringLiteral("pdftoppm"),
                                                 {"-r", "600", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1",
                                                  "markers.pdf", "render"},
                                                 dir);
            QVERIFY2(raster.status == 0, raster.err);
            const QImage render = QImage(QDir(dir).filePath("render.png")).convertToFormat(QImage::Format_Grayscale8);
            QVERIFY(!render.isNull());
            pixelsPerMm = 600 / 25.4;
            const QPointF centreMm = output == "page" ? QPointF(30, 30) : SheetPdf::cellRectMm(0).center();
            const QPoint centre((centreMm * pixelsPerMm).toPoint());
            const int gap = int(std::ceil(row.value("module_mm").toDouble() * pixelsPerMm * 1.5));
            QVERIFY(gap > 0);
            box = symbolBox(render.size(), centre, gap, [&](int x, int y) {
                return (render.constScanLine(y)[x] < 128) == inkIsBlack;
            });
        }
        QVERIFY(!box.isEmpty());
        const double width = box.width() / pixelsPerMm;
        const double height = box.height() / pixelsPerMm;
        qInfo("%s %s: measured %.4f x %.4f mm, map %.4f x %.4f mm", qPrintable(output), qPrintable(symbolSize), width,
              height, mapWidth, mapHeight);
        QVERIFY2(std::abs(width - mapWidth) <= 0.05, qPrintable(QString::number(width - mapWidth)));
        QVERIFY2(std::abs(height - mapHeight) <= 0.05, qPrintable(QString::number(height - mapHeight)));
        if (label) {
            // Every module is the map's whole number of dots.
            QCOMPARE(box.width(), modules.width() * row.value("label_module_dots").toInt());
            QCOMPARE(box.height(), modules.height() * row.value("label_module_dots").toInt());
        } else {
            const double module = width / modules.width();
            QVERIFY2(std::abs(module - row.value("module_mm").toDouble()) <= 0.05 / modules.width() + 0.001,
                     qPrintable(QString::number(module)));
        }
    }
};

QIRA_TEST_MAIN(TestPrintedOutputs)
#include "tst_printedoutputs.moc"
