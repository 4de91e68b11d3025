// SPDX-License-Identifier: Apache-2.0
#include "core/verify/pdfrender.h"

#include "core/verify/scanstructure.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <poppler-qt5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Poppler's messages go to the page being drawn on this thread, never to
// stderr: worker threads draw pages at the same time.
thread_local QStringList *popplerMessages = nullptr;

// Poppler's messages carry no category: those that name a stream, a filter
// or an image decoder tell of the scan's data; a missing font for a text
// layer or a repaired cross-reference table does not.
void collect(const QString &message, const QVariant &)
{
    static const QRegularExpression data(
        QStringLiteral("stream|filter|CCITT|JBIG2|JPX|JPEG|DCT|flate|LZW|image"),
        QRegularExpression::CaseInsensitiveOption);
    if (popplerMessages && popplerMessages->size() < 8 && data.match(message).hasMatch())
        popplerMessages->append(message.trimmed());
}

void quietPoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(collect, QVariant()); });
}

// Splash interpolates an 8-bit image it draws at about its own size,
// stretching it by a pixel (0.04 % over an A4 page at 300 dpi); the QPainter
// backend draws it pixel for pixel. A 1-bit image it leaves a hair over its
// pixels at exactly its resolution, smeared; Splash drawn a millionth under
// gives each pixel as scanned. Both measured.
void chooseBackend(Poppler::Document &document, bool bilevel, double &dpiX, double &dpiY)
{
    document.setRenderBackend(bilevel ? Poppler::Document::SplashBackend : Poppler::Document::QPainterBackend);
    if (bilevel) {
        dpiX *= 1 - 1e-6;
        dpiY *= 1 - 1e-6;
    }
}

// The page drawn grey into `image`, whole or in bands of rows; false when
// poppler or memory fails.
bool drawGrey(Poppler::Page &page, double dpiX, double dpiY, qint64 width, qint64 height, qint64 bandPixels,
              QImage &image)
{
    if (width * height <= bandPixels) {
        const QImage drawn = page.renderToImage(dpiX, dpiY);
        if (drawn.isNull())
            return false;
        image = drawn.convertToFormat(QImage::Format_Grayscale8);
        return true;
    }
    // The bands are parts of one drawing of the page: the same pixels.
    image = QImage(int(width), int(height), QImage::Format_Grayscale8);
    if (image.isNull())
        return false;
    const int rows = int(std::max<qint64>(1, bandPixels / width));
    for (int top = 0; top < height; top += rows) {
        const int h = int(std::min<qint64>(rows, height - top));
        const QImage band = page.renderToImage(dpiX, dpiY, 0, top, int(width), h)
                                .convertToFormat(QImage::Format_Grayscale8);
        if (band.width() < width || band.height() < h)
            return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(top + y), band.constScanLine(y), size_t(width));
    }
    return true;
}

} // namespace

QString overPixelLimit(qint64 width, qint64 height, qint64 maxMegapixels)
{
    return QCoreApplication::translate("PrintCheck", "%1 x %2 像素，超过 %3 百万像素的上限")
        .arg(width)
        .arg(height)
        .arg(maxMegapixels);
}

PdfRender::PdfRender(const QString &path) : path(path)
{
    quietPoppler();
}

PdfRender::~PdfRender() = default;

// Loaded once, on the first page asked for; null when it cannot be read.
void PdfRender::open()
{
    if (opened)
        return;
    opened = true;
    document.reset(Poppler::Document::load(path));
    if (document && !document->isLocked()) {
        document->setRenderHint(Poppler::Document::Antialiasing, true);
        document->setRenderHint(Poppler::Document::TextAntialiasing, true);
        document->setPaperColor(Qt::white);
    } else {
        document.reset();
    }
}

PdfRender::Page PdfRender::render(int index, double dpiX, double dpiY, bool bilevel,
                                  qint64 maxMegapixels, qint64 bandPixels)
{
    Page out;
    open();
    if (!document) {
        out.error = QCoreApplication::translate("PrintCheck", "PDF 文件已损坏、已加密或不是 PDF 文件");
        return out;
    }
    std::unique_ptr<Poppler::Page> page(document->page(index));
    if (!page) {
        out.error = QCoreApplication::translate("PrintCheck", "没有这一页");
        return out;
    }
    chooseBackend(*document, bilevel, dpiX, dpiY);
    // The page as drawn, turned as it says: the resolutions go with it.
    const QSizeF points = page->pageSizeF();
    const qint64 width = qint64(std::ceil(points.width() * dpiX / 72.0));
    const qint64 height = qint64(std::ceil(points.height() * dpiY / 72.0));
    if (width < 1 || height < 1) {
        out.error = QCoreApplication::translate("PrintCheck", "该页没有图像");
        return out;
    }
    if (width * height > maxMegapixels * 1000000) {
        out.error = overPixelLimit(width, height, maxMegapixels);
        return out;
    }
    // Only what poppler says while it draws is the page's.
    QStringList messages;
    popplerMessages = &messages;
    const bool drawn = drawGrey(*page, dpiX, dpiY, width, height, bandPixels, out.image);
    popplerMessages = nullptr;
    if (!drawn) {
        out.image = QImage();
        out.error = messages.isEmpty() ? QCoreApplication::translate("PrintCheck", "图像太大，无法读入内存")
                                       : ScanStructure::damaged(messages.join(QStringLiteral("; ")));
        return out;
    }
    if (!messages.isEmpty())
        out.damage = ScanStructure::damaged(messages.join(QStringLiteral("; ")));
    return out;
}
