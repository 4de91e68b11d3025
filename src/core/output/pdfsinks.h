// SPDX-License-Identifier: Apache-2.0
#ifndef PDFSINKS_H
#define PDFSINKS_H

#include <QDateTime>

#include <memory>

#include "core/output/documentsink.h"
#include "core/output/markerpdf.h"
#include "core/output/sheetpdf.h"
#include "core/output/vectorstyles.h"

// What both PDFs of a save do alike over their writer: begun with the
// document's title (its file's), each marker drawn as vectors where asked
// and its style is known (else its image), on its style's ground for a
// bleed; counted only once it reads back with every page.
template <class Writer, class Info>
class PdfSink : public DocumentSink
{
public:
    ~PdfSink() override;

    void add(OutputMarker &marker) override;

protected:
    // `vector`: markers drawn as vectors where their style is known.
    PdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem, const Info &info,
            bool vector);

    // The marker into the writer (`drawn` null: its image), its placement
    // noted; false with the reason.
    virtual bool put(OutputMarker &marker, const VectorMarker &drawn, bool blackGround, QString *error) = 0;
    // The pages the markers so far take.
    virtual int pages() const = 0;

    bool end(QString *error) override;
    qint64 bytesWritten() const override;
    bool check(QIODevice *device, QString *error) override;
    bool hasContent() const override;

    std::unique_ptr<Writer> writer;

private:
    bool vector;
    VectorStyles styles;
};

// The 60 mm PDF: one page per marker, in order; each marker's placement
// notes its page.
class MarkerPdfSink : public PdfSink<MarkerPdf::Writer, MarkerPdf::DocumentInfo>
{
public:
    MarkerPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                  const MarkerPdf::DocumentInfo &info, bool vector = false);

protected:
    bool put(OutputMarker &marker, const VectorMarker &drawn, bool blackGround, QString *error) override;
    int pages() const override;
};

// The A4 print sheets: twelve markers a page, in order; each marker's
// placement notes its sheet and cell.
class SheetPdfSink : public PdfSink<SheetPdf::Writer, SheetPdf::SheetInfo>
{
public:
    SheetPdfSink(FileClaims &claims, const QByteArray &pattern, const QString &stem,
                 const SheetPdf::SheetInfo &info, bool vector = false);

protected:
    bool put(OutputMarker &marker, const VectorMarker &drawn, bool blackGround, QString *error) override;
    int pages() const override;
};

#endif // PDFSINKS_H
