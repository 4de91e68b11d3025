#include "markerpdf.h"
#include "filechecks.h"

#include "markerfiles.h"
#include "workprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVector>
#include <QtConcurrent>

// We use none of qpdf's legacy PointerHolder API.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <atomic>
#include <memory>

namespace MarkerPdf {

namespace {

// The device's width() and height() are rounded to whole device pixels and
// can fall short of the page by up to half a pixel (236 for 236.1 at 100 dpi),
// which leaves a white strip along the right and bottom edges.
QRectF fullPageInDeviceUnits(const QPrinter &printer)
{
    const QSizeF points = printer.pageLayout().fullRect(QPageLayout::Point).size();
    return QRectF(QPointF(0, 0), points * (printer.resolution() / 72.0));
}

} // namespace

bool writePages(const PageSource &source, int first, int count, const QString &path,
                QString *error, WorkProgress *progress)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QSizeF(MarkerFiles::pdfPageMm, MarkerFiles::pdfPageMm),
                                  QPageSize::Millimeter));
    printer.setFullPage(true);
    printer.setOutputFileName(path);

    QPainter painter;
    if (!painter.begin(&printer) || !painter.isActive())
        return FileChecks::fail(error, QStringLiteral("PDF could not be opened for writing"));
    for (int i = first; i < first + count; ++i) {
        if (progress && progress->isCancelled()) {
            painter.end();
            return FileChecks::fail(error, QStringLiteral("cancelled"));
        }
        const QImage image = source(i);
        painter.drawImage(fullPageInDeviceUnits(printer), image,
                          QRect(0, 0, image.width(), image.height()));
        if (progress)
            progress->step();
        if (i + 1 < first + count && !printer.newPage()) {
            painter.end();
            return FileChecks::fail(error, QStringLiteral("PDF page %1 could not be started").arg(i + 2));
        }
    }
    if (!painter.end())
        return FileChecks::fail(error, QStringLiteral("PDF could not be completed"));
    if (!FileChecks::nonEmptyFile(path))
        return FileChecks::fail(error, QStringLiteral("PDF file is missing or empty"));
    return true;
}

bool mergeDocuments(const QStringList &parts, const QString &path, int expectedPages,
                    QString *error)
{
    if (parts.isEmpty())
        return FileChecks::fail(error, QStringLiteral("no pages to join"));
    try {
        // The first part is the base, so the document keeps the catalogue and
        // information Qt wrote; the others only lend their pages.
        std::vector<std::unique_ptr<QPDF>> docs;
        for (const QString &part : parts) {
            docs.push_back(std::make_unique<QPDF>());
            docs.back()->setSuppressWarnings(true);
            docs.back()->processFile(QFile::encodeName(part).constData());
        }
        QPDFPageDocumentHelper pages(*docs.front());
        for (size_t d = 1; d < docs.size(); ++d) {
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*docs[d]).getAllPages())
                pages.addPage(page, false);
        }
        const int pageCount = int(pages.getAllPages().size());
        if (pageCount != expectedPages)
            return FileChecks::fail(error, QStringLiteral("PDF has %1 pages instead of %2")
                                   .arg(pageCount).arg(expectedPages));
        QPDFWriter writer(*docs.front(), QFile::encodeName(path).constData());
        writer.setStreamDataMode(qpdf_s_preserve);   // no stream is decoded or recompressed
        writer.write();
    } catch (const std::exception &e) {
        return FileChecks::fail(error, QStringLiteral("PDF could not be joined: %1")
                               .arg(QString::fromLocal8Bit(e.what())));
    }
    if (!FileChecks::nonEmptyFile(path))
        return FileChecks::fail(error, QStringLiteral("PDF file is missing or empty"));
    return true;
}

int chunkPages(int pages, int threads)
{
    // Four chunks per thread even out the workers; small chunks would only
    // add documents to join.
    const int chunks = std::max(1, threads) * 4;
    return std::clamp((pages + chunks - 1) / chunks, 16, 512);
}

bool writeDocument(const PageSource &source, int count, const QString &path, QString *error,
                   WorkProgress *progress, QThreadPool *pool)
{
    if (!pool)
        pool = QThreadPool::globalInstance();
    const int perChunk = chunkPages(count, pool->maxThreadCount());
    if (count <= perChunk)
        return writePages(source, 0, count, path, error, progress);

    const QString dir = QFileInfo(path).absolutePath();
    QTemporaryDir parts(dir + QStringLiteral("/.%1-XXXXXX").arg(QFileInfo(path).completeBaseName()));
    if (!parts.isValid())
        return FileChecks::fail(error, parts.errorString());

    struct Chunk
    {
        int first;
        int count;
        QString path;
        QString error;
        bool ok = false;
    };
    QVector<Chunk> chunks;
    for (int first = 0; first < count; first += perChunk)
        chunks.append({first, std::min(perChunk, count - first),
                       parts.filePath(QStringLiteral("%1.pdf").arg(chunks.size())), QString()});

    std::atomic<bool> failed{false};
    QVector<QFuture<void>> running;
    for (Chunk &chunk : chunks) {
        running.append(QtConcurrent::run(pool, [&source, &chunk, &failed, progress] {
            if (failed || (progress && progress->isCancelled()))
                return;
            chunk.ok = writePages(source, chunk.first, chunk.count, chunk.path, &chunk.error,
                                  progress);
            if (!chunk.ok)
                failed = true;
        }));
    }
    for (QFuture<void> &f : running)
        f.waitForFinished();

    if (progress && progress->isCancelled())
        return FileChecks::fail(error, QStringLiteral("cancelled"));
    if (failed) {
        // Chunks after a failure are skipped; report the one that failed.
        for (const Chunk &chunk : qAsConst(chunks)) {
            if (!chunk.ok && !chunk.error.isEmpty())
                return FileChecks::fail(error, chunk.error);
        }
    }
    QStringList files;
    for (const Chunk &chunk : qAsConst(chunks))
        files.append(chunk.path);
    return mergeDocuments(files, path, count, error);
}

} // namespace MarkerPdf
