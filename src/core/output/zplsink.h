// SPDX-License-Identifier: Apache-2.0
#ifndef ZPLSINK_H
#define ZPLSINK_H

#include "core/output/documentsink.h"

// The label printer file: each marker's label as it comes, one after the
// other in set order, ready to send to the printer as it is. A marker whose
// label was refused is named in the report and left out; the file counts
// only once it reads back with every label it was given.
class ZplSink : public DocumentSink
{
public:
    ZplSink(FileClaims &claims, const QByteArray &pattern, const QString &stem);

    void add(OutputMarker &marker) override;

    // Labels in ZPL text: each opens with ^XA and closes with ^XZ.
    static qint64 countLabels(QIODevice *device, QString *error);

protected:
    bool end(QString *error) override;
    qint64 bytesWritten() const override { return bytes; }
    bool check(QIODevice *device, QString *error) override;
    bool hasContent() const override { return labels > 0; }

private:
    qint64 labels = 0;
    qint64 bytes = 0;
};

#endif // ZPLSINK_H
