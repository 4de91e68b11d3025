// SPDX-License-Identifier: Apache-2.0
#include "core/verify/scanimage.h"

#include "core/output/devicebytes.h"
#include "core/output/pdfdevicesource.h"
#include "core/verify/pdfrender.h"
#include "core/verify/pdfscanpage.h"
#include "core/verify/scanresolution.h"
#include "core/verify/scanstructure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <vector>

namespace {

enum class Kind { Unknown, Png, Jpeg, Tiff, Pdf };

Kind kindOf(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return Kind::Png;
    if (head.startsWith("\xFF\xD8\xFF"))
        return Kind::Jpeg;
    const QByteArray tiff = head.left(4);
    if (tiff == QByteArray("II*\0", 4) || tiff == QByteArray("MM\0*", 4)
        || tiff == QByteArray("II+\0", 4) || tiff == QByteArray("MM\0+", 4))
        return Kind::Tiff;
    // Readers accept some bytes before the header.
    if (head.contains("%PDF-"))
        return Kind::Pdf;
    return Kind::Unknown;
}

const char *formatOf(Kind kind)
{
    return kind == Kind::Png ? "png" : kind == Kind::Jpeg ? "jpeg" : "tiff";
}

// Transparent parts as the white of paper, then grey.
QImage toGrey(QImage image)
{
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// A TIFF file seen through a header whose first IFD is frame k's: libtiff
// reads that frame as the first, instead of walking the k before it.
class TiffFrameDevice : public QIODevice
{
public:
    TiffFrameDevice(const QString &path, const QByteArray &header) : file(path), header(header) {}

    bool open(OpenMode mode) override
    {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return QIODevice::open(mode | QIODevice::Unbuffered);
    }
    void close() override
    {
        file.close();
        QIODevice::close();
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file.size(); }
    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        at = pos;
        return true;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!file.seek(at))
            return -1;
        const qint64 n = file.read(data, maxSize);
        if (n <= 0)
            return n;
        for (qint64 i = at; i < header.size() && i < at + n; ++i)
            data[i - at] = header.at(int(i));
        at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile file;
    QByteArray header;
    qint64 at = 0;
};

QString tooManyPages(qint64 count, int max)
{
    return QCoreApplication::translate("PrintCheck", "文件有 %1 页，超过 %2 页的上限")
        .arg(count)
        .arg(max);
}

bool overLimit(qint64 width, qint64 height, const ScanLimits &limits)
{
    return width * height > limits.maxMegapixels * 1000000;
}

} // namespace

struct ScanSource::Private
{
    QString path;
    QString shownName;
    ScanLimits limits;
    Kind kind = Kind::Unknown;
    int pages = 0;
    ScanStructure::TiffFrames tiff;
    // A PDF stays open between pages; its pages are read when asked for.
    std::unique_ptr<QFile> file;
    std::unique_ptr<DeviceBytes> bytes;
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pdfPages;
    mutable std::unique_ptr<PdfRender> render;   // made for the first page poppler draws

    QString fileError(const QString &reason) const
    {
        return QCoreApplication::translate("PrintCheck", "无法读取 %1：%2").arg(shownName, reason);
    }
    QString pageError(int index, const QString &reason) const
    {
        if (kind != Kind::Pdf && pages == 1)
            return fileError(reason);
        return QCoreApplication::translate("PrintCheck", "无法读取 %1 第 %2 页：%3")
            .arg(shownName)
            .arg(index + 1)
            .arg(reason);
    }
    bool openPdf(QString *error);
    bool openTiff(QString *error);
    ScanImage readImage(int index, QString *error) const;
    ScanImage readPdfPage(int index, QString *error) const;
};

ScanSource::ScanSource(const QString &path, const ScanLimits &limits)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->limits = limits;
    d->shownName = QDir::toNativeSeparators(path);
}

ScanSource::~ScanSource() = default;

