// SPDX-License-Identifier: Apache-2.0
#ifndef WIDGET_H
#define WIDGET_H

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <functional>

#include "core/style/codeparam.h"
#include "core/values/csvcodes.h"
#include "core/render/markerimagelist.h"
#include "core/set/markerset.h"
#include "app/runtab.h"
#include "core/values/placement.h"
#include "app/printcheckrun.h"

class CrossTab;
class CsvReadRun;
class GenerationRun;
class GroundTab;
class LabelChoice;
class ModeChoice;
class ObliqueTab;
class PrinterChoice;
class RackTab;
class SaveRun;
class SetRepeats;
class SiteView;
class WidgetTestAccess;
struct MarkerCanvas;
struct MarkerResult;
struct OutputRequest;
struct SaveReport;

QT_BEGIN_NAMESPACE
namespace Ui { class Widget; }
QT_END_NAMESPACE

// The main window. It owns the code image set, the style records, the preview
// and the language, and runs what the tabs ask for: each tab's inputs belong
// to its controller (GroundTab, RackTab, CrossTab, ObliqueTab), which reads
// them when a run is made. The window calls the GUI-free units under src/core
// and shows the results.
class Widget : public QWidget
{
    Q_OBJECT
    // The one way tests reach the window's state.
    friend class WidgetTestAccess;

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // The code image set, which views observe and the save reads.
    MarkerSet &markerSet() { return markers; }
    const MarkerSet &markerSet() const { return markers; }

    // Whether a generation, CSV read, save or print check is at work; its
    // progress dialog shows only once it has run a while.
    bool runInProgress() const;

public slots:
    void on_tabWidget_currentChanged(int index);

private slots:
    // Image set and output (widget_imageset.cpp)
    void on_pushButtonSaveDMCodeImages_clicked();
    void on_pushButtonClearDMCodeImages_clicked();

    // Language (widget_language.cpp)
    void on_pushButtonTransformLanuage_clicked();

    // The command-line equivalent (widget_commandline.cpp)
    void on_pushButtonCommandLine_clicked();

    // Reading printed markers back from scans (widget_printcheck.cpp)
    void on_pushButtonCheckPrint_clicked();

    // The set on a plan of the floor (widget_siteview.cpp)
    void on_pushButtonSiteView_clicked();

private:
    // The generate buttons and Enter in the single-value line edits
    // (widget_generate.cpp): the tab's controller reads its inputs, the
    // window runs them.
    void connectGenerateButtons();
    void generateGround();
    void generateRack();
    void generateCross();
    void generateOblique();
    // The ground or rack tab's checked mode: its value, its CSV file or its run.
    void generateInMode(ModeChoice &modes, const RunRequest &request);
    // A run of the tab's kind, its size asked about first where it is large.
    void generateRun(const RunRequest &request);

    // Rendering (widget_rendering.cpp)
    bool createDMCodeImage(const QString &code, QImage &image, QString &name, QByteArray &png);
    MarkerCanvas markerCanvas() const;
    // What a run's refusal boxes told so far, for its summary.
    struct RunRefusals
    {
        bool fromCsv = false;   // values are CSV lines, numbered from 1
        bool skipping = false;  // the operator asked for no further boxes
        int count = 0;
        QStringList firstFew;   // value, with its line for CSV runs
    };
    // The renderer's messages and trace for one result; true when it is a
    // marker. In a run, `index` is the value's place and `refusals` its tally.
    bool reportMarkerResult(const QString &code, const MarkerResult &result,
                            RunRefusals *refusals = nullptr, int index = -1);
    // `help`, below the text, says what would do instead.
    void showRefusal(const QString &text, const QString &code, RunRefusals *refusals, int index,
                     const QString &help = QString());
    void showRunSummary(const RunRefusals &refusals);
    void updateSetCount();
    // Under the preview, what the generation just ended did: the values a CSV
    // file gave (`csvValues`, -1 for none) and how many of them joined the
    // set, and what it repeated (widget_codelist.cpp).
    void showGenerationNotes(int csvValues = -1, int added = 0);
    // The top strip's buttons widened where their texts need it (widget_topstrip.cpp).
    void fitTopStrip();
    // Every text again after a language switch (widget_language.cpp).
    void retranslate();
    // Markers that would not read, or whose caption would not show whole:
    // why, in the operator's words.
    static bool isLayoutRefusal(const MarkerResult &result);
    QString layoutRefusalReason(const MarkerResult &result) const;
    // Preview, information line and newest marker.
    void showMarker(const QString &code, const MarkerResult &result, const QImage &image);

    // Shared by the generation modes (widget_codelist.cpp)
    // Starts rendering the working code list; `afterwards` runs on the event
    // loop once every value was handled (also after a cancel).
    void renderCodeList(std::function<void()> afterwards = {}, bool fromCsv = false);
    // One run's outcomes, as they come (widget_codelist.cpp).
    struct RunOutcomes;
    void keepOutcome(GenerationRun &run, RunOutcomes &state, int index, const QString &code,
                     const MarkerResult &result, const MarkerImageList::Entry &marker);
    void showRunPreview(RunOutcomes &state);
    void showNotKept(const RunOutcomes &state);
    void generateSingleCode(const QString &code, PlacementMode mode);
    void generateFromCsv(const QString &path, PlacementMode mode);
    // The working code list of a run and its placements, side by side.
    void setWorkingList(const QStringList &codes, const MarkerPlacements &placements);

