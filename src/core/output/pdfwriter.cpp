// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfwriter.h"

#include "core/output/writefailure.h"

#include <QIODevice>

namespace {

// The page tree's Kids and the cross-reference table go out in pieces of
// about this size: a million pages make megabytes of either.
constexpr int chunkBytes = 1 << 16;

} // namespace

PdfWriter::PdfWriter(QIODevice *device) : device(device)
{
    for (int n = catalogObject; n <= infoObject; ++n)
        reserve();
}

bool PdfWriter::refuse(const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return false;
}

bool PdfWriter::ready(QString *error)
{
    switch (state) {
    case State::Open:
        return true;
    case State::Failed:
        return refuse(failure, error);
    case State::Fresh:
        return refuse(WriteFailure::text(WriteFailure::PdfFailed, QStringLiteral("not begun")), error);
    case State::Finished:
        break;
    }
    return refuse(WriteFailure::text(WriteFailure::PdfFailed, QStringLiteral("already finished")), error);
}

bool PdfWriter::unwritten(int number, QString *error)
{
    if (!ready(error))
        return false;
    if (number < 1 || size_t(number) > offsets.size() || offsets[size_t(number - 1)] >= 0
        || number == pageTreeObject)
        return refuse(WriteFailure::text(WriteFailure::PdfFailed,
                                         QStringLiteral("object %1 is not free to write").arg(number)),
                      error);
    return true;
}

bool PdfWriter::put(const QByteArray &data, QString *error)
{
    if (state == State::Failed)
        return refuse(failure, error);
    if (!WriteFailure::writeAll(device, data, &failure)) {
        state = State::Failed;
        return refuse(failure, error);
    }
    bytes += data.size();
    return true;
}

QByteArray PdfWriter::start(int number)
{
    offsets[size_t(number - 1)] = bytes;
    return QByteArray::number(number) + " 0 obj\n";
}

bool PdfWriter::begin(const QByteArray &info, QString *error, const QByteArray &catalogEntries)
{
    if (state == State::Open)
        return refuse(WriteFailure::text(WriteFailure::PdfFailed, QStringLiteral("already begun")), error);
    if (state != State::Fresh)
        return ready(error);
    state = State::Open;
    // 1.6 for the print dialog's scaling preference (16-bit image samples
    // need 1.5). The binary comment line tells transfer programs the file is
    // not text.
    return put(QByteArray("%PDF-1.6\n%\xBF\xF7\xA2\xFE\n"), error)
        && object(catalogObject,
                  // Printed at 100 %: a print dialog that follows this does
                  // not offer "fit to page" first.
                  "<< /Type /Catalog /Pages " + QByteArray::number(pageTreeObject)
                      + " 0 R /ViewerPreferences << /PrintScaling /None >>"
                      + (catalogEntries.isEmpty() ? QByteArray() : ' ' + catalogEntries) + " >>",
                  error)
        && object(infoObject, info, error);
}

int PdfWriter::reserve()
{
    offsets.push_back(-1);
    pageFlags.push_back(false);
    return int(offsets.size());
}

int PdfWriter::reservePage()
{
    const int number = reserve();
    pageFlags.back() = true;
    ++pageCount;
    return number;
}

bool PdfWriter::object(int number, const QByteArray &body, QString *error)
{
    if (!unwritten(number, error))
        return false;
    return put(start(number) + body + "\nendobj\n", error);
}

bool PdfWriter::stream(int number, const QByteArray &dict, const QByteArray &data, QString *error)
{
    if (!unwritten(number, error))
        return false;
    // The data goes out on its own: an image is tens of kilobytes, not worth
    // copying behind its dictionary.
    return put(start(number) + "<< " + (dict.isEmpty() ? dict : dict + ' ') + "/Length " + QByteArray::number(data.size())
                   + " >>\nstream\n",
               error)
        && put(data, error) && put("\nendstream\nendobj\n", error);
}

bool PdfWriter::forEachPage(const std::function<bool(int page, int object)> &f)
{
    int page = 0;
    for (size_t i = 0; i < pageFlags.size(); ++i)
        if (pageFlags[i] && !f(page++, int(i + 1)))
            return false;
    return true;
}

bool PdfWriter::finish(QString *error)
{
    if (!ready(error))
        return false;
    // Readers (poppler among them) take a document without pages for a
    // damaged one. Nothing is written: pages may still be added.
    if (pageCount == 0)
        return refuse(WriteFailure::text(WriteFailure::PdfFailed, QStringLiteral("the document has no pages")),
                      error);
    for (size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i] < 0 && i + 1 != size_t(pageTreeObject))
            return refuse(WriteFailure::text(WriteFailure::PdfFailed,
                                             QStringLiteral("object %1 was never written").arg(i + 1)),
                          error);

    QByteArray tree = start(pageTreeObject) + "<< /Type /Pages /Count "
        + QByteArray::number(pageCount) + " /Kids [";
    const bool listed = forEachPage([&](int, int object) {
        tree += ' ' + QByteArray::number(object) + " 0 R";
        if (tree.size() < chunkBytes)
            return true;
        const bool ok = put(tree, error);
        tree.clear();
        return ok;
    });
    if (!listed || !put(tree + " ] >>\nendobj\n", error))
        return false;

    const qint64 xref = bytes;
    const QByteArray size = QByteArray::number(qint64(offsets.size()) + 1);
    QByteArray table = "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets) {
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        if (table.size() >= chunkBytes) {
            if (!put(table, error))
                return false;
            table.clear();
        }
    }
    table += "trailer\n<< /Size " + size + " /Root " + QByteArray::number(catalogObject)
        + " 0 R /Info " + QByteArray::number(infoObject) + " 0 R"
        + (fileId.isEmpty() ? QByteArray()
                            : " /ID [ <" + fileId.toHex() + "> <" + fileId.toHex() + "> ]")
        + " >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    if (!put(table, error))
        return false;
    state = State::Finished;
    return true;
}
