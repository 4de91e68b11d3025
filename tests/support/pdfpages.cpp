// SPDX-License-Identifier: Apache-2.0
#include "pdfpages.h"

#include <QFile>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

QByteArray bytes(const std::shared_ptr<Buffer> &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), int(buffer->getSize()));
}

} // namespace

QList<PdfPage> readPdfPages(const QString &path)
{
    QList<PdfPage> pages;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf is handed a name that outlives the call.
        const QByteArray file = QFile::encodeName(path);
        pdf.processFile(file.constData());
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            PdfPage dump;
            QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
            dump.content = bytes(contents.getStreamData(qpdf_dl_generalized));
            for (auto &image : page.getImages()) {
                // Its length may be an indirect object, numbered differently.
                QPDFObjectHandle dict = image.second.getDict().shallowCopy();
                dict.removeKey("/Length");
                dump.images << bytes(image.second.getRawStreamData());
                dump.imageDicts << QByteArray::fromStdString(dict.unparse());
            }
            dump.mediaBox = QByteArray::fromStdString(page.getObjectHandle().getKey("/MediaBox").unparse());
            pages << dump;
        }
    } catch (const std::exception &) {
        return QList<PdfPage>();
    }
    return pages;
}
