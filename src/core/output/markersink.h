// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERSINK_H
#define MARKERSINK_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "core/style/codeparam.h"
#include "core/values/placement.h"
#include "core/output/savereport.h"

// One marker on its way to the files, as every output takes it: in set (or
// run) order, once.
struct OutputMarker
{
    qint64 index = 0;            // place in the save, from 0
    QString name;                // the marker's name, "D<value>-W<width>-L<height>"
    QByteArray png;              // its PNG file
    MarkerPlacement placement;   // each output notes where it put the marker
    QByteArray label;            // its printer label (ZPL), when the save writes labels
    QString labelRefusal;        // why it has none, when it was made and refused
    // The style it was drawn in (its ground fills a bleed; a vector marker
    // is drawn again from it); null when unknown.
    std::shared_ptr<const CodeParam> style;
    // Its value drawn as vectors (pdfValueForm), when the render stream made
    // it; else a vector output draws it itself.
    QByteArray vectorForm;
};

// One kind of output file. Markers go in with add(); finish() places what
// is still staged, abandon() (a cancelled save) leaves no partial file. A
// failure never stops the markers after it; the report lists every file
// written and every one that failed, as it happens through `failed`.
class MarkerSink
{
public:
    using FailureNotice = std::function<void(const QString &path, const QString &reason)>;

    virtual ~MarkerSink() = default;

    virtual void add(OutputMarker &marker) = 0;
    // `stop` (may be null) is asked while a document is completed: a save
    // cancelled before its document has its name leaves none.
    virtual void finish(const std::function<bool()> &stop = {}) { Q_UNUSED(stop) }
    virtual void abandon() {}

    const SaveReport &report() const { return saved; }
    void setFailureNotice(FailureNotice notice) { failed = std::move(notice); }
    // A run of a million files counts them; it need not list them.
    void setListsWritten(bool list) { listsWritten = list; }

protected:
    void written(const QString &path)
    {
        if (listsWritten)
            saved.addWritten(path);
        else
            ++saved.written;
    }
    void notWritten(const QString &path, const QString &reason)
    {
        saved.addFailure(path, reason);
        if (failed)
            failed(path, reason);
    }

private:
    SaveReport saved;
    FailureNotice failed;
    bool listsWritten = true;
};

#endif // MARKERSINK_H
