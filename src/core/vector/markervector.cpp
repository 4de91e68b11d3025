// SPDX-License-Identifier: Apache-2.0
#include "core/vector/markervector.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>

#include "core/symbol/capacity.h"
#include "core/render/markerbackdrop.h"
#include "core/vector/markervectortext.h"
#include "core/symbol/symbolencoder.h"

namespace {

// Turns a marker into filled vector shapes in canvas pixels and paints such shapes through
// QPainter. One half depends on the style alone: StyleBuilder collects the figures in paint order
// and the axis labels follow. The other half depends on the value and holds caption glyphs and
// merged dark modules. Greys are chosen as light on dark and then XORed with a flip byte taken
// from the param, so both halves need the same param. Painting the style fills the whole canvas,
// so it has to come before the value.
constexpr uchar light = 255;   // as painted, before the scheme's flip
constexpr uchar dark = 0;

struct Disc
{
    QPointF centre;
    qreal radius;
};

QPainterPath discPath(const Disc &d)
{
    QPainterPath path;
    path.addEllipse(d.centre, d.radius, d.radius);
    return path;
}

// QPainter's aliased ellipse in a whole-pixel square of side 2r fills the
// pixels whose centres lie within r - 0.5 of the square's centre pixel's
// centre, its one-pixel outline those up to r + 0.5.
QPointF pixelCentre(qreal x, qreal y) { return QPointF(x + 0.5, y + 0.5); }

// Appends to the caller's vector in paint order and remembers the light discs, which circle()
// needs to decide about rings. It holds a reference, so the MarkerStyleVector must outlive it.
class StyleBuilder
{
public:
    StyleBuilder(MarkerStyleVector &out, uchar flip) : out(out), flip(flip) {}

    void fill(const QPainterPath &path, uchar painted)
    {
        VectorShape shape;
        shape.path = path;
        shape.path.setFillRule(Qt::WindingFill);
        shape.grey = painted ^ flip;
        out.shapes.append(shape);
    }
    // A white circle with the black outline: the ring only where it covers
    // something light painted before, else it is ground on ground.
    void circle(const QPointF &centre, qreal r)
    {
        const Disc outer{centre, r + 0.5};
        const Disc inner{centre, r - 0.5};
        // Discs that only touch do not count. After a circle of r = 10, whose light disc has
        // radius 9.5, one of r = 5 tests against 9.5 + 5.5 = 15: at a centre distance of 14 its
        // ring is drawn, at 15 it is not.
        const bool ringShows = std::any_of(lightDiscs.begin(), lightDiscs.end(), [&](const Disc &d) {
            return QLineF(d.centre, outer.centre).length() < d.radius + outer.radius;
        });
        if (ringShows)
            fill(discPath(outer), dark);
        // A radius of 0 gives -0.5 here, so no light disc is drawn or remembered. Remembering
        // comes after the ring test, so a circle is not tested against itself.
        if (inner.radius > 0) {
            fill(discPath(inner), light);
            lightDiscs.append(inner);
        }
    }
    void dot(const QPointF &centre, qreal r) { fill(discPath(Disc{centre, r + 0.5}), dark); }
    void rect(const QRectF &r, uchar painted)
    {
        if (r.isEmpty())
            return;
        QPainterPath path;
        path.addRect(r);
        fill(path, painted);
    }

private:
    MarkerStyleVector &out;
    uchar flip;
    QVector<Disc> lightDiscs;
};

// XOR with 0xff swaps 0 and 255, XOR with 0x00 leaves them: on a black ground dark stays 0,
// otherwise it becomes 255.
uchar flipOf(const CodeParam &param) { return param.isBlackGround() ? 0x00 : 0xff; }

// Dark module runs of each row, runs alike in consecutive rows merged into
// one taller rectangle; only modules within columns/rows `visible`.
QVector<QRect> mergedModules(const QImage &modules, const QRect &visible)
{
    QVector<QRect> done;
    // A run continues a rectangle only when both its ends match the row above. Dark columns 2 to 4
    // in rows 0 and 1, then 2 to 5 in row 2, give QRect(2, 0, 3, 2) and QRect(2, 2, 4, 1).
    std::map<std::pair<int, int>, QRect> open;   // (first, last column) -> growing rect
    // The extra pass below the last row reads no pixels; its empty `next` makes the rectangles
    // still open close.
    for (int y = visible.top(); y <= visible.bottom() + 1; ++y) {
        std::map<std::pair<int, int>, QRect> next;
        if (y <= visible.bottom()) {
            const uchar *row = modules.constScanLine(y);
            for (int x = visible.left(); x <= visible.right();) {
                if (row[x] != 0) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x <= visible.right() && row[x] == 0)
                    ++x;
                const std::pair<int, int> key(first, x - 1);
                const auto above = open.find(key);
                if (above != open.end()) {
                    QRect grown = above->second;
                    grown.setBottom(y);
                    next.emplace(key, grown);
                    open.erase(above);
                } else {
                    next.emplace(key, QRect(first, y, x - first, 1));
                }
            }
        }
        for (const auto &closed : open)
            done.append(closed.second);
        open.swap(next);
    }
    // Top to bottom, left to right: neighbours in the output stay near.
    std::sort(done.begin(), done.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    return done;
}

} // namespace

