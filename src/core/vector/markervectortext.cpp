// SPDX-License-Identifier: Apache-2.0
#include "core/vector/markervectortext.h"

#include "core/render/markercomposer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPair>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <QtMath>

namespace {

// Outlines once per thread, font and glyph: a run's captions repeat their
// letters. FreeType's outline follows the glyph load before it (the raster
// text's load shifts it by a few hundredths of a pixel), so the first one is
// taken right after loading the glyph's image: the same bytes whatever the
// thread drew before, and the same for every later marker. Keyed by the
// font's description, not the font itself, so no font engine outlives the
// application in the cache.
QPainterPath glyphOutline(const QRawFont &font, const QString &fontKey, quint32 glyph)
{
    thread_local QHash<QPair<QString, quint32>, QPainterPath> outlines;
    const QPair<QString, quint32> key(fontKey, glyph);
    const auto known = outlines.constFind(key);
    if (known != outlines.constEnd())
        return *known;
    font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
    QPainterPath path = font.pathForGlyph(glyph);
    path.setFillRule(Qt::WindingFill);
    outlines.insert(key, path);
    return path;
}

// The font at the canvas's resolution, not the screen's: the raster marker
// is painted at markerDotsPerMeter whatever screen is attached.
QFont canvasFont(const QFont &font)
{
    QImage device(1, 1, QImage::Format_RGB888);
    device.setDotsPerMeterX(markerDotsPerMeter);
    device.setDotsPerMeterY(markerDotsPerMeter);
    return QFont(font, &device);
}

void appendGlyphs(QVector<VectorShape> &out, const QTextLine &line, const QPointF &offset,
                  uchar grey)
{
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QString fontKey = QStringLiteral("%1/%2/%3/%4/%5")
                                    .arg(raw.familyName(), raw.styleName())
                                    .arg(raw.pixelSize())
                                    .arg(raw.weight())
                                    .arg(int(raw.style()));
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < indexes.size(); ++i) {
            VectorShape shape;
            shape.path = glyphOutline(raw, fontKey, indexes.at(i));
            if (shape.path.isEmpty())
                continue;   // a space
            shape.at = offset + positions.at(i);
            shape.grey = grey;
            shape.glyph = true;
            out.append(shape);
        }
    }
}

} // namespace

QVector<VectorShape> centredGlyphs(const QString &text, const QFont &font, const QRect &box,
                                   uchar grey)
{
    // The layout QPainter::drawText(QRect, ...) makes: lines on whole pixels
    // one under another, the block centred, each line centred on its own.
    QString shown = text;
    for (QChar &c : shown) {
        if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    const QFont bound = canvasFont(font);
    QTextLayout layout(shown, bound);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(bound).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0x01000000);
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    QVector<VectorShape> out;
    const qreal yoff = (box.height() - height) / 2;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal xoff = (box.width() - line.horizontalAdvance()) / 2;
        appendGlyphs(out, line, QPointF(box.x() + xoff, box.y() + yoff), grey);
    }
    return out;
}

QVector<VectorShape> baselineGlyphs(const QString &text, const QFont &font,
                                    const QPointF &baseline, uchar grey)
{
    QTextLayout layout(text, canvasFont(font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    QVector<VectorShape> out;
    if (line.isValid())
        appendGlyphs(out, line, baseline - QPointF(0, line.ascent()), grey);
    return out;
}
