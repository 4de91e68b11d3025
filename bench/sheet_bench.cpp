// SPDX-License-Identifier: Apache-2.0
// The print sheets of a large site against its 60 mm PDF: 10,000 markers of
// a 100 x 100 grid, each PDF written as a save writes it (staged, read
// back), best of five runs. Prints times, sizes and their ratios; not part
// of the test suite. With a directory argument the last run's files are
// left there to look at.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtConcurrent>

#include "core/style/codeparam.h"
#include "core/values/codevalues.h"
#include "core/i18n/fontsetup.h"
#include "core/output/saveoutputs.h"
#include "core/output/setsave.h"
#include "core/render/markerimagelist.h"
#include "core/output/markerpdf.h"
#include "core/render/markerrenderer.h"
#include "core/output/outputnames.h"
#include "core/output/sheetpdf.h"

namespace {

// Takes every byte and keeps none: the writers' own cost, without the disk.
class Discard : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override { return len; }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    registerFontSubstitutes();
    QTextStream out(stdout);

    const CodeRun site = groundGridRun({0, 100, 100, 0, 100, 100}, "A", "B", {});
    const CodeParam param = CodeParam::groundDefaults();
    QElapsedTimer t;
    t.start();
    const std::function<MarkerImageList::Entry(const QString &)> render =
        [&param](const QString &code) { return MarkerImageList::pack(renderMarker(code, param).image); };
    const QList<MarkerImageList::Entry> entries =
        QtConcurrent::blockingMapped<QList<MarkerImageList::Entry>>(site.codes, render);
    MarkerImageList set;
    for (const MarkerImageList::Entry &e : entries)
        set.append(e);
    out << set.size() << " markers rendered in " << t.elapsed() << " ms\n";
    out.flush();

    SheetPdf::SheetInfo info;
    info.scaleLabel = QStringLiteral("50 mm — 100 % 打印，请勿缩放");
    info.labelFont = QFont(QStringLiteral("黑体"));
    const QString keep = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    struct Best
    {
        qint64 ms = -1;
        qint64 bytes = 0;
        QString name;
    };
    Best pdf, sheets;
    constexpr int runs = 5;
    for (int r = 0; r < runs; ++r) {
        QTemporaryDir tmp;
        const QString dir = (!keep.isEmpty() && r == runs - 1) ? keep : tmp.path();
        const QString stamp = OutputNames::stamp(QDateTime::currentDateTime());
        const auto measure = [&](Best &best, bool asSheets) {
            OutputRequest request = OutputRequest::window(dir, stamp, false, false, !asSheets, asSheets, false);
            request.sheetInfo = info;
            QElapsedTimer timer;
            timer.start();
            SaveOutputs outputs(request);
            MarkerPlacements placements(set.size());
            for (int i = 0; i < placements.size(); ++i)
                placements[i].value = site.codes.value(i);
            const SaveReport report = SetSave::feed(
                outputs, asSheets ? SaveOutputs::Stage::Sheets : SaveOutputs::Stage::Pdf, set,
                QStringList(), placements);
            const qint64 ms = timer.elapsed();
            if (!report.ok() || report.writtenPaths.size() != 1) {
                out << "failed: " << report.firstFailure << "\n";
                return false;
            }
            if (best.ms < 0 || ms < best.ms)
                best.ms = ms;
            best.bytes = QFileInfo(report.writtenPaths.first()).size();
            best.name = QFileInfo(report.writtenPaths.first()).fileName();
            out << "  run " << r + 1 << ": " << best.name << " " << ms << " ms\n";
            out.flush();
            return true;
        };
        const auto savePdf = [&] { return measure(pdf, false); };
        const auto saveSheets = [&] { return measure(sheets, true); };
        // Each goes first every other run: the one after pays for the disk
        // still writing back the one before.
        const bool ok = r % 2 == 0 ? savePdf() && saveSheets() : saveSheets() && savePdf();
        if (!ok)
            return 1;
    }
    // The writers alone, into a device that keeps nothing.
    qint64 pdfAlone = -1, sheetsAlone = -1;
    for (int r = 0; r < runs; ++r) {
        const auto alone = [&](qint64 &best, const auto &write) {
            Discard sink;
            sink.open(QIODevice::WriteOnly);
            QElapsedTimer timer;
            timer.start();
            write(&sink);
            const qint64 ms = timer.elapsed();
            if (best < 0 || ms < best)
                best = ms;
        };
        alone(pdfAlone, [&](QIODevice *d) {
            MarkerPdf::Writer writer(d);
            bool ok = writer.begin({QString(), QDateTime::currentDateTime()});
            for (int i = 0; ok && i < set.size(); ++i)
                ok = writer.addPage(SetSave::pngFile(set, i));
            return ok && writer.finish();
        });
        alone(sheetsAlone, [&](QIODevice *d) {
            SheetPdf::Writer writer(d);
            bool ok = writer.begin(info);
            for (int i = 0; ok && i < set.size(); ++i)
                ok = writer.addMarker(SetSave::pngFile(set, i), site.codes.value(i));
            return ok && writer.finish();
        });
    }
    out << "writers alone (no disk), best: 60 mm PDF " << pdfAlone << " ms, A4 sheets "
        << sheetsAlone << " ms, ratio " << QString::number(double(sheetsAlone) / pdfAlone, 'f', 2)
        << "\n";
    out << "60 mm PDF: " << set.size() << " pages, best " << pdf.ms << " ms, " << pdf.bytes
        << " bytes\n";
    out << "A4 sheets: " << SheetPdf::sheetCount(set.size()) << " pages, best " << sheets.ms
        << " ms, " << sheets.bytes << " bytes\n";
    out << "sheets / 60 mm PDF: time " << QString::number(double(sheets.ms) / pdf.ms, 'f', 2)
        << " (target at most 1.5), size " << QString::number(double(sheets.bytes) / pdf.bytes, 'f', 3)
        << " (target at most 1.3)\n";
    return 0;
}