bool ScanSource::open(QString *error)
{
    d->pages = 0;
    d->pdfPages.clear();
    d->pdf.reset();
    d->render.reset();
    d->tiff = ScanStructure::TiffFrames();
    d->bytes.reset();
    d->file.reset();
    QFile file(d->path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = d->fileError(file.errorString());
        return false;
    }
    d->kind = kindOf(file.read(1024));
    file.close();
    switch (d->kind) {
    case Kind::Unknown:
        *error = d->fileError(QCoreApplication::translate(
            "PrintCheck", "不是检查能读的图像或 PDF 文件（PNG、JPEG、TIFF 或 PDF）"));
        return false;
    case Kind::Pdf:
        return d->openPdf(error);
    case Kind::Tiff:
        return d->openTiff(error);
    default:
        break;
    }
    // The header's size, before a pixel is decoded.
    QImageReader reader(d->path, formatOf(d->kind));
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        *error = d->fileError(reader.errorString());
        return false;
    }
    if (overLimit(size.width(), size.height(), d->limits)) {
        *error = d->fileError(overPixelLimit(size.width(), size.height(), d->limits.maxMegapixels));
        return false;
    }
    d->pages = 1;
    return true;
}

bool ScanSource::Private::openTiff(QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = fileError(f.errorString());
        return false;
    }
    tiff = ScanStructure::tiffFrames(&f, limits.maxPages);
    if (!tiff.error.isEmpty()) {
        *error = fileError(ScanStructure::damaged(tiff.error));
        return false;
    }
    if (tiff.count > limits.maxPages) {
        *error = fileError(tooManyPages(tiff.count, limits.maxPages));
        return false;
    }
    if (tiff.frames.isEmpty()) {
        *error = fileError(QCoreApplication::translate("PrintCheck", "文件中没有图像"));
        return false;
    }
    // A lone image over the limit is refused like a PNG or JPEG one.
    const ScanStructure::TiffFrame &first = tiff.frames.first();
    if (tiff.frames.size() == 1 && overLimit(first.width, first.height, limits)) {
        *error = fileError(overPixelLimit(first.width, first.height, limits.maxMegapixels));
        return false;
    }
    pages = tiff.frames.size();
    return true;
}

bool ScanSource::Private::openPdf(QString *error)
{
    file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = fileError(file->errorString());
        return false;
    }
    bytes = std::make_unique<DeviceBytes>(file.get());
    if (!bytes->isValid()) {
        *error = fileError(file->errorString());
        return false;
    }
    try {
        pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processInputSource(std::make_shared<PdfDeviceSource>(*bytes));
        pdfPages = QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const std::exception &) {
        pdf.reset();
        pdfPages.clear();
        *error = fileError(
            QCoreApplication::translate("PrintCheck", "PDF 文件已损坏、已加密或不是 PDF 文件"));
        return false;
    }
    if (pdfPages.empty()) {
        *error = fileError(QCoreApplication::translate("PrintCheck", "PDF 文件没有页面"));
        return false;
    }
    if (qint64(pdfPages.size()) > limits.maxPages) {
        *error = fileError(tooManyPages(qint64(pdfPages.size()), limits.maxPages));
        pdfPages.clear();
        pdf.reset();
        return false;
    }
    pages = int(pdfPages.size());
    return true;
}

int ScanSource::pageCount() const
{
    return d->pages;
}

ScanImage ScanSource::page(int index, QString *error) const
{
    if (index < 0 || index >= d->pages) {
        ScanImage none;
        none.file = d->path;
        *error = d->pageError(index, QCoreApplication::translate("PrintCheck", "没有这一页"));
        return none;
    }
    return d->kind == Kind::Pdf ? d->readPdfPage(index, error) : d->readImage(index, error);
}

