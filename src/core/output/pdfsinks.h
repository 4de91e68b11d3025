#ifndef PDFSINKS_H
#define PDFSINKS_H

#include <QDateTime>

#include <memory>

#include "core/output/documentsink.h"
#include "core/output/markerpdf.h"
#include "core/output/sheetpdf.h"
#include "core/output/vectorstyles.h"

// The 60 mm PDF: one page per marker, in order; each marker's placement
// notes its page. Counted only once it reads back with every page. The
// document's title is its file's.
class MarkerPdfSink : public DocumentSink
{
public:
    // `vector`: markers drawn as vectors where their style is known.
    MarkerPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                  const MarkerPdf::DocumentInfo &info, bool vector = false);
    ~MarkerPdfSink() override;

    void add(OutputMarker &marker) override;

protected:
    bool end(QString *error) override;
    qint64 bytesWritten() const override;
    bool check(QIODevice *device, QString *error) override;
    bool hasContent() const override;

private:
    std::unique_ptr<MarkerPdf::Writer> writer;
    bool vector;
    VectorStyles styles;
};

// The A4 print sheets: twelve markers a page, in order; each marker's
// placement notes its sheet and cell.
class SheetPdfSink : public DocumentSink
{
public:
    SheetPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                 const SheetPdf::SheetInfo &info, bool vector = false);
    ~SheetPdfSink() override;

    void add(OutputMarker &marker) override;

protected:
    bool end(QString *error) override;
    qint64 bytesWritten() const override;
    bool check(QIODevice *device, QString *error) override;
    bool hasContent() const override;

private:
    std::unique_ptr<SheetPdf::Writer> writer;
    bool vector;
    VectorStyles styles;
};

#endif // PDFSINKS_H