    // Batch runs (widget_runsize.cpp).
    // `firstCodes`: the run's first values, to measure its style when the
    // memory left is tight.
    bool confirmRunSize(qint64 markerCount, const QStringList &firstCodes = QStringList());
    // The CSV file counted (or, with `values`, up to `limit` values read) on
    // a worker with progress and Cancel; `then` gets the outcome.
    void readCsv(const QString &path, bool values, qint64 limit,
                 std::function<void(const CsvCodeReader::Result &, const QStringList &)> then);
    // The warning for a CSV file that cannot be used; false when cancelled.
    void showCsvRefusal(const CsvCodeReader::Result &result);
    // The message that memory ran out; the set keeps what it holds.
    void showOutOfMemory();
    // A run that would make nothing: no mode checked, or no values in it.
    void showNothingToGenerate(bool noMode);

    // The tool's command for the current tab's run, its style and the save
    // boxes (widget_commandline.cpp), its documents named as a save with
    // `stamp` names them, into the last save directory (else the working one).
    QStringList commandLineArguments(const QString &stamp) const;
    // Which run the command makes, how much of the set that is, and whose stamp it names.
    QString commandLineAbout(const QString &stamp) const;

    // Output (widget_imageset.cpp): the phases of a save, run by SaveRun on
    // worker threads, feed the set into the outputs of the request; each
    // reports what it wrote and what failed.
    void addSavePhases(SaveRun &run, const OutputRequest &request,
                       const MarkerPlacements &placements);
    // How the save boxes ask for the markers to be drawn: as vectors, and the 60 mm
    // PDF's bleed (none without that PDF). The shown command says the same.
    void addDrawingChoices(OutputRequest &request) const;
    // Whether any save box asks for a file, and the style the current tab
    // draws in (widget_labels.cpp).
    bool anySaveOutputChosen() const;
    const CodeParam &currentTabStyle() const;
    // The save's phases under way, their progress shown, their report at the
    // end (widget_imageset.cpp).
    void startSave(SaveRun *run, const QString &path);
    void showSaveReport(const SaveReport &report, const QString &dir);
    // Repeated values and shared positions in one question; true to go on.
    bool confirmSiteMapDuplicates(const MarkerPlacements &placements);

    // A finished print check: its result dialog, or why it could not run.
    void showPrintCheck(const PrintCheckRun::Outcome &outcome, const ExpectedSet &expected,
                        const QString &stamp);
    // The scans a check could not read, in a warning; false when there are none.
    bool showScanRefusals(const QVector<ScanPages::Refusal> &refused);
    // Printer calibration (widget_printer.cpp): a profile from scans of a sheet.
    void calibratePrinter();
    void finishCalibration(const PrintCheckRun::Outcome &outcome, const QStringList &scans);

    // The tabs' controllers, each on its own page's widgets (widget_tabs.cpp).
    void makeTabs();

    // The tabs in the form's order, and the one shown.
    enum Tab { GroundTabIndex = 0, RackTabIndex = 1, CrossTabIndex = 2, ObliqueTabIndex = 3 };
    const RunTab &currentRunTab() const;

    // State, in the order the window documents it.
    QImage currentImage;
    QString currentImageName;
    MarkerSet markers;
    SetRepeats *repeats = nullptr;   // follows the set
    // The run being made, whatever its mode: its values and where each goes.
    QStringList workingCodes;
    MarkerPlacements workingPlacements;
    int canvasWidth;
    int canvasHeight;
    int canvasCenterX;
    int canvasCenterY;
    int pixelsPerMm;
    CodeParam groundParam;
    CodeParam rackParam;
    CodeParam activeParam;
    Ui::Widget *ui;
    // Each tab's inputs; the records they edit are the ones above.
    GroundTab *groundTab = nullptr;
    RackTab *rackTab = nullptr;
    CrossTab *crossTab = nullptr;
    ObliqueTab *obliqueTab = nullptr;
    PrinterChoice *printerChoice = nullptr;   // the printer the PDFs are drawn for
    LabelChoice *labelChoice = nullptr;       // the label printer the ZPL is drawn for
    QString lastSaveDirectory;                // where the last save went; the shown command's --out
    QString lastSaveStamp;                    // and its stamp, the shown command's --stamp
    QVector<QRect> topStripForm;              // the top strip's places as the form gives them
    // Outlives the translator, which keeps pointers into it.
    QByteArray translationData;
    QTranslator translator;
    bool englishSelected;

    // Qt's own Chinese texts, installed while the interface is Chinese.
    QTranslator qtTranslator;
    void installQtChinese();

    // The long run at work, if any; owned by the window.
    GenerationRun *generationRun = nullptr;
    SaveRun *saveRun = nullptr;
    CsvReadRun *csvReadRun = nullptr;
    PrintCheckRun *printCheckRun = nullptr;
    // The site view while it is open; it reads the set.
    QPointer<SiteView> siteView;
    // Whether currentImage was read back; the set records it per marker.
    bool currentImageReadBack = false;

    // What the run size bound takes the machine's memory to be (0: unknown).
    qint64 physicalMemoryBytes = 0;
};

#endif // WIDGET_H
