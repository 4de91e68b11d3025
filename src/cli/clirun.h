// SPDX-License-Identifier: Apache-2.0
#ifndef CLIRUN_H
#define CLIRUN_H

#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>

#include "cli/cliarguments.h"
#include "core/output/markersink.h"
#include "core/stream/renderstream.h"

class CodeRunSource;
struct LifGrid;
class RepeatedValues;
class ProgressLine;
class SaveOutputs;

// One run of the command-line tool: the values of the mode (or its --range
// slice) go through the render stream, and each marker, as it arrives, into
// the outputs asked for (the same outputs the window's save uses), then it
// is dropped: the memory needed does not grow with the run. The main thread
// orders, names and writes the documents; the markers are drawn on --jobs
// threads and their files written on a few more, so the site map records
// each file's final name. Messages in English on stderr.
class CliRun
{
public:
    // Exit statuses.
    enum Status { AllWritten = 0, SomeNotWritten = 1, BadUsage = 2 };

    explicit CliRun(const CliOptions &options);
    ~CliRun();

    Status exec();

private:
    bool prepare();
    // The run's size, or -1 after a message (status in `refusal`).
    qint64 runSize(CodeRunSource &source, Status *refusal);
    bool fitsFreeSpace(const CodeRunSource &source);
    // The slice --range asks for, or the whole run; false after a message.
    bool takeSlice(qint64 size);
    // The set's id where an output names it; and, unless --allow-duplicates,
    // false after naming the first repeats when a value of the run repeats
    // (one pass gives both).
    bool identifySetAndCheckRepeats(const CodeRunSource &source);
    void identifySet(const CodeRunSource &source);
    // The candidates' values compared in full.
    void confirmRepeats(const CodeRunSource &source, const QVector<qint64> &candidates,
                        RepeatedValues &seen) const;
    // True, after naming them, when values repeat.
    bool refuseRepeats(const RepeatedValues &seen);
    // Each value of the slice, by its place in the slice; `complete` false
    // when a CSV file could not be read to the slice's end.
    void forEachValue(const CodeRunSource &source, const std::function<void(qint64, const QString &)> &take,
                      bool *complete) const;
    // Whether an output asked for names the set's id.
    QString overviewFile() const;
    bool needsSetId() const;
    // The grid's rows and columns, for the --lif-edges grid edges.
    std::shared_ptr<const LifGrid> lifGrid() const;
    bool openOutputs();
    // Every value of the slice through the render stream into the outputs.
    void render(const CodeRunSource &source);
    // A document whose name was taken by the time it was complete got the next free one.
    void reportRenamedDocuments();
    // The unplaced and refused markers and files not written, counted.
    Status finalStatus();
    void consume(RenderStream::Item &item);
    // Markers whose files are settled go on to the documents, in order.
    void feedDocuments();
    void message(const QString &text);
    QString which(qint64 index) const;

    const CliOptions options;
    QString outDir;
    QString stamp;
    QString setId;   // of the slice's values in the run's style
    QStringList csvFirstValues;
    QThreadPool pool;      // draws the markers
    QThreadPool writers;   // writes the marker files
    std::unique_ptr<ProgressLine> progress;
    std::unique_ptr<SaveOutputs> outputs;
    std::deque<OutputMarker> awaitingFiles;   // written to files, not yet to documents

    qint64 first = 0;   // the slice
    qint64 total = 0;
    qint64 done = 0;
    qint64 refused = 0;
    qint64 failedFiles = 0;
    qint64 unplaced = 0;   // markers the LIF layout leaves out
};

#endif // CLIRUN_H
