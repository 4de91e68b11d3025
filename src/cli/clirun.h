#ifndef CLIRUN_H
#define CLIRUN_H

#include <QHash>
#include <QString>
#include <QThreadPool>

#include <memory>

#include "cliarguments.h"
#include "markerstream.h"
#include "outputnames.h"

namespace MarkerPdf {
class Writer;
}
class ProgressLine;
class StagedFile;
class StagingArea;

// One run of the command-line tool: the values of the mode (or its --range
// slice) rendered on a pool in order, each marker written to its files as
// it arrives and dropped, the PDF and the map streamed beside them, so the
// memory needed does not grow with the run. English messages on stderr.
class CliRun
{
public:
    // Exit statuses.
    enum Status { AllWritten = 0, SomeNotWritten = 1, BadUsage = 2 };

    explicit CliRun(const CliOptions &options);
    ~CliRun();

    Status exec();

    // Why a marker was refused, in English.
    static QString refusalReason(const MarkerResult &result);

private:
    struct StreamedFile;

    bool prepare();
    void consume(MarkerStream::Item &item);
    // One file of a marker under `pattern`; its path, or empty after a message.
    QString writeMarkerFile(const char *pattern, const QString &stem, const QByteArray &data);
    bool openStreamed(StreamedFile &file, const QString &given, const char *what);
    bool closeStreamed(StreamedFile &file);
    void message(const QString &text);
    QString which(const MarkerStream::Item &item) const;

    const CliOptions options;
    QString outDir;
    QString stamp;
    std::unique_ptr<StagingArea> area;
    OutputPathReserver reserver;
    QThreadPool pool;
    std::unique_ptr<ProgressLine> progress;

    std::unique_ptr<StreamedFile> pdf;
    std::unique_ptr<MarkerPdf::Writer> pdfWriter;
    std::unique_ptr<StreamedFile> map;
    bool mapJson = false;
    qint64 mapRows = 0;

    // Where the search for a free name of a recent stem goes on: the names
    // below are ours by now. Markers sharing a stem come close together
    // (a grid column shares its first eight characters), so a few thousand
    // stems spare the run a look at every name it wrote before.
    QHash<QString, int> nextSuffix;

    qint64 total = 0;   // values in the slice
    qint64 done = 0;
    qint64 refused = 0;
    qint64 failedFiles = 0;
    qint64 written = 0;
};

#endif // CLIRUN_H
