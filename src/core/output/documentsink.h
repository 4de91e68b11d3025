// SPDX-License-Identifier: Apache-2.0
#ifndef DOCUMENTSINK_H
#define DOCUMENTSINK_H

#include <QByteArray>
#include <QString>

#include <memory>

#include "core/output/markersink.h"

class FileClaims;
class QIODevice;
class StagedFile;

// An output that is one document of all its markers (a PDF, a site map
// file): written into a staged file as the markers come, and given its name
// only at the end, once complete and read back. After its first failure it
// takes no more markers and leaves no file.
class DocumentSink : public MarkerSink
{
public:
    ~DocumentSink() override;

    void finish(const std::function<bool()> &stop = {}) override;
    void abandon() override;

protected:
    // The document goes to pattern(claims' directory, stem), or the next free "-N".
    DocumentSink(FileClaims &claims, const QByteArray &pattern, const QString &stem);

    // Where the subclass writes; null once the document failed.
    QIODevice *device();
    void fail(const QString &reason);
    // `data` written whole and added to `*written`; false, the document
    // failed with the system's reason, when it could not be.
    bool write(const QByteArray &data, qint64 *written);
    // The name the document is meant to have, without directory or suffix.
    QString title() const;
    // Its whole path, before a taken name moves it on.
    QString intendedPath() const;

    // Writes what follows the last marker; false with the reason.
    virtual bool end(QString *error) = 0;
    // Bytes the subclass wrote, for the completeness check.
    virtual qint64 bytesWritten() const = 0;
    // Checks what was written, read back from the start of the device.
    virtual bool check(QIODevice *device, QString *error) { Q_UNUSED(device) Q_UNUSED(error) return true; }
    // Whether there is anything to place; an empty document is not written.
    virtual bool hasContent() const { return true; }

private:
    FileClaims &claims;
    const QByteArray pattern;
    const QString stem;
    std::unique_ptr<StagedFile> staged;
    bool failedOnce = false;
    // Every byte given to the device handed to the system, else why not.
    static bool flushed(QIODevice *device, QString *error);

    bool ended = false;
};

#endif // DOCUMENTSINK_H