QPainterPath SymbolVector::path() const
{
    QPainterPath out;
    const int k = pixelsPerModule;
    for (const QRect &m : modules)
        out.addRect(QRect(origin + m.topLeft() * k, m.size() * k) & place);
    return out;
}

bool SymbolVector::cut() const
{
    // Each edge of the place must lie a whole number of modules from the origin. QRect::right()
    // and bottom() name the last pixel inside, hence the + 1: with k = 4 and origin 10, a place
    // from 10 that is 82 px wide leaves (92 - 10) % 4 = 2, so it cuts. Testing k > 0 first avoids
    // a division by zero.
    const int k = pixelsPerModule;
    return k > 0
        && ((place.left() - origin.x()) % k || (place.top() - origin.y()) % k
            || (place.right() + 1 - origin.x()) % k || (place.bottom() + 1 - origin.y()) % k);
}

MarkerStyleVector markerStyleVector(const CodeParam &param, const MarkerCanvas &canvas)
{
    MarkerStyleVector out;
    out.canvas = QSize(canvas.width, canvas.height);
    const uchar flip = flipOf(param);
    out.ground = dark ^ flip;
    StyleBuilder shapes(out, flip);

    // The figures MarkerPainting::circles() uses, whole pixels as it rounds them.
    const int ppm = canvas.pixelsPerMm;
    const int bigRadius = (param.bigCircleDia * ppm) / 2;
    const int smallRadius = (param.smallCircleDia * ppm) / 2;
    const int innerRadius = (param.innerCircleDia * ppm) / 2;
    const int corner = param.smallCircleLocation * ppm;
    const int cx = canvas.centerX;
    const int cy = canvas.centerY;
    // The big circle goes first, so that its light disc is known when the small ones ask whether
    // their rings show.
    shapes.circle(pixelCentre(cx, cy), bigRadius);
    if (param.useSmallCircle) {
        const QPointF centres[4] = {
            pixelCentre(cx - corner, cy - corner), pixelCentre(cx - corner, cy + corner),
            pixelCentre(cx + corner, cy - corner), pixelCentre(cx + corner, cy + corner),
        };
        for (const QPointF &c : centres)
            shapes.circle(c, smallRadius);
        if (param.useInnerCircle)
            for (const QPointF &c : centres)
                shapes.dot(c, innerRadius);
    }

    // Six-pixel pen with square caps: each line's rectangle reaches 3 px
    // past both ends, cut to the canvas as the raster is.
    const int length = param.assistLineLength * ppm;
    const int midX = canvas.width / 2;
    const int midY = canvas.height / 2;
    const QRectF whole(0, 0, canvas.width, canvas.height);
    // Lines from the top, left, bottom and right edges in turn. At length 100 the first spans y =
    // -3 to 103, of which 0 to 103 stays. They come after the circles and so cover them where they
    // meet.
    shapes.rect(QRectF(midX - 3, -3, 6, length + 6) & whole, light);
    shapes.rect(QRectF(-3, midY - 3, length + 6, 6) & whole, light);
    shapes.rect(QRectF(midX - 3, canvas.height - length - 3, 6, length + 6) & whole, light);
    shapes.rect(QRectF(canvas.width - length - 3, midY - 3, length + 6, 6) & whole, light);

    if (param.printAxis) {
        const QFont font = markerCaptionFont(param.textFontSize);
        out.shapes += baselineGlyphs(QStringLiteral("Y+"), font, QPointF(midX + 20, 70),
                                     light ^ flip);
        out.shapes += baselineGlyphs(QStringLiteral("X+"), font,
                                     QPointF(canvas.width - 90, midY - 30), light ^ flip);
    }
    return out;
}

