// SPDX-License-Identifier: Apache-2.0
#ifndef PDFWRITER_H
#define PDFWRITER_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

// A PDF written front to back into a device: every object goes out as soon
// as it is given, the page tree, the cross-reference table and the trailer
// follow at the end. Objects may be numbered ahead of being written, so that
// one can refer to another written later. What stays in memory is one
// offset (and one bit saying whether it is a page) per object, whatever the
// number of pages.
//
// Every write is checked. After a failed one the document is lost: every
// further call fails with the same reason, the device's own message.
class PdfWriter
{
public:
    // Fixed numbers: the catalogue, the page tree (every page's /Parent),
    // the document information.
    static constexpr int catalogObject = 1;
    static constexpr int pageTreeObject = 2;
    static constexpr int infoObject = 3;

    explicit PdfWriter(QIODevice *device);

    // Header, catalogue and the document information (a dictionary).
    // `catalogEntries` go into the catalogue as they are (objects they refer
    // to may be reserved before begin and written after it).
    bool begin(const QByteArray &info, QString *error, const QByteArray &catalogEntries = QByteArray());
    // The file identifier the trailer gives (its two halves alike, as for a
    // document written once); none when empty.
    void setFileId(const QByteArray &id) { fileId = id; }

    // A number for an object written later.
    int reserve();
    // The same for a page: the page tree lists the pages in the order their
    // numbers were reserved.
    int reservePage();

    // Object `number` as `body` (a dictionary, an array, ...).
    bool object(int number, const QByteArray &body, QString *error);
    // Stream object `number`: `dict` holds its entries but /Length.
    bool stream(int number, const QByteArray &dict, const QByteArray &data, QString *error);

    // Calls `f` with each page's index and object number, in order, until it
    // returns false: for what is written last about every page.
    bool forEachPage(const std::function<bool(int page, int object)> &f);

    // Page tree, cross-reference table, trailer. Refused, with nothing
    // written, for a document without pages or with a reserved object never
    // written.
    bool finish(QString *error);

    int pages() const { return pageCount; }
    qint64 bytesWritten() const { return bytes; }

    // True between begin and finish while no write failed; else false with
    // the reason.
    bool ready(QString *error = nullptr);

private:
    enum class State { Fresh, Open, Finished, Failed };

    // Whether object `number` is reserved and not written yet.
    bool unwritten(int number, QString *error);
    bool refuse(const QString &reason, QString *error);
    bool put(const QByteArray &data, QString *error);
    // Records where object `number` starts and returns its opening line.
    QByteArray start(int number);

    QIODevice *device;
    std::vector<qint64> offsets;   // by object number - 1; -1 until written
    std::vector<bool> pageFlags;   // by object number - 1
    int pageCount = 0;
    qint64 bytes = 0;
    State state = State::Fresh;
    QString failure;               // why the document is lost
    QByteArray fileId;
};

#endif // PDFWRITER_H
