#ifndef WIDGET_H
#define WIDGET_H

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <functional>

#include "codeparam.h"
#include "csvcodes.h"
#include "markerimagelist.h"
#include "placement.h"

class CsvReadRun;
class GenerationRun;
class QLineEdit;
class SaveRun;
class WidgetTestAccess;
struct MarkerCanvas;
struct MarkerResult;
struct OutputRequest;
struct SaveReport;

QT_BEGIN_NAMESPACE
namespace Ui { class Widget; }
QT_END_NAMESPACE

// The main window. It owns all program state; its slots read widgets, call the
// GUI-free units under src/core and show the results.
class Widget : public QWidget
{
    Q_OBJECT
    // The one way tests reach the window's state.
    friend class WidgetTestAccess;

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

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

    // Ground tab (widget_groundcodes.cpp, widget_groundgrid.cpp)
    void on_gBoxSingleGCode_clicked(bool checked);
    void on_gBoxFileWayBatchGCode_clicked(bool checked);
    void on_gBoxStepWayBatchGCode_clicked(bool checked);
    void on_pushButtonBulkPrint_clicked();
    void on_pButtonGenGCode_clicked();
    void on_cLinkButDownTemplateCSV_clicked();
    void on_spinBox_Down_X_Start_valueChanged(int value);
    void on_spinBox_Down_X_Count_valueChanged(int value);
    void on_spinBox_Down_X_Step_valueChanged(int value);
    void on_spinBox_Down_Y_Start_valueChanged(int value);
    void on_spinBox_Down_Y_Count_valueChanged(int value);
    void on_spinBox_Down_Y_Step_valueChanged(int value);
    void on_groupBox_7_toggled(bool checked);
    void on_doubleSpinBox_angle_valueChanged(double value);
    void on_pushButtonSetGCodeParam_clicked();
    void on_lineEditSingleGCode_returnPressed();

    // Rack tab (widget_rackcodes.cpp)
    void on_gBoxSingleRCode_clicked(bool checked);
    void on_gBoxFileWayBatchRCode_clicked(bool checked);
    void on_gBoxStepWayBatchRCode_clicked(bool checked);
    void on_pushButtonBulkPrintRack_clicked();
    void on_cLinkButDownTemplateCSVRack_clicked();
    void on_spinBox_Up_X_Start_valueChanged(int value);
    void on_spinBox_Up_X_Count_valueChanged(int value);
    void on_spinBox_Up_X_Step_valueChanged(int value);
    void on_pButtonGenRCode_clicked();
    void on_pushButtonSetRCodeParam_clicked();
    void on_lineEditSingleRCode_returnPressed();

    // Cross tab (widget_crosscodes.cpp)
    void on_pButtonGenCrossGCode_clicked();
    void on_pushButtonSetCrossGCodeParam_clicked();

    // Oblique tab (widget_obliquecodes.cpp)
    void on_spinBoxspinBoxObliqueStartX_valueChanged(int value);
    void on_spinBoxspinBoxObliqueStartY_valueChanged(int value);
    void on_spinBoxspinBoxObliqueEndX_valueChanged(int value);
    void on_spinBoxspinBoxObliqueEndY_valueChanged(int value);
    void on_spinBoxObliqueCodeDistance_valueChanged(int value);
    void on_pButtonGenObliqueGCode_clicked();
    void on_pushButtonCopyObliqueCodeInfo_clicked();
    void on_pushButtonClearObliqueCodeInfo_clicked();
    void on_pushButtonSetGCodeParam_2_clicked();

private:
    // Shared by the three pivot radio buttons; connected in the constructor,
    // not by name (no widget carries this name).
    void on_radioButtonPoint_toggled(bool checked);

    // Rendering (widget_rendering.cpp)
    bool createDMCodeImage(const QString &code, QImage &image, QString &name);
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
    void showRefusal(const QString &text, const QString &code, RunRefusals *refusals, int index);
    void showRunSummary(const RunRefusals &refusals);
    void updateSetCount();
    // Markers that would not read, or whose caption would not show whole:
    // why, in the operator's words.
    static bool isLayoutRefusal(const MarkerResult &result);
    QString layoutRefusalReason(const MarkerResult &result) const;
    // Preview, information line and newest marker.
    void showMarker(const QString &code, const MarkerResult &result, const QImage &image);

    // Shared by the generation modes (widget_codelist.cpp)
    bool readCsvCodes(const QString &path, QStringList &codes);
    // Starts rendering the working code list; `afterwards` runs on the event
    // loop once every value was handled (also after a cancel).
    void renderCodeList(std::function<void()> afterwards = {}, bool fromCsv = false);
    bool runInProgress() const;
    void generateSingleCode(const QString &code, PlacementMode mode);
    void generateFromCsv(const QString &path, QLineEdit *pathEdit, PlacementMode mode);
    // The working code list of a run and its placements, side by side.
    void setWorkingList(const QStringList &codes, const MarkerPlacements &placements);
    void chooseCsvFile(QString &path, QLineEdit *pathEdit);
    void showCsvOpenWarning(QLineEdit *pathEdit);
    void saveTemplateCsv(const QStringList &exampleCodes);

    // Step modes (widget_groundgrid.cpp, widget_rackcodes.cpp, widget_runsize.cpp)
    void runGroundStepGrid();
    void runRackStepRow();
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
    // One marker into the set; false, with the set as it was, when memory ran out.
    bool appendToSet(const MarkerImageList::Entry &marker, const QString &name);
    void showNothingToGenerate(bool noMode);

    // The tool's arguments for the current tab, mode, style and save boxes.
    QStringList commandLineArguments() const;

    // Parameter dialog (widget_params.cpp)
    void editCodeParam(CodeParam &record, const QString &title);

    // Output (widget_imageset.cpp): the phases of a save, run by SaveRun on
    // worker threads, feed the set into the outputs of the request; each
    // reports what it wrote and what failed.
    void addSavePhases(SaveRun &run, const OutputRequest &request,
                       const MarkerPlacements &placements);
    void showSaveReport(const SaveReport &report, const QString &dir);
    // One placement per marker of the set, whatever appended the marker.
    MarkerPlacements setPlacements() const;
    // Repeated values and shared positions in one question; true to go on.
    bool confirmSiteMapDuplicates(const MarkerPlacements &placements);

    // State, in the order the window documents it.
    QImage currentImage;
    QString currentImageName;
    MarkerImageList codeImages;
    QStringList codeImageNames;
    QStringList csvCodeList;
    // Where each marker goes: one per entry of the set, and one per value of
    // the working code list.
    MarkerPlacements codePlacements;
    MarkerPlacements csvCodePlacements;
    int canvasWidth;
    int canvasHeight;
    int canvasCenterX;
    int canvasCenterY;
    int pixelsPerMm;
    CodeParam groundParam;
    CodeParam rackParam;
    CodeParam activeParam;
    int downXCount;
    int downYCount;
    int downXStep;
    int downYStep;
    int downXStart;
    int downYStart;
    bool rotateEnabled;
    double rotateAngle;
    int upXCount;
    int upXStep;
    int upXStart;
    int rotatePoint;
    int obliqueStartX;
    int obliqueStartY;
    int obliqueEndX;
    int obliqueEndY;
    int obliqueCodeDistance;
    QString csvPath;
    QString csvPathRack;
    Ui::Widget *ui;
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
    // Whether currentImage was read back; the set records it per marker.
    bool currentImageReadBack = false;

    // What the run size bound takes the machine's memory to be (0: unknown).
    qint64 physicalMemoryBytes = 0;
};

#endif // WIDGET_H