MarkerValueVector markerValueVector(const QString &code, const QImage &modules,
                                    int pixelsPerModule, const CodeParam &param,
                                    const MarkerCanvas &canvas)
{
    MarkerValueVector out;
    const int k = pixelsPerModule;
    if (modules.isNull() || k < 1)
        return out;
    const QImage grey = modules.format() == QImage::Format_Grayscale8
        ? modules
        : modules.convertToFormat(QImage::Format_Grayscale8);
    const uchar flip = flipOf(param);
    out.caption = centredGlyphs(code, markerCaptionFont(param.textFontSize),
                                markerCaptionBox(canvas), light ^ flip);

    // Placed as MarkerDrawer::drawModules() places it.
    SymbolVector &symbol = out.symbol;
    symbol.pixelsPerModule = k;
    symbol.place = MarkerBackdrop::symbolPlace(grey.size() * k, canvas);
    // The halves are whole numbers: 21 modules of 5 px make 105, half of that is 52, so with
    // centerX = 100 column 0 starts at pixel 48.
    symbol.origin = QPoint(canvas.centerX - grey.width() * k / 2,
                           canvas.centerY - grey.height() * k / 2);
    symbol.light = light ^ flip;
    symbol.dark = dark ^ flip;
    // The caption is kept here, and since pixelsPerModule is already set, isNull() stays false for
    // a value without a visible symbol.
    if (symbol.place.isEmpty())
        return out;
    // The place's first and last pixels, counted from the symbol's corner. Dividing by k gives the
    // modules they fall in, so partly visible ones are kept: with k = 4, pixels 6 to 17 give
    // modules 1 to 4, which path() later trims.
    const QPoint first = symbol.place.topLeft() - symbol.origin;
    const QPoint last = symbol.place.bottomRight() - symbol.origin;
    symbol.modules = mergedModules(grey, QRect(QPoint(first.x() / k, first.y() / k),
                                               QPoint(last.x() / k, last.y() / k)));
    return out;
}

MarkerValueVector markerValueVector(const QString &code, const CodeParam &param,
                                    const MarkerCanvas &canvas)
{
    // Size and scale are known without the code, so an oversized symbol is turned away before
    // anything is encoded. The product is taken in 64 bits so that it cannot overflow an int. A
    // null image from the encoder becomes a null value in the overload above.
    const int k = symbolPixelsPerModule(param.moduleSize, param.encodeFormat, canvas.pixelsPerMm);
    const QSize size = symbolModules(param.encodeFormat);
    // The renderer's bound: no symbol larger than it agrees to draw.
    if (k < 1 || !size.isValid()
        || qint64(std::max(size.width(), size.height())) * k > maxSymbolSide(canvas))
        return MarkerValueVector();
    return markerValueVector(code, encodeModules(code.toUtf8(), param.encodeFormat).image, k,
                             param, canvas);
}

namespace {

void paintShapes(QPainter &painter, const QVector<VectorShape> &shapes)
{
    for (const VectorShape &s : shapes) {
        // Set for each shape, because figures need hard pixel edges while glyphs are smoothed; the
        // callers' save() and restore() undo it.
        painter.setRenderHint(QPainter::Antialiasing, s.glyph);
        painter.fillPath(s.path.translated(s.at), QColor(s.grey, s.grey, s.grey));
    }
}

} // namespace

void paintMarkerVector(QPainter &painter, const MarkerStyleVector &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), style.canvas), QColor(style.ground, style.ground, style.ground));
    painter.setClipRect(QRect(QPoint(0, 0), style.canvas), Qt::IntersectClip);
    paintShapes(painter, style.shapes);
    painter.restore();
}

void paintMarkerVector(QPainter &painter, const MarkerValueVector &value)
{
    painter.save();
    paintShapes(painter, value.caption);
    const SymbolVector &s = value.symbol;
    if (!s.place.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(s.place, QColor(s.light, s.light, s.light));
        painter.fillPath(s.path(), QColor(s.dark, s.dark, s.dark));
    }
    painter.restore();
}