ScanImage ScanSource::Private::readImage(int index, QString *error) const
{
    ScanImage scan;
    scan.file = path;
    // Frames of a multi-page TIFF are told apart like the pages of a PDF.
    scan.page = pages > 1 ? index + 1 : 0;
    std::unique_ptr<QIODevice> device;
    QString damage;
    if (kind == Kind::Tiff) {
        const ScanStructure::TiffFrame &frame = tiff.frames.at(index);
        if (overLimit(frame.width, frame.height, limits)) {
            *error = pageError(index,
                               overPixelLimit(frame.width, frame.height, limits.maxMegapixels));
            return scan;
        }
        damage = frame.damage;
        device = std::make_unique<TiffFrameDevice>(
            path, ScanStructure::tiffHeaderFor(tiff, frame.ifdOffset));
    } else {
        device = std::make_unique<QFile>(path);
    }
    if (!device->open(QIODevice::ReadOnly)) {
        *error = pageError(index, static_cast<QIODevice *>(device.get())->errorString());
        return scan;
    }
    if (kind == Kind::Jpeg)
        damage = ScanStructure::jpegDamage(device.get());
    else if (kind == Kind::Png)
        damage = ScanStructure::pngDamage(device.get());
    device->seek(0);

    QImage image;
    bool turned = false;
    QString readError;
    {
        QImageReader reader(device.get(), formatOf(kind));
        // Photographs are often stored turned, with a tag that says how to turn them.
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && overLimit(size.width(), size.height(), limits)) {
            *error = pageError(index,
                               overPixelLimit(size.width(), size.height(), limits.maxMegapixels));
            return scan;
        }
        image = reader.read();
        readError = reader.errorString();
        turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    }
    if (image.isNull()) {
        *error = pageError(index, damage.isEmpty() ? readError : ScanStructure::damaged(damage));
        return scan;
    }
    scan.image = toGrey(image);
    image = QImage();
    if (!damage.isEmpty())
        scan.damage = ScanStructure::damaged(damage);

    ScanResolution::Dpi dpi;
    device->seek(0);
    dpi = kind == Kind::Png    ? ScanResolution::png(device.get())
          : kind == Kind::Jpeg ? ScanResolution::jpeg(device.get())
                               : ScanResolution::tiff(device.get(), 0);
    dpi = ScanResolution::plausible(dpi);
    if (turned)
        std::swap(dpi.x, dpi.y);
    scan.dpiX = dpi.x;
    scan.dpiY = dpi.y;
    return scan;
}

ScanImage ScanSource::Private::readPdfPage(int index, QString *error) const
{
    ScanImage scan;
    scan.file = path;
    scan.page = index + 1;
    PdfScanPage::Scan read;
    try {
        read = PdfScanPage::read(pdfPages[size_t(index)], limits.maxMegapixels);
    } catch (const std::exception &e) {
        read.error = ScanStructure::damaged(QString::fromLocal8Bit(e.what()));
    }
    if (read.drawn) {
        double x = read.placedDpiX > 0 ? read.placedDpiX : 300;
        double y = read.placedDpiY > 0 ? read.placedDpiY : 300;
        // Poppler draws the page turned as it says; the axes turn with it.
        QPDFPageObjectHelper page = pdfPages[size_t(index)];
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        const int quarter = rotate.isInteger() ? ((rotate.getIntValueAsInt() / 90) % 4 + 4) % 4 : 0;
        if (quarter % 2 == 1) {
            std::swap(x, y);
            std::swap(read.dpiX, read.dpiY);
        }
        if (!render)
            render = std::make_unique<PdfRender>(path);
        PdfRender::Page drawn = render->render(index, x, y, read.bilevel, limits.maxMegapixels);
        read.image = drawn.image;
        read.error = drawn.error;
        if (!drawn.damage.isEmpty())
            scan.damage = drawn.damage;
    }
    if (read.image.isNull()) {
        *error = pageError(index, read.error);
        return scan;
    }
    scan.image = read.image;
    scan.dpiX = read.dpiX;
    scan.dpiY = read.dpiY;
    return scan;
}
