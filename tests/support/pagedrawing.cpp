// SPDX-License-Identifier: Apache-2.0
#include "pagedrawing.h"

#include <QFont>
#include <QFontMetricsF>

#include <QFile>
#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>

namespace {

constexpr double ptPerMm = 72.0 / 25.4;

QByteArray bytes(const std::shared_ptr<Buffer> &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), int(buffer->getSize()));
}

// The sheets' texts are the glyphs of the label font ("黑体"): their
// advances as Qt measures them, per 1000 em.
double labelUnits(char c)
{
    static const QFontMetricsF metrics([] {
        QFont f(QStringLiteral("黑体"));
        f.setPixelSize(1000);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }());
    return metrics.horizontalAdvance(QLatin1Char(c));
}

} // namespace

Document readDocument(const QString &path)
{
    Document doc;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    const QByteArray file = QFile::encodeName(path);
    pdf.processFile(file.constData());
    for (QPDFObjectHandle &o : pdf.getAllObjects())
        if (o.isStream() && o.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
            ++doc.imageObjects;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        PageDrawing d;
        QPDFObjectHandle xobjects = page.getObjectHandle().getKey("/Resources").getKey("/XObject");
        const QByteArray content = bytes(page.getObjectHandle().getKey("/Contents")
                                             .getStreamData(qpdf_dl_generalized));
        const QRegularExpression doOp(QStringLiteral(R"(/(\w+) Do)"));
        int last = 0;
        auto it = doOp.globalMatch(QString::fromLatin1(content));
        while (it.hasNext()) {
            const auto m = it.next();
            d.content += content.mid(last, m.capturedEnd() - last) + '\n';
            last = m.capturedEnd();
            const QByteArray name = m.captured(1).toLatin1();
            QPDFObjectHandle x = xobjects.getKey("/" + name.toStdString());
            if (x.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
                d.content += bytes(x.getStreamData(qpdf_dl_generalized)) + '\n';
            } else {
                d.images.insert(name, x.getObjGen());
                d.imageData.insert(name, bytes(x.getRawStreamData()));
            }
        }
        d.content += content.mid(last);
        doc.pages << d;
    }
    return doc;
}

QList<Segment> segments(const QByteArray &content)
{
    QList<Segment> out;
    double width = 1.0;
    const QRegularExpression ops(QStringLiteral(
        R"(([\d.]+) w|([\d.-]+) ([\d.-]+) m ([\d.-]+) ([\d.-]+) l)"));
    auto it = ops.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            width = m.captured(1).toDouble();
            continue;
        }
        out << Segment{QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()) / ptPerMm,
                       QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()) / ptPerMm, width};
    }
    return out;
}

double distance(const Segment &s, const QRectF &r)
{
    double best = 1e9;
    for (int k = 0; k <= 200; ++k) {
        const QPointF p = s.a + (s.b - s.a) * (k / 200.0);
        const double dx = qMax(qMax(r.left() - p.x(), 0.0), p.x() - r.right());
        const double dy = qMax(qMax(r.top() - p.y(), 0.0), p.y() - r.bottom());
        best = qMin(best, std::hypot(dx, dy));
    }
    return best;
}

QMap<QByteArray, QRectF> placedImages(const QByteArray &content)
{
    QMap<QByteArray, QRectF> out;
    const QRegularExpression placed(QStringLiteral(
        R"(q ([\d.]+) 0 0 ([\d.]+) ([\d.]+) ([\d.]+) cm /(Im\d+) Do\s+Q)"));
    auto it = placed.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
        const auto m = it.next();
        out.insert(m.captured(5).toLatin1(),
                   QRectF(m.captured(3).toDouble() / ptPerMm, m.captured(4).toDouble() / ptPerMm,
                          m.captured(1).toDouble() / ptPerMm, m.captured(2).toDouble() / ptPerMm));
    }
    return out;
}

QList<PlacedText> placedTexts(const QByteArray &content)
{
    QList<PlacedText> out;
    const QRegularExpression shown(QStringLiteral(
        R"(BT /T0 ([\d.]+) Tf (?:([\d.-]+) ([\d.-]+) Td|0 1 -1 0 ([\d.-]+) ([\d.-]+) Tm) \(([^)]*)\) Tj ET)"));
    auto it = shown.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
        const auto m = it.next();
        PlacedText t;
        t.text = m.captured(6).toLatin1();
        const double size = m.captured(1).toDouble() / ptPerMm;
        double width = 0;
        for (char c : t.text)
            width += labelUnits(c) * size / 1000;
        // Cap height and digits stay under 0.75 em.
        const double height = 0.75 * size;
        t.turned = m.captured(2).isEmpty();
        if (t.turned) {
            const QPointF o(m.captured(4).toDouble() / ptPerMm, m.captured(5).toDouble() / ptPerMm);
            t.box = QRectF(o.x() - height, o.y(), height, width);
        } else {
            const QPointF o(m.captured(2).toDouble() / ptPerMm, m.captured(3).toDouble() / ptPerMm);
            t.box = QRectF(o.x(), o.y(), width, height);
        }
        out << t;
    }
    return out;
}

QRectF footerCodeRect(const QByteArray &content)
{
    const QRegularExpression code(QStringLiteral(
        R"(q 0 g ([\d.]+) 0 0 ([\d.]+) ([\d.]+) ([\d.]+) cm\n((?:\d+ \d+ \d+ 1 re\n)+)f Q)"));
    const QRegularExpressionMatch m = code.match(QString::fromLatin1(content));
    if (!m.hasMatch())
        return QRectF();
    // The modules' extent in module units.
    int columns = 0, rows = 0;
    const QRegularExpression square(QStringLiteral(R"((\d+) (\d+) (\d+) 1 re)"));
    auto it = square.globalMatch(m.captured(5));
    while (it.hasNext()) {
        const auto r = it.next();
        columns = qMax(columns, r.captured(1).toInt() + r.captured(3).toInt());
        rows = qMax(rows, r.captured(2).toInt() + 1);
    }
    const double moduleX = m.captured(1).toDouble() / ptPerMm, moduleY = m.captured(2).toDouble() / ptPerMm;
    return QRectF(m.captured(3).toDouble() / ptPerMm, m.captured(4).toDouble() / ptPerMm, columns * moduleX,
                  rows * moduleY);
}
